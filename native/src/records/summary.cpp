/*
 * Turns a parsed run file into the flat RunSummary. build_run_summary parses the steam id once,
 * uses it to find the local player, and reads the closing state of the run from the last map
 * point. The outcome, the cause of death, the characters and the modifiers come from small
 * helpers, some of them open to other callers. Data that is absent leaves the field at its default
 * instead of failing the run.
 */
#include <optional>
#include <utility>

#include "records/local_player.hpp"
#include "records/run_summary.hpp"

namespace varn {
namespace {

// The run file's word for "no encounter" and "no event"; killed_by turns it into an empty text.
constexpr std::string_view kNone = "NONE.NONE";

// An encounter takes precedence over an event when both are named. A lost run that names neither
// gives an empty text too, so empty does not prove a win.
std::string killed_by(const RunFile& run) {
  if (run.win || run.was_abandoned) return {};
  if (run.killed_by_encounter != kNone) return run.killed_by_encounter.str();
  if (run.killed_by_event != kNone) return run.killed_by_event.str();
  return {};
}

// Adds up the gold that left the local player: spent 50, lost 10 and stolen 5 make 65. Points
// without stats for the id add nothing.
std::int32_t outflow(const List<List<MapPoint>>& history,
                     std::optional<std::uint64_t> id) {
  // Unsigned adds wrap without undefined behaviour; the cast back is two's complement.
  std::uint32_t sum = 0;
  for (const auto& act : history) {
    for (const MapPoint& point : act) {
      if (const PlayerStats* s = local_stats(point, id)) {
        sum += static_cast<std::uint32_t>(s->gold_spent);
        sum += static_cast<std::uint32_t>(s->gold_lost);
        sum += static_cast<std::uint32_t>(s->gold_stolen);
      }
    }
  }
  return static_cast<std::int32_t>(sum);
}

}  // namespace

// The win is tested first, so a run marked both won and abandoned counts as a win.
RunResult run_result(const RunFile& run) {
  if (run.win) return RunResult::Win;
  if (run.was_abandoned) return RunResult::Abandon;
  return RunResult::Loss;
}

std::string_view run_result_text(RunResult result) {
  switch (result) {
    case RunResult::Win:
      return "win";
    case RunResult::Abandon:
      return "abandon";
    case RunResult::Loss:
      // Leaves the switch so that a value outside the enum also ends in "loss". Without a default
      // label, compilers can warn when a new enumerator is not handled.
      break;
  }
  return "loss";
}

// One entry per player in file order, duplicates kept: two players of the same character give two
// entries.
std::vector<std::string> collect_player_characters(const List<Player>& players) {
  std::vector<std::string> out;
  out.reserve(players.size());
  for (const Player& p : players) out.push_back(p.character.str());
  return out;
}

std::vector<std::string> collect_modifier_ids(const List<json::Value>& modifiers) {
  std::vector<std::string> out;
  for (const json::Value& m : modifiers) {
    const json::Value* id = m.find("id");
    // A modifier without an "id", or with one that is not text, is skipped, so the result can be
    // shorter than the input.
    if (id == nullptr) continue;
    if (const std::string* s = id->as_string()) out.push_back(*s);
  }
  return out;
}

std::int32_t total_gold_outflow(const List<List<MapPoint>>& map_point_history,
                                std::string_view steam_id) {
  return outflow(map_point_history, parse_steam_id(steam_id));
}

RunSummary build_run_summary(const RunFile& run, std::uint64_t run_id, std::string_view steam_id) {
  const std::optional<std::uint64_t> id = parse_steam_id(steam_id);
  RunSummary s;
  s.timestamp = run_id;
  // Without a local player the character stays empty.
  if (const Player* local = local_player(run, id)) s.character = local->character;
  s.characters = collect_player_characters(run.players);
  // Only the first match and the front element trade places; the rest keep theirs.
  if (!s.characters.empty() && s.characters[0] != s.character) {
    // With A, B, C and local character C the list becomes C, B, A.
    for (std::size_t i = 1; i < s.characters.size(); ++i) {
      if (s.characters[i] == s.character) {
        std::swap(s.characters[0], s.characters[i]);
        break;
      }
    }
  }
  s.player_count = run.players.size();
  s.ascension = run.ascension;
  // Asks the file's modifiers, not the collected ids, so a modifier without a usable id still
  // makes a standard run "custom".
  s.game_mode = run.game_mode == "standard" && !run.modifiers.empty() ? "custom" : run.game_mode;
  s.modifiers = collect_modifier_ids(run.modifiers);
  s.result = run_result(run);
  s.killed_by = killed_by(run);

  // Points into run. If the last act has no points, no earlier act is tried, and the fields read
  // from this point keep their defaults.
  const MapPoint* last = nullptr;
  if (!run.map_point_history.empty() && !run.map_point_history.back().empty())
    last = &run.map_point_history.back().back();
  if (last != nullptr) s.killed_by_type = last->map_point_type;

  s.acts.assign(run.acts.begin(), run.acts.end());
  s.acts_reached = run.map_point_history.size();
  // Two acts reached give index 1. The test for 0 keeps the unsigned subtraction from wrapping,
  // and a run without history names its first act. An index past the act list leaves last_act
  // empty.
  const std::size_t last_act = s.acts_reached == 0 ? 0 : s.acts_reached - 1;
  if (last_act < run.acts.size()) s.last_act = run.acts[last_act];

  if (const PlayerStats* st = last != nullptr ? local_stats(*last, id) : nullptr) {
    s.final_hp = st->current_hp;
    s.final_max_hp = st->max_hp;
    s.final_gold = st->current_gold;
  }
  // Gold received is what went out plus what is left: 350 out and 120 in hand make 470. The sum is
  // unsigned for the same reason as in outflow, and must come after final_gold is set.
  s.total_gold_gained = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(outflow(run.map_point_history, id)) +
      static_cast<std::uint32_t>(s.final_gold));
  s.run_time = run.run_time;
  s.seed = run.seed;
  s.build_id = run.build_id;
  s.win = run.win;
  return s;
}

}  // namespace varn
