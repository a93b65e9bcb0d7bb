/*
 * Turns short hand-written histories into input for compute_stats. Tests nest the builders from
 * the inside out: rooms and entries go into points, points into acts, and acts into a run, which
 * stats_of_runs then numbers and passes on. Fields that no builder sets keep their defaults.
 */
#pragma once
// Small builders for statistics tests: runs, map points and summaries with only the fields a
// test cares about.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "records/run_file.hpp"
#include "records/summary.hpp"
#include "stats/compute_stats.hpp"

namespace varn::test {

constexpr auto W = RunResult::Win;
constexpr auto L = RunResult::Loss;
constexpr auto A = RunResult::Abandon;

inline RunSummary summary(std::uint64_t timestamp, std::string character, RunResult result,
                          std::int32_t ascension = 0) {
  RunSummary s;
  s.timestamp = timestamp;
  s.character = std::move(character);
  s.result = result;
  // win and result hold the same fact in two fields, so both are set from one argument and cannot
  // disagree.
  s.win = result == RunResult::Win;
  s.ascension = ascension;
  return s;
}

inline PlayerStats stats(std::uint64_t player_id = 0) {
  PlayerStats s;
  s.player_id = player_id;
  return s;
}

inline MapPoint point(std::string type, List<PlayerStats> entries, List<Room> rooms = {}) {
  MapPoint p;
  p.map_point_type = std::move(type);
  p.player_stats = std::move(entries);
  p.rooms = std::move(rooms);
  return p;
}

inline Room room(std::optional<std::string> model_id, List<Id> monster_ids = {}) {
  Room r;
  r.model_id = std::move(model_id);
  r.monster_ids = std::move(monster_ids);
  return r;
}

inline Player player(std::uint64_t id, std::string character) {
  Player p;
  p.id = id;
  p.character = std::move(character);
  return p;
}

inline RunFile run(RunResult result, List<Player> players = {},
                   List<List<MapPoint>> history = {}) {
  RunFile r;
  // A loss sets neither flag; it is what remains when a run is not won and not abandoned.
  r.win = result == RunResult::Win;
  r.was_abandoned = result == RunResult::Abandon;
  r.players = std::move(players);
  r.map_point_history = std::move(history);
  return r;
}

// Ids run from 1 in list order, and each run is moved into its own shared, read-only object.
inline std::vector<SharedRun> share(std::vector<RunFile> runs) {
  std::vector<SharedRun> out;
  std::uint64_t id = 1;
  for (auto& r : runs) out.emplace_back(id++, std::make_shared<const RunFile>(std::move(r)));
  return out;
}

// The statistics of run files alone (summary-side lists stay empty).
inline StatsSummary stats_of_runs(std::vector<RunFile> runs, std::string_view steam_id = "") {
  return compute_stats(share(std::move(runs)), {}, steam_id);
}

}  // namespace varn::test
