/*
 * Checks the statistics on how runs end and what they cost: killers, deaths per act, damage per
 * encounter, and health and gold per act. Death figures come from RunSummary lists handed straight
 * to compute_stats, while damage and act figures come from RunFile histories that stats_of_runs
 * wraps first. The small builders set just the fields a case turns on, so the expected rows can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include "stats_fixture.hpp"

namespace varn {
namespace {

using namespace test;

RunSummary death(RunResult result, std::string character, std::string killed_by, std::string type, std::string act,
                 std::int32_t max_hp) {
  auto s = test::summary(0, std::move(character), result);
  s.killed_by = std::move(killed_by);
  s.killed_by_type = std::move(type);
  s.last_act = std::move(act);
  s.final_max_hp = max_hp;
  return s;
}

TEST(StatsDeaths, KillersActsAndDeathHp) {
  const std::vector<RunSummary> runs{
      death(L, "C.A", "ENCOUNTER.X", "boss", "ACT.1", 80),
      death(L, "C.A", "ENCOUNTER.X", "boss", "ACT.1", 81),
      death(L, "C.B", "ENCOUNTER.X", "boss", "ACT.1", 82),  // other character: own killer entry
      death(L, "C.A", "ENCOUNTER.X", "boss", "ACT.2", 83),  // other act: own killer entry
      death(L, "C.A", "", "elite", "ACT.2", 84),            // no killer, still an act death
      death(L, "C.A", "EVENT.Y", "event", "", 85),          // no act, still a killer
      death(A, "C.A", "ENCOUNTER.Z", "monster", "ACT.3", 86),
      death(W, "C.A", "ENCOUNTER.Z", "monster", "ACT.3", 87),
  };
  const auto s = compute_stats({}, runs, "");
  ASSERT_EQ(s.top_killed_by.size(), 4u);
  EXPECT_EQ(s.top_killed_by[0], (KillerStat{"ENCOUNTER.X", "boss", 2, "C.A", "ACT.1"}));
  auto rest = std::vector(s.top_killed_by.begin() + 1, s.top_killed_by.end());
  for (const KillerStat& k : {KillerStat{"ENCOUNTER.X", "boss", 1, "C.B", "ACT.1"},
                              KillerStat{"ENCOUNTER.X", "boss", 1, "C.A", "ACT.2"},
                              KillerStat{"EVENT.Y", "event", 1, "C.A", ""}}) {
    EXPECT_EQ(std::count(rest.begin(), rest.end(), k), 1) << k.character << k.last_act;
  }
  EXPECT_EQ(s.deaths_by_act,
            (std::vector<ActDeathStat>{{"ACT.1", "boss", 3}, {"ACT.2", "boss", 1}, {"ACT.2", "elite", 1}}));
  // Abandoned runs add a health point but no killer and no act death; the win at 87 adds nothing.
  EXPECT_EQ(s.death_hp, (std::vector<DeathHpPoint>{{80, L}, {81, L}, {82, L}, {83, L}, {84, L}, {85, L}, {86, A}}));
}

PlayerStats hurt(std::int32_t damage) {
  auto e = stats();
  e.damage_taken = damage;
  return e;
}

// The name is the model id when it starts with ENCOUNTER. or EVENT. in capitals; otherwise
// ENCOUNTER. is put in front. A null or empty id falls back to the first monster, and with no
// monsters the point is dropped.
TEST(StatsDamage, EncounterNames) {
  struct Case {
    std::optional<std::string> model_id;
    std::vector<std::string> monsters;
    std::string name;  // empty: the point adds nothing
  };
  const Case cases[] = {
      {"ENCOUNTER.JAW_WORM", {"MONSTER.A"}, "ENCOUNTER.JAW_WORM"},
      {"EVENT.DENSE_FOG", {}, "EVENT.DENSE_FOG"},
      {"SLIMES_WEAK", {}, "ENCOUNTER.SLIMES_WEAK"},
      {"Encounter.lower", {}, "ENCOUNTER.Encounter.lower"},
      {std::nullopt, {"MONSTER.A", "MONSTER.B"}, "ENCOUNTER.MONSTER.A"},
      {"", {"MONSTER.C"}, "ENCOUNTER.MONSTER.C"},
      {std::nullopt, {}, ""},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    const auto s = test::stats_of_runs({run(L, {}, {{point("monster", {hurt(7)}, {room(c.model_id, {c.monsters.begin(), c.monsters.end()})})}})});
    if (c.name.empty()) {
      EXPECT_TRUE(s.damage_taken_by_encounter.empty());
      continue;
    }
    ASSERT_EQ(s.damage_taken_by_encounter.size(), 1u) << c.name;
    EXPECT_EQ(s.damage_taken_by_encounter[0], (EncounterDamageStat{c.name, "monster", 7.0, 7, 1, c.monsters}));
  }
}

// Points with zero or negative damage, of type ancient, without a room or without statistics add
// nothing. What stays is 10 + 4 + 1 = 15 over 3 points, a mean of 5.0, and elite wins by two
// points to one.
TEST(StatsDamage, WhichPointsCount) {
  const auto jaw = [] { return List<Room>{room("JAW")}; };
  const auto s = test::stats_of_runs({
      run(L, {}, {{point("monster", {hurt(0)}, jaw()), point("monster", {hurt(-4)}, jaw()),
                   point("ancient", {hurt(9)}, jaw()), point("monster", {hurt(9)}),  // no room
                   point("monster", {}, jaw())}}),                                    // no statistics
      // Counted, abandoned runs included; the type met most often wins; the first point keeps its monsters.
      // The three rooms name one encounter, ENCOUNTER.JAW, each in its own way.
      run(A, {}, {{point("elite", {hurt(10)}, {room("JAW", {"M.1"})}),
                   point("monster", {hurt(4)}, {room("ENCOUNTER.JAW", {"M.2"})})},
                  {point("elite", {hurt(1)}, {room(std::nullopt, {"JAW", "M.3"})})}}),
  });
  EXPECT_EQ(s.damage_taken_by_encounter,
            (std::vector<EncounterDamageStat>{{"ENCOUNTER.JAW", "elite", 5.0, 15, 3, {"M.1"}}}));
}

// Identical runs give identical answers in either order: a tie in an encounter's type goes to
// the smallest type text, and ties in a sorted list keep the order their entries were met.
TEST(StatsDamage, TiesDoNotDependOnHashingOrRunOrder) {
  // Each fight is one lost run with one point, so a pair of fights leaves the encounter's two
  // types at one each, which forces the tie.
  const auto fight = [](std::string type, std::vector<std::string> potions) {
    auto e = hurt(6);
    for (auto& p : potions) e.potion_choices.push_back({std::move(p), true});
    return run(L, {}, {{point(std::move(type), {e}, {room("CULTISTS_NORMAL")})}});
  };
  const auto forward = test::stats_of_runs({fight("unknown", {"P.B", "P.A"}), fight("monster", {})});
  const auto backward = test::stats_of_runs({fight("monster", {}), fight("unknown", {"P.A", "P.B"})});
  for (const auto* s : {&forward, &backward}) {
    ASSERT_EQ(s->damage_taken_by_encounter.size(), 1u);
    EXPECT_EQ(s->damage_taken_by_encounter[0].encounter_type, "monster");
  }
  const auto ids = [](const StatsSummary& s) {
    std::vector<std::string> out;
    for (const auto& p : s.potion_stats) out.push_back(p.potion_id);
    return out;
  };
  EXPECT_EQ(ids(forward), (std::vector<std::string>{"P.B", "P.A"}));
  EXPECT_EQ(ids(backward), (std::vector<std::string>{"P.A", "P.B"}));
}

// Spent is twice the gain, stolen is its negative and lost is a flat 1, so swapped gold columns
// show up in the means.
PlayerStats at(std::int32_t hp, std::int32_t gained, std::uint64_t player_id = 0) {
  auto e = stats(player_id);
  e.current_hp = hp;
  e.gold_gained = gained;
  e.gold_spent = 2 * gained;
  e.gold_lost = 1;
  e.gold_stolen = -gained;
  return e;
}

// For wins in act 0 the run means are (50 + 70) / 2 = 60 and 40, so health is 50, not the 160 / 3
// that a mean over points would give. Gold does divide by points: (50 + 70 + 40) / 3. Empty acts
// and points without entries are left out of both divisors.
TEST(StatsActs, HpIsAMeanOfRunMeansAndGoldAMeanOfPoints) {
  const auto s = test::stats_of_runs({
      run(W, {}, {{point("monster", {at(50, 50)}), point("shop", {at(70, 70)})}, {}, {point("boss", {at(10, 3)})}}),
      run(W, {}, {{point("ancient", {at(40, 40)}), point("monster", {})}}),
      run(L, {}, {{}, {point("monster", {at(5, 6)})}}),
      run(A, {}, {{point("monster", {at(99, 99)})}}),  // abandoned: no act entries
  });
  EXPECT_EQ(s.hp_by_act, (std::vector<ActHpStat>{{0, W, 50.0, 2}, {1, L, 5.0, 1}, {2, W, 10.0, 1}}));
  EXPECT_EQ(s.gold_by_act, (std::vector<ActGoldStat>{{0, W, 160.0 / 3, 320.0 / 3, 1.0, -160.0 / 3},
                                                     {1, L, 6.0, 12.0, 1.0, -6.0},
                                                     {2, W, 3.0, 6.0, 1.0, -3.0}}));
}

// The entry for 1001 is second in the list, so 30 proves the id was used, and 10 means the first
// entry stood in, whether the id matches nobody or the text is no plain number.
TEST(StatsActs, LocalEntryFollowsTheSteamId) {
  const auto history = List<List<MapPoint>>{{point("monster", {at(10, 1, 5), at(30, 3, 1001)})}};
  struct Case {
    const char* steam_id;
    double hp;
  };
  for (const Case& c : {Case{"1001", 30}, Case{"+1001", 30}, Case{"5", 10}, Case{"77", 10}, Case{"", 10}, Case{" 1001", 10}}) {
    const auto s = test::stats_of_runs({run(L, {}, history)}, c.steam_id);
    ASSERT_EQ(s.hp_by_act.size(), 1u);
    EXPECT_EQ(s.hp_by_act[0].avg_hp, c.hp) << c.steam_id;
  }
}

}  // namespace
}  // namespace varn
