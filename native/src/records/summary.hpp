/*
 * Holds the value types that carry runs, settings and start-up state to the web interface.
 * RunSummary is the common piece: RunDetail adds the players and the full map history to one, and
 * RunsPage lists many. AppConfig likewise serves both InitReady and LocalDataExport. The types own
 * their strings and vectors and compare member by member.
 */
#pragma once
// Per-run summary, run detail and the other records the web interface receives.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "records/run_file.hpp"

namespace varn {

// Win is 0, so a zeroed value reads as a win; the fields of this type therefore start at Loss
// explicitly.
enum class RunResult : std::uint8_t { Win, Loss, Abandon };

struct RunSummary {
  // The run_id given to build_run_summary.
  std::uint64_t timestamp = 0;
  std::string character;
  // The local player's character comes first when it is among them; a plain swap puts it there, so
  // the order of the others is not the file's.
  std::vector<std::string> characters;
  std::uint64_t player_count = 0;
  std::int32_t ascension = 0;
  std::string game_mode;
  std::vector<std::string> modifiers;
  RunResult result = RunResult::Loss;
  std::string killed_by;
  // Type of the run's last map point, filled for wins and abandoned runs as well. Test killed_by
  // or result to learn whether the run ended in a death.
  std::string killed_by_type;
  std::vector<std::string> acts;
  // Counts the acts in the map history, while acts holds the names listed by the run file; the two
  // lengths can differ.
  std::uint64_t acts_reached = 0;
  std::string last_act;
  std::int32_t final_hp = 0;
  std::int32_t final_max_hp = 0;
  std::int32_t final_gold = 0;
  std::int32_t total_gold_gained = 0;
  std::uint64_t run_time = 0;
  std::string seed;
  std::string build_id;
  bool win = false;
  // build_run_summary leaves this false.
  bool first_ascension_clear = false;
  friend bool operator==(const RunSummary&, const RunSummary&) = default;
};

struct RunDetail {
  RunSummary summary;
  List<Player> players;
  List<List<MapPoint>> map_point_history;
  friend bool operator==(const RunDetail&, const RunDetail&) = default;
};

struct FilterOptions {
  std::vector<std::string> characters;
  std::vector<std::int32_t> ascensions;
  std::vector<std::string> acts;
  std::vector<std::string> build_versions;
  friend bool operator==(const FilterOptions&, const FilterOptions&) = default;
};

struct RunsPage {
  std::vector<RunSummary> runs;
  // Kept apart from the length of runs, so a page can hold fewer runs than it reports.
  std::uint64_t total = 0;
  FilterOptions filter_options;
  friend bool operator==(const RunsPage&, const RunsPage&) = default;
};

struct RunDirectoryInfo {
  std::string path;
  std::uint64_t file_count = 0;
  friend bool operator==(const RunDirectoryInfo&, const RunDirectoryInfo&) = default;
};

struct AppConfig {
  std::string steam_id;
  std::string profile;
  // No value and an empty text are different states and compare unequal.
  std::optional<std::string> custom_history_path;
  friend bool operator==(const AppConfig&, const AppConfig&) = default;
};

struct UpdatePrefs {
  std::optional<std::string> dismissed_version;
  std::optional<std::string> close_behavior;
  friend bool operator==(const UpdatePrefs&, const UpdatePrefs&) = default;
};

struct LocalDataExport {
  // Can be absent as a whole, unlike update_prefs, whose own two fields are optional instead.
  std::optional<AppConfig> config;
  UpdatePrefs update_prefs;
  friend bool operator==(const LocalDataExport&, const LocalDataExport&) = default;
};

// InitStatus: the answer of initialize, one of four states.
struct InitReady {
  AppConfig config;
  friend bool operator==(const InitReady&, const InitReady&) = default;
};
struct InitChooseSteamId {
  std::vector<std::string> steam_ids;
  friend bool operator==(const InitChooseSteamId&, const InitChooseSteamId&) = default;
};
struct InitChooseProfile {
  std::string steam_id;
  std::vector<std::string> profiles;
  friend bool operator==(const InitChooseProfile&, const InitChooseProfile&) = default;
};
// Carries no data: the alternative held by the variant is the whole message, and two of them
// compare equal.
struct InitNoSteamIds {
  friend bool operator==(const InitNoSteamIds&, const InitNoSteamIds&) = default;
};
using InitStatus = std::variant<InitReady, InitChooseSteamId, InitChooseProfile, InitNoSteamIds>;

}  // namespace varn
