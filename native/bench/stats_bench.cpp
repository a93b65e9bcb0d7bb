// compute_stats over generated runs of realistic size, every run selected (empty filter).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "records/run_summary.hpp"
#include "stats/compute_stats.hpp"

namespace varn {
namespace {

// Numeric here because Player::id and PlayerStats::player_id take a number; build_run_summary and
// compute_stats get the same value through std::to_string. The first player of every generated run
// carries it, so the statistics have a matching player in each run.
constexpr std::uint64_t kSteamId = 76561198000000001ULL;

// The two vectors run in parallel: summaries[i] is built from the run in runs[i], and
// compute_stats receives both. Add to them together or the pairs shift.
struct Corpus {
  std::vector<SharedRun> runs;
  std::vector<RunSummary> summaries;
};

// Appends a number from 0 to pool - 1, so "CARD.C" with 120 gives CARD.C0 to CARD.C119. pool must
// be at least 1, as the distribution needs a non-empty range. A smaller pool makes ids repeat more
// often across runs.
std::string pick(std::mt19937_64& rng, const char* prefix, int pool) {
  return prefix + std::to_string(std::uniform_int_distribution<int>(0, pool - 1)(rng));
}

// Three acts of about sixteen map points; one in ten runs has a second player.
RunFile make_run(std::mt19937_64& rng) {
  static const char* kCharacters[] = {"CHARACTER.IRONCLAD", "CHARACTER.SILENT", "CHARACTER.DEFECT",
                                      "CHARACTER.REGENT", "CHARACTER.NECROBINDER"};
  // Repeated entries act as weights: "monster" fills three of the ten slots and so comes up in
  // about 30% of points. The index below uses % 10, so the count there must follow this list.
  static const char* kTypes[] = {"monster", "monster", "monster", "elite", "event", "rest_site", "shop",
                                 "treasure", "ancient", "boss"};
  // The roll is 0 to 99, so chance(35) holds for 0 to 34, which is 35 values of 100.
  const auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
  RunFile run;
  run.acts = {"ACT.OVERGROWTH", "ACT.HIVE", "ACT.GLORY"};
  run.ascension = std::uniform_int_distribution<int>(0, 10)(rng);
  run.build_id = "v0.1." + std::to_string(rng() % 20);
  run.game_mode = "standard";
  run.win = chance(35);
  // Only a lost run can be abandoned: about 20% of the 65% that are lost, or 13% of all runs. A
  // won run skips the roll, which shifts every later draw from rng.
  run.was_abandoned = !run.win && chance(20);
  run.run_time = 600 + rng() % 4000;
  run.killed_by_encounter = run.win ? "NONE.NONE" : pick(rng, "ENCOUNTER.E", 60);
  run.killed_by_event = "NONE.NONE";

  const int players = chance(10) ? 2 : 1;
  for (int p = 0; p < players; ++p) {
    Player player;
    player.id = p == 0 ? kSteamId : kSteamId + 1;
    player.character = kCharacters[rng() % 5];
    // The remainder is taken before the cast, so the 64-bit draw is already 0 to 14 and the deck
    // holds 20 to 34 cards.
    for (int c = 0, n = 20 + int(rng() % 15); c < n; ++c) {
      DeckCard card;
      card.id = pick(rng, "CARD.C", 120);
      if (chance(30)) card.current_upgrade_level = 1;
      player.deck.push_back(std::move(card));
    }
    for (int r = 0, n = 5 + int(rng() % 12); r < n; ++r) player.relics.push_back({pick(rng, "RELIC.R", 150), 1});
    run.players.push_back(std::move(player));
  }

  // A win has gone through all three acts, while a loss stops in act one, two or three.
  const int acts = run.win ? 3 : 1 + int(rng() % 3);
  for (int a = 0; a < acts; ++a) {
    // The reference stays valid while the act is filled, because map_point_history grows again
    // only on the next pass.
    auto& act = run.map_point_history.emplace_back();
    for (int i = 0, n = 14 + int(rng() % 5); i < n; ++i) {
      MapPoint point;
      point.map_point_type = kTypes[rng() % 10];
      Room room;
      room.model_id = pick(rng, "ENCOUNTER.E", 60);
      room.monster_ids = {pick(rng, "MONSTER.M", 80), pick(rng, "MONSTER.M", 80)};
      room.room_type = point.map_point_type;
      point.rooms.push_back(std::move(room));
      // One entry per player at each point, tied to its player by player_id, so a two-player run
      // carries twice the statistics.
      for (const auto& player : run.players) {
        PlayerStats stats;
        stats.player_id = player.id;
        // Gives 10 to 79, which stays below the max_hp of 80.
        stats.current_hp = 10 + int(rng() % 70);
        stats.max_hp = 80;
        stats.damage_taken = int(rng() % 20);
        stats.gold_gained = int(rng() % 40);
        stats.gold_spent = chance(10) ? int(rng() % 150) : 0;
        for (int c = 0; c < 3; ++c) {
          CardChoice choice;
          choice.card.id = pick(rng, "CARD.C", 120);
          choice.was_picked = c == 0;
          stats.card_choices.push_back(std::move(choice));
        }
        if (chance(20)) stats.potion_choices.push_back({pick(rng, "POTION.P", 30), true});
        if (chance(15)) stats.potion_used.push_back(pick(rng, "POTION.P", 30));
        point.player_stats.push_back(std::move(stats));
      }
      act.push_back(std::move(point));
    }
  }
  return run;
}

const Corpus& corpus(std::size_t n) {
  // The library may call a benchmark function several times while it settles on an iteration
  // count, and both benchmarks ask for the same sizes, so each corpus is generated once and kept.
  // The unique_ptr keeps returned references valid when this vector grows and moves its elements.
  static std::vector<std::pair<std::size_t, std::unique_ptr<Corpus>>> made;
  for (const auto& [size, c] : made)
    if (size == n) return *c;
  auto c = std::make_unique<Corpus>();
  // Seeding with the size makes the corpus for a given n repeatable between runs of the same
  // build.
  std::mt19937_64 rng(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t id = 1700000000 + i * 5000;
    auto run = std::make_shared<const RunFile>(make_run(rng));
    // The summary has to be built first, since the next line moves the shared pointer away.
    c->summaries.push_back(build_run_summary(*run, id, std::to_string(kSteamId)));
    c->runs.emplace_back(id, std::move(run));
  }
  return *made.emplace_back(n, std::move(c)).second;
}

void BM_ComputeStats(benchmark::State& state) {
  // Fetched before the timed loop, so generating the corpus does not count towards the result.
  const Corpus& c = corpus(static_cast<std::size_t>(state.range(0)));
  const std::string steam_id = std::to_string(kSteamId);
  for (auto _ : state) {
    auto summary = compute_stats(c.runs, c.summaries, steam_id);
    benchmark::DoNotOptimize(summary);
  }
  // An item is one run: 10 iterations over 1000 runs report 10000 items, which makes the rate runs
  // per second and comparable between sizes.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComputeStats)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Reference: touch the same data without grouping anything (the floor set by memory traffic).
void BM_WalkRunsReference(benchmark::State& state) {
  const Corpus& c = corpus(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::uint64_t sum = 0;
    // Adding sizes reads the string objects but not their characters, which keeps the work per
    // field close to a single load.
    for (const auto& summary : c.summaries) sum += summary.run_time + summary.character.size();
    for (const auto& [id, run] : c.runs) {
      for (const auto& player : run->players) {
        for (const auto& card : player.deck) sum += card.id.size();
        for (const auto& relic : player.relics) sum += relic.id.size();
      }
      for (const auto& act : run->map_point_history) {
        for (const auto& point : act) {
          sum += point.map_point_type.size() + point.rooms.size();
          for (const auto& stats : point.player_stats) {
            sum += static_cast<std::uint64_t>(stats.current_hp + stats.damage_taken + stats.gold_gained);
            for (const auto& choice : stats.card_choices) sum += choice.card.id.size();
            sum += stats.potion_choices.size() + stats.potion_used.size();
          }
        }
      }
    }
    // Without this use of sum the compiler could drop the whole walk as dead code.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkRunsReference)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varn

BENCHMARK_MAIN();
