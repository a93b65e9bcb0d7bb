/*
 * Checks how one run file is reduced to a RunSummary and a RunDetail, and how the local player is
 * found. The Steam id arrives as text, becomes an optional number and picks a player or a map
 * point's entry; without a match the first one stands in. The later tests build on that rule when
 * they read final health, gold outflow and the trimmed history.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>
#include <utility>

#include "records/local_player.hpp"
#include "records/run_detail.hpp"
#include "records/run_summary.hpp"

namespace varn {
namespace {

Player player(std::string character, std::uint64_t id) {
  Player p;
  p.character = std::move(character);
  p.id = id;
  return p;
}

PlayerStats stats(std::uint64_t player_id, std::int32_t hp = 0, std::int32_t gold = 0) {
  PlayerStats s;
  s.player_id = player_id;
  s.current_hp = hp;
  s.max_hp = hp + 10;
  s.current_gold = gold;
  return s;
}

PlayerStats spending(std::uint64_t player_id, std::int32_t spent, std::int32_t lost,
                     std::int32_t stolen) {
  PlayerStats s = stats(player_id);
  s.gold_spent = spent;
  s.gold_lost = lost;
  s.gold_stolen = stolen;
  return s;
}

MapPoint point(std::string type, List<PlayerStats> entries = {}) {
  MapPoint p;
  p.map_point_type = std::move(type);
  p.player_stats = std::move(entries);
  return p;
}

json::Value obj(std::string key, json::Value v) { return json::Object{{std::move(key), std::move(v)}}; }

// One leading plus is allowed and leading zeros do not matter; spaces, a minus, a second plus or a
// letter make the whole text no number. The range ends at UINT64_MAX: one more is refused rather
// than wrapped, as is a text of 21 digits.
TEST(SteamId, ParsesOnlyPlainUnsignedDecimal) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> want;
  };
  const Case cases[] = {
      {"1001", 1001},
      {"+1001", 1001},
      {"+007", 7},
      {"0", 0},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},
      {"123456789012345678901", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"++1", std::nullopt},
      {"-1", std::nullopt},
      {" 1001", std::nullopt},
      {"1001 ", std::nullopt},
      {"10 01", std::nullopt},
      {"1a", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_steam_id(c.text), c.want) << '"' << c.text << '"';
}

// The result points into run.players, so it lasts no longer than that list stays unchanged. Two
// players share id 1001 and the first of them is chosen. A missing or unknown id gives the first
// player, and null comes back for a run without players.
TEST(LocalPlayer, MatchesIdElseFallsBackToFirst) {
  RunFile run;
  EXPECT_EQ(local_player(run, 5), nullptr);
  run.players = {player("A", 5), player("B", 1001), player("C", 1001)};
  EXPECT_EQ(local_player(run, 1001), &run.players[1]);
  EXPECT_EQ(local_player(run, 77), &run.players[0]);
  EXPECT_EQ(local_player(run, std::nullopt), &run.players[0]);
}

// The rule for players, applied to the entries of one map point; null means the point has no
// entries, which callers must allow for.
TEST(LocalStats, MatchesPlayerIdElseFallsBackToFirst) {
  MapPoint point;
  EXPECT_EQ(local_stats(point, 2), nullptr);
  point.player_stats = {stats(1), stats(2)};
  EXPECT_EQ(local_stats(point, 2), &point.player_stats[1]);
  EXPECT_EQ(local_stats(point, 3), &point.player_stats[0]);
  EXPECT_EQ(local_stats(point, std::nullopt), &point.player_stats[0]);
}

// The local character is brought to the front by a swap, not a shift: A, B, C with C local becomes
// C, B, A. The search goes by character name, so in A, C, B, C the C at index 1 moves although the
// local player is the last one, giving C, A, B, C.
TEST(RunSummary, LocalPlayerAndCharacters) {
  struct Case {
    const char* name;
    List<Player> players;
    const char* steam_id;
    std::string character;
    std::vector<std::string> characters;
  };
  const List<Player> pair = {player("IRONCLAD", 5), player("SILENT", 1001)};
  const Case cases[] = {
      {"no players", {}, "1001", "", {}},
      {"second matches", pair, "1001", "SILENT", {"SILENT", "IRONCLAD"}},
      {"plus sign", pair, "+1001", "SILENT", {"SILENT", "IRONCLAD"}},
      {"blank gives no number", pair, " 1001", "IRONCLAD", {"IRONCLAD", "SILENT"}},
      {"minus gives no number", pair, "-1", "IRONCLAD", {"IRONCLAD", "SILENT"}},
      {"empty gives no number", pair, "", "IRONCLAD", {"IRONCLAD", "SILENT"}},
      {"third local swaps with first",
       {player("A", 1), player("B", 2), player("C", 3)}, "3", "C", {"C", "B", "A"}},
      {"equal character already first",
       {player("A", 1), player("B", 2), player("A", 3)}, "3", "A", {"A", "B", "A"}},
      {"only the first equal moves",
       {player("A", 1), player("C", 2), player("B", 3), player("C", 4)}, "4", "C",
       {"C", "A", "B", "C"}},
  };
  for (const Case& c : cases) {
    RunFile run;
    run.players = c.players;
    const RunSummary s = build_run_summary(run, 1, c.steam_id);
    EXPECT_EQ(s.character, c.character) << c.name;
    EXPECT_EQ(s.characters, c.characters) << c.name;
    EXPECT_EQ(s.player_count, c.players.size()) << c.name;
  }
}

// A mode of exactly "standard" becomes "custom" as soon as the modifier list is not empty, even if
// no id can be taken from it. Ids are collected in list order from objects whose id is a string;
// bare strings, numbers, nulls and objects with a numeric id are passed over.
TEST(RunSummary, GameModeAndModifierIds) {
  struct Case {
    const char* name;
    std::string game_mode;
    std::vector<json::Value> modifiers;
    std::string want_mode;
    std::vector<std::string> want_ids;
  };
  const Case cases[] = {
      {"standard with an id-less modifier", "standard", {obj("name", "x")}, "custom", {}},
      {"capital S stays", "Standard", {obj("id", "M.A")}, "Standard", {"M.A"}},
      {"standard without modifiers", "standard", {}, "standard", {}},
      {"empty mode stays empty", "", {obj("id", "M.A")}, "", {"M.A"}},
      {"only object ids that are strings",
       "daily",
       {obj("id", "MODIFIER.A"), json::Value("MODIFIER.B"), obj("id", std::uint64_t{3}),
        json::Value(nullptr), json::Value(std::uint64_t{4}), obj("id", "MODIFIER.C")},
       "daily",
       {"MODIFIER.A", "MODIFIER.C"}},
  };
  for (const Case& c : cases) {
    RunFile run;
    run.game_mode = c.game_mode;
    run.modifiers.assign(c.modifiers.begin(), c.modifiers.end());
    const RunSummary s = build_run_summary(run, 1, "");
    EXPECT_EQ(s.game_mode, c.want_mode) << c.name;
    EXPECT_EQ(s.modifiers, c.want_ids) << c.name;
    EXPECT_EQ(collect_modifier_ids(run.modifiers), c.want_ids) << c.name;
  }
}

// A win outranks the abandoned flag, and only a loss names a killer. The encounter is used unless
// it is NONE.NONE, which hands over to the event; an empty encounter is not that marker, so it
// gives an empty killer even when an event is set.
TEST(RunSummary, ResultAndKilledBy) {
  struct Case {
    bool win, abandoned;
    std::string encounter, event;
    RunResult result;
    std::string killed_by;
  };
  const Case cases[] = {
      {true, false, "ENC.BOSS", "NONE.NONE", RunResult::Win, ""},
      {true, true, "ENC.BOSS", "EVENT.X", RunResult::Win, ""},
      {false, true, "ENC.BOSS", "EVENT.X", RunResult::Abandon, ""},
      {false, false, "ENC.BOSS", "EVENT.X", RunResult::Loss, "ENC.BOSS"},
      {false, false, "NONE.NONE", "EVENT.X", RunResult::Loss, "EVENT.X"},
      {false, false, "", "EVENT.X", RunResult::Loss, ""},
      {false, false, "NONE.NONE", "NONE.NONE", RunResult::Loss, ""},
      {false, false, "NONE.NONE", "", RunResult::Loss, ""},
  };
  for (const Case& c : cases) {
    RunFile run;
    run.win = c.win;
    run.was_abandoned = c.abandoned;
    run.killed_by_encounter = c.encounter;
    run.killed_by_event = c.event;
    const RunSummary s = build_run_summary(run, 1, "");
    EXPECT_EQ(s.result, c.result) << c.encounter << ' ' << c.event;
    EXPECT_EQ(s.killed_by, c.killed_by) << c.encounter << ' ' << c.event;
    EXPECT_EQ(run_result(run), c.result);
  }
  EXPECT_EQ(run_result_text(RunResult::Win), "win");
  EXPECT_EQ(run_result_text(RunResult::Loss), "loss");
  EXPECT_EQ(run_result_text(RunResult::Abandon), "abandon");
}

// acts_reached is the length of the history, and last_act is the name at that count minus one,
// empty when the name list is shorter. Type, health and gold come from the last point of the last
// act in the history. Gold gained is final gold plus outflow: 70 + (50 + 10 + 5) = 135, and with
// act1 twice 70 + 130 = 200.
TEST(RunSummary, LastMapPointActsAndFinalValues) {
  const List<MapPoint> act1 = {point("monster", {spending(1, 50, 10, 5)}),
                                      point("shop", {stats(1, 40, 70)})};
  struct Case {
    const char* name;
    std::vector<std::string> acts;
    List<List<MapPoint>> history;
    const char* steam_id;
    std::uint64_t acts_reached;
    std::string last_act, killed_by_type;
    std::int32_t hp, max_hp, gold, gold_gained;
  };
  const Case cases[] = {
      {"one act", {"A1", "A2"}, {act1}, "1", 1, "A1", "shop", 40, 50, 70, 135},
      {"empty last act: no last point, earlier acts not searched",
       {"A1", "A2", "A3"}, {act1, {}}, "1", 2, "A2", "", 0, 0, 0, 65},
      {"no history: first act", {"A1", "A2", "A3"}, {}, "1", 0, "A1", "", 0, 0, 0, 0},
      {"no history, no acts", {}, {}, "1", 0, "", "", 0, 0, 0, 0},
      {"acts shorter than the history", {"A1"}, {act1, act1}, "1", 2, "", "shop", 40, 50, 70, 200},
      {"last point without entries", {"A1"}, {{point("boss")}}, "1", 1, "A1", "boss", 0, 0, 0, 0},
      {"local entry of player 2",
       {"A1"}, {{point("boss", {stats(1, 11, 1), stats(2, 22, 2)})}}, "2", 1, "A1", "boss",
       22, 32, 2, 2},
      {"no match: first entry, whoever it is",
       {"A1"}, {{point("boss", {stats(7, 11, 1), stats(2, 22, 2)})}}, "9", 1, "A1", "boss",
       11, 21, 1, 1},
  };
  for (const Case& c : cases) {
    RunFile run;
    run.acts.assign(c.acts.begin(), c.acts.end());
    run.map_point_history = c.history;
    const RunSummary s = build_run_summary(run, 1, c.steam_id);
    EXPECT_EQ(s.acts, c.acts) << c.name;
    EXPECT_EQ(s.acts_reached, c.acts_reached) << c.name;
    EXPECT_EQ(s.last_act, c.last_act) << c.name;
    EXPECT_EQ(s.killed_by_type, c.killed_by_type) << c.name;
    EXPECT_EQ(s.final_hp, c.hp) << c.name;
    EXPECT_EQ(s.final_max_hp, c.max_hp) << c.name;
    EXPECT_EQ(s.final_gold, c.gold) << c.name;
    EXPECT_EQ(s.total_gold_gained, c.gold_gained) << c.name;
  }
}

// killed_by_type is just the type of the last point, so it is filled for a win too, where
// killed_by is empty; readers must look at the result first.
TEST(RunSummary, WonRunKeepsLastPointType) {
  RunFile run;
  run.win = true;
  run.map_point_history = {{point("ancient"), point("boss")}};
  EXPECT_EQ(build_run_summary(run, 1, "").killed_by_type, "boss");
}

// For player 1 the sum is 50 + 10 + 5 from the first point, nothing from the event and 100 from
// the shop, 165 in all. For player 2 it is 3000 plus the 100 of the shop's first entry.
TEST(RunSummary, GoldOutflowUsesLocalEntriesAndWraps) {
  const List<List<MapPoint>> history = {
      {point("monster", {spending(2, 1000, 1000, 1000), spending(1, 50, 10, 5)}),
       point("event")},
      {point("shop", {spending(1, 100, 0, 0)})},
  };
  EXPECT_EQ(total_gold_outflow(history, "1"), 165);
  EXPECT_EQ(total_gold_outflow(history, "2"), 3100);  // second act: first entry stands in
  EXPECT_EQ(total_gold_outflow({}, "1"), 0);

  RunFile run;
  run.map_point_history = history;
  run.map_point_history[1][0].player_stats[0].current_gold = 30;
  EXPECT_EQ(build_run_summary(run, 1, "1").total_gold_gained, 195);

  // Signed overflow is undefined in C++, so the sums need arithmetic that wraps: INT32_MAX + 1
  // becomes INT32_MIN, and adding the final gold of 5 goes on from there.
  run.map_point_history = {{point("shop", {spending(1, INT32_MAX, 1, 0)})}};
  EXPECT_EQ(total_gold_outflow(run.map_point_history, "1"), INT32_MIN);
  run.map_point_history[0][0].player_stats[0].current_gold = 5;
  EXPECT_EQ(build_run_summary(run, 1, "1").total_gold_gained, INT32_MIN + 5);
  run.map_point_history = {{point("shop", {spending(1, INT32_MIN, -1, 0)})}};
  EXPECT_EQ(total_gold_outflow(run.map_point_history, "1"), INT32_MAX);
}

// The timestamp is the id passed in, 1700000000, not the start_time of 99. A won run on its own
// leaves first_ascension_clear false.
TEST(RunSummary, CopiesRunFieldsAndUsesTheRunId) {
  RunFile run;
  run.ascension = -5;
  run.run_time = 1234;
  run.start_time = 99;
  run.seed = "SEED";
  run.build_id = "v0.1.2";
  run.acts = {"A1"};
  run.win = true;
  const RunSummary s = build_run_summary(run, 1700000000, "");
  EXPECT_EQ(s.timestamp, 1700000000u);
  EXPECT_EQ(s.ascension, -5);
  EXPECT_EQ(s.run_time, 1234u);
  EXPECT_EQ(s.seed, "SEED");
  EXPECT_EQ(s.build_id, "v0.1.2");
  EXPECT_TRUE(s.win);
  EXPECT_FALSE(s.first_ascension_clear);
}

// A point with entries keeps exactly one, a point without entries stays as it is, and an empty act
// keeps its place, so act positions still match the full history. The summary is built from the
// whole run and still lists both characters.
TEST(RunDetail, KeepsOnlyTheLocalPlayerAndEntries) {
  RunFile run;
  run.players = {player("IRONCLAD", 1), player("SILENT", 2)};
  run.players[1].max_potion_slot_count = 3;
  Room room;
  room.model_id = "M";
  room.monster_ids = {"A", "B"};
  MapPoint fight = point("monster", {stats(1, 10), stats(2, 20)});
  fight.rooms = {room};
  run.map_point_history = {{fight, point("rest")}, {}, {point("boss", {stats(1, 5)})}};

  const RunDetail d = build_run_detail(run, 42, "2");
  EXPECT_EQ(d.summary, build_run_summary(run, 42, "2"));
  ASSERT_EQ(d.players.size(), 1u);
  EXPECT_EQ(d.players[0], run.players[1]);
  ASSERT_EQ(d.map_point_history.size(), 3u);
  ASSERT_EQ(d.map_point_history[0].size(), 2u);
  EXPECT_EQ(d.map_point_history[0][0].map_point_type, "monster");
  EXPECT_EQ(d.map_point_history[0][0].player_stats, List<PlayerStats>{stats(2, 20)});
  EXPECT_EQ(d.map_point_history[0][0].rooms, fight.rooms);
  EXPECT_EQ(d.map_point_history[0][1], point("rest"));
  EXPECT_TRUE(d.map_point_history[1].empty());
  // No entry of player 2 here: the point's first entry stands in.
  EXPECT_EQ(d.map_point_history[2][0].player_stats, List<PlayerStats>{stats(1, 5)});
  EXPECT_EQ(keep_local_player_stats(run.map_point_history[0], "2"), d.map_point_history[0]);
}

// Player and entry fall back separately: player A has id 5 while the kept entry belongs to id 7,
// so the two need not be the same person.
TEST(RunDetail, WithoutMatchFirstPlayerAndFirstEntries) {
  RunFile run;
  run.map_point_history = {{point("monster", {stats(7, 10), stats(8, 20)})}};
  RunDetail d = build_run_detail(run, 1, "");
  EXPECT_TRUE(d.players.empty());
  EXPECT_EQ(d.summary.character, "");
  EXPECT_EQ(d.map_point_history[0][0].player_stats, List<PlayerStats>{stats(7, 10)});

  run.players = {player("A", 5), player("B", 6)};
  d = build_run_detail(run, 1, "");
  ASSERT_EQ(d.players.size(), 1u);
  EXPECT_EQ(d.players[0].character, "A");
  EXPECT_EQ(d.map_point_history[0][0].player_stats[0].player_id, 7u);

  EXPECT_TRUE(build_run_detail(RunFile{}, 1, "").map_point_history.empty());
}

}  // namespace
}  // namespace varn
