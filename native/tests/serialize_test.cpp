/*
 * Fixes the exact JSON text written for run records, pages, settings, start-up states and
 * statistics. Most tests fill a record by hand and compare the whole output string, so field
 * order, null against omitted keys, number formatting and escaping are all part of the contract.
 * The sample summary and its expected text are shared by several tests and must be changed
 * together. The last test goes the other way: it reads generated run files, writes their records
 * and parses them back.
 */
#include "records/serialize.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "records/read_run_file.hpp"
#include "records/record_reader.hpp"

namespace varn {
namespace {

// The values sit at the edges on purpose: the smallest 32-bit integer, the largest unsigned 64-bit
// integer, a negative ascension and a text with quotes. first_ascension_clear is not set here, so
// its key must be missing from the expected text.
RunSummary sample_summary() {
  RunSummary s;
  s.timestamp = 1700000000;
  s.character = "CHARACTER.SILENT";
  s.characters = {"CHARACTER.SILENT", "CHARACTER.IRONCLAD"};
  s.player_count = 2;
  s.ascension = -1;
  s.game_mode = "custom";
  s.modifiers = {"MOD.A"};
  s.result = RunResult::Loss;
  s.killed_by = "ENC.\"X\"";
  s.killed_by_type = "boss";
  s.acts = {"ACT.1", "ACT.2"};
  s.acts_reached = 2;
  s.last_act = "ACT.2";
  s.final_hp = 0;
  s.final_max_hp = 80;
  s.final_gold = 12;
  s.total_gold_gained = -2147483648;
  s.run_time = 18446744073709551615ULL;
  s.seed = "AB/CD";
  s.build_id = "v0.1";
  s.win = false;
  return s;
}

// Adjacent raw literals join into one string without spaces or line breaks. The slash in "AB/CD"
// stays unescaped, while the quotes in killed_by get a backslash.
constexpr const char* kSummaryJson =
    R"({"timestamp":1700000000,"character":"CHARACTER.SILENT",)"
    R"("characters":["CHARACTER.SILENT","CHARACTER.IRONCLAD"],"player_count":2,"ascension":-1,)"
    R"("game_mode":"custom","modifiers":["MOD.A"],"result":"loss","killed_by":"ENC.\"X\"",)"
    R"("killed_by_type":"boss","acts":["ACT.1","ACT.2"],"acts_reached":2,"last_act":"ACT.2",)"
    R"("final_hp":0,"final_max_hp":80,"final_gold":12,"total_gold_gained":-2147483648,)"
    R"("run_time":18446744073709551615,"seed":"AB/CD","build_id":"v0.1","win":false})";

TEST(SerializeRunSummary, FieldOrderAndFirstClearOnlyWhenTrue) {
  RunSummary s = sample_summary();
  EXPECT_EQ(to_json(s), kSummaryJson);

  s.first_ascension_clear = true;
  std::string want = kSummaryJson;
  // size() - 1 is the position of the closing brace, so the extra key lands inside the object as
  // its last field.
  want.insert(want.size() - 1, R"(,"first_ascension_clear":true)");
  EXPECT_EQ(to_json(s), want);

  // win is still false here: the result text is taken from the result field alone and is not
  // derived from win.
  s.result = RunResult::Win;
  EXPECT_NE(to_json(s).find(R"("result":"win")"), std::string::npos);
  s.result = RunResult::Abandon;
  EXPECT_NE(to_json(s).find(R"("result":"abandon")"), std::string::npos);
}

TEST(SerializeRunSummary, Lists) {
  EXPECT_EQ(to_json(std::vector<RunSummary>{}), "[]");
  EXPECT_EQ(to_json(std::vector<RunSummary>{sample_summary(), sample_summary()}),
            std::string("[") + kSummaryJson + "," + kSummaryJson + "]");
  // The raw literal holds a backslash followed by the letter n, so a newline inside a text must
  // come out as that two-character escape.
  EXPECT_EQ(to_json(std::vector<std::string>{"a", "b\n"}), R"(["a","b\n"])");
  EXPECT_EQ(to_json(std::vector<std::string>{}), "[]");
}

// Builds one detail record that reaches every nested record type, with optional fields both set
// and unset. Unset optionals in these records are written as null and empty lists as [], so the
// keys are present either way.
TEST(SerializeRunDetail, EveryRunFileRecordInFieldOrder) {
  RunDetail d;
  d.summary = sample_summary();
  // These lists are emptied to show that the summary keeps their keys and writes [], where the
  // shared sample has them filled.
  d.summary.characters = {};
  d.summary.modifiers = {};
  d.summary.acts = {};

  Player p;
  p.character = "CHARACTER.SILENT";
  // This id is larger than 2^53, so passing it through a double could change its last digits; it
  // has to be written as an integer.
  p.id = 76561198000000001ULL;
  p.max_potion_slot_count = 3;
  // bare sets nothing but the id, so its other three fields come out as null; full sets them all,
  // including a nested object with a negative amount.
  DeckCard bare;
  bare.id = "CARD.STRIKE";
  DeckCard full;
  full.id = "CARD.NEUTRALIZE";
  full.floor_added_to_deck = 1;
  full.current_upgrade_level = 2;
  full.enchantment = Enchantment{"ENC.SHARP", -3};
  p.deck = {bare, full};
  // Potions are free-form JSON. The keys are given as b, a and z, a but are expected sorted at
  // both levels, and 100.0 must keep its decimal point so that it still reads as a floating-point
  // number.
  p.potions = {json::Object{{"b", json::Value(json::Object{{"z", json::Value(std::uint64_t{7})},
                                                           {"a", json::Value(2.5)}})},
                            {"a", json::Value(json::Array{json::Value(100.0), json::Value("x")})}}};
  PlayerRelic relic;
  relic.id = "RELIC.RING";
  p.relics = {relic};
  d.players = {p};

  // Each number from current_hp to max_hp_lost is different, so two swapped fields would change
  // the expected text. The -11 also shows that a negative value is written as it stands.
  PlayerStats st;
  st.player_id = 1;
  st.current_hp = 1;
  st.max_hp = 2;
  st.current_gold = 3;
  st.damage_taken = 4;
  st.hp_healed = 5;
  st.gold_gained = 6;
  st.gold_spent = 7;
  st.gold_lost = 8;
  st.gold_stolen = 9;
  st.max_hp_gained = 10;
  st.max_hp_lost = -11;
  CardRef ref;
  ref.id = "CARD.X";
  ref.floor_added_to_deck = 4;
  st.card_choices = {CardChoice{ref, true}};
  st.cards_gained = {ref};
  st.relic_choices = {RelicChoice{"RELIC.A", false}};
  AncientChoice ancient;
  // The JSON key keeps this capitalised spelling, unlike the lower-case keys around it.
  ancient.TextKey = "ANCIENT.K";
  ancient.title = LocalizedText{"title.key", "ancients"};
  ancient.was_chosen = true;
  st.ancient_choice = {ancient, AncientChoice{"ANCIENT.L", std::nullopt, false}};
  EventChoice with_vars;
  with_vars.title = LocalizedText{"ev", "events"};
  with_vars.variables = json::Value(json::Object{{"gold", json::Value(std::int64_t{-5})}});
  // The default choice writes both title and variables as null; the second one carries an object
  // in variables, which is embedded as JSON and not as a quoted string.
  st.event_choices = {EventChoice{}, with_vars};
  st.rest_site_choices = {"HEAL"};
  st.potion_choices = {PotionChoice{"POTION.A", true}};
  st.potion_used = {"POTION.B"};
  st.upgraded_cards = {"CARD.Y"};
  st.cards_removed = {};

  Room room;
  room.monster_ids = {"M.A", "M.B"};
  room.room_type = "monster";
  room.turns_taken = 4;
  // Copied while model_id is still unset, so the first room writes null and the second writes
  // "MODEL" with an empty monster list.
  Room named = room;
  named.model_id = "MODEL";
  named.monster_ids = {};

  MapPoint point;
  point.map_point_type = "monster";
  point.player_stats = {st};
  point.rooms = {room, named};
  MapPoint empty;
  empty.map_point_type = "rest";
  // Two acts: the first has two map points, the second has none. The empty act must stay in the
  // output as [], because dropping it would shift the position of any act after it.
  d.map_point_history = {{point, empty}, {}};

  // The std::string at the front makes + append text; the remaining literals have already been
  // joined by then.
  const std::string want =
      std::string(R"({"summary":)") +
      R"({"timestamp":1700000000,"character":"CHARACTER.SILENT","characters":[],"player_count":2,)"
      R"("ascension":-1,"game_mode":"custom","modifiers":[],"result":"loss","killed_by":"ENC.\"X\"",)"
      R"("killed_by_type":"boss","acts":[],"acts_reached":2,"last_act":"ACT.2","final_hp":0,)"
      R"("final_max_hp":80,"final_gold":12,"total_gold_gained":-2147483648,)"
      R"("run_time":18446744073709551615,"seed":"AB/CD","build_id":"v0.1","win":false},)"
      R"("players":[{"character":"CHARACTER.SILENT","deck":[)"
      R"({"id":"CARD.STRIKE","floor_added_to_deck":null,"current_upgrade_level":null,"enchantment":null},)"
      R"({"id":"CARD.NEUTRALIZE","floor_added_to_deck":1,"current_upgrade_level":2,)"
      R"("enchantment":{"id":"ENC.SHARP","amount":-3}}],)"
      R"("id":76561198000000001,"max_potion_slot_count":3,)"
      R"("potions":[{"a":[100.0,"x"],"b":{"a":2.5,"z":7}}],)"
      R"("relics":[{"id":"RELIC.RING","floor_added_to_deck":null}]}],)"
      R"("map_point_history":[[{"map_point_type":"monster","player_stats":[{"player_id":1,)"
      R"("current_hp":1,"max_hp":2,"current_gold":3,"damage_taken":4,"hp_healed":5,)"
      R"("gold_gained":6,"gold_spent":7,"gold_lost":8,"gold_stolen":9,"max_hp_gained":10,)"
      R"("max_hp_lost":-11,)"
      R"("card_choices":[{"card":{"id":"CARD.X","floor_added_to_deck":4,)"
      R"("current_upgrade_level":null,"enchantment":null},"was_picked":true}],)"
      R"("cards_gained":[{"id":"CARD.X","floor_added_to_deck":4,"current_upgrade_level":null,)"
      R"("enchantment":null}],)"
      R"("relic_choices":[{"choice":"RELIC.A","was_picked":false}],)"
      R"("ancient_choice":[{"TextKey":"ANCIENT.K","title":{"key":"title.key","table":"ancients"},)"
      R"("was_chosen":true},{"TextKey":"ANCIENT.L","title":null,"was_chosen":false}],)"
      R"("event_choices":[{"title":null,"variables":null},)"
      R"({"title":{"key":"ev","table":"events"},"variables":{"gold":-5}}],)"
      R"("rest_site_choices":["HEAL"],"potion_choices":[{"choice":"POTION.A","was_picked":true}],)"
      R"("potion_used":["POTION.B"],"upgraded_cards":["CARD.Y"],"cards_removed":[]}],)"
      R"("rooms":[{"model_id":null,"monster_ids":["M.A","M.B"],"room_type":"monster","turns_taken":4},)"
      R"({"model_id":"MODEL","monster_ids":[],"room_type":"monster","turns_taken":4}]},)"
      R"({"map_point_type":"rest","player_stats":[],"rooms":[]}],[]]})";
  EXPECT_EQ(to_json(d), want);

  // Compares only the tail from "players" onward, so the text of a default summary need not be
  // repeated. The search includes the quotes and therefore does not stop at player_count.
  EXPECT_EQ(to_json(RunDetail{}).substr(to_json(RunDetail{}).find("\"players\"")),
            R"("players":[],"map_point_history":[]})");
}

TEST(SerializeRunsPage, PageOptionsAndDirectoryInfo) {
  RunsPage page;
  page.total = 7;
  page.filter_options.characters = {"A", "B"};
  page.filter_options.ascensions = {-1, 0, 20};
  page.filter_options.acts = {};
  page.filter_options.build_versions = {"v1"};
  EXPECT_EQ(to_json(page),
            R"({"runs":[],"total":7,"filter_options":{"characters":["A","B"],)"
            R"("ascensions":[-1,0,20],"acts":[],"build_versions":["v1"]}})");
  // The C++ literal holds single backslashes, and the raw literal shows each of them doubled, as
  // JSON requires.
  EXPECT_EQ(to_json(RunDirectoryInfo{"C:\\Users\\me\\history", 12}),
            R"({"path":"C:\\Users\\me\\history","file_count":12})");
}

// An unset custom_history_path is omitted, not written as null, whereas empty texts keep their
// keys. The pretty form uses two-space indentation, a space after each colon and no newline at the
// end.
TEST(SerializeAppConfig, CompactAndPrettyForms) {
  const AppConfig plain{"1", "profile1", std::nullopt};
  EXPECT_EQ(to_json(plain), R"({"steam_id":"1","profile":"profile1"})");
  EXPECT_EQ(to_json(plain).size(), 37u);
  EXPECT_EQ(app_config_pretty(plain), "{\n  \"steam_id\": \"1\",\n  \"profile\": \"profile1\"\n}");
  // The pretty form adds 9 bytes to the 37 compact ones: three line breaks, two indents of two
  // spaces and two spaces after colons.
  EXPECT_EQ(app_config_pretty(plain).size(), 46u);

  const AppConfig custom{"", "", "/home/me/\"runs\"\\x"};
  EXPECT_EQ(to_json(custom),
            R"({"steam_id":"","profile":"","custom_history_path":"/home/me/\"runs\"\\x"})");
  EXPECT_EQ(app_config_pretty(custom),
            "{\n  \"steam_id\": \"\",\n  \"profile\": \"\",\n"
            "  \"custom_history_path\": \"/home/me/\\\"runs\\\"\\\\x\"\n}");
}

// The two preferences are independent, so all four combinations are covered, and with neither set
// the object is empty.
TEST(SerializeLocalData, UpdatePrefsKeysOnlyWhenPresentAndNullConfig) {
  struct Case {
    UpdatePrefs prefs;
    const char* want;
  };
  const Case cases[] = {
      {{std::nullopt, std::nullopt}, "{}"},
      {{"1.2.0", std::nullopt}, R"({"dismissed_version":"1.2.0"})"},
      {{std::nullopt, "tray"}, R"({"close_behavior":"tray"})"},
      {{"1.2.0", "exit"}, R"({"dismissed_version":"1.2.0","close_behavior":"exit"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(to_json(c.prefs), c.want);

  // The two members treat absence differently: a missing config is written as null, while
  // update_prefs is an object even when it has no keys.
  EXPECT_EQ(to_json(LocalDataExport{}), R"({"config":null,"update_prefs":{}})");
  const LocalDataExport full{AppConfig{"1", "p", std::nullopt}, UpdatePrefs{"2.0", std::nullopt}};
  EXPECT_EQ(to_json(full),
            R"({"config":{"steam_id":"1","profile":"p"},"update_prefs":{"dismissed_version":"2.0"}})");
}

// The status text tells a reader which other fields to expect, so it comes first. A state without
// data writes nothing else, and an empty profile list is still written as [].
TEST(SerializeInitStatus, StatusFirstThenTheStateFields) {
  struct Case {
    InitStatus status;
    const char* want;
  };
  const Case cases[] = {
      {InitReady{AppConfig{"1", "p", std::nullopt}},
       R"({"status":"ready","config":{"steam_id":"1","profile":"p"}})"},
      {InitChooseSteamId{{"1", "2"}}, R"({"status":"choose_steam_id","steam_ids":["1","2"]})"},
      {InitChooseProfile{"1", {}}, R"({"status":"choose_profile","steam_id":"1","profiles":[]})"},
      {InitNoSteamIds{}, R"({"status":"no_steam_ids"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(to_json(c.status), c.want);
}

// With no runs every key is still present. winrate is a floating-point field and prints as 0.0,
// while the counts and the average run time print as plain integers.
TEST(SerializeStatsSummary, EmptySummary) {
  EXPECT_EQ(to_json(StatsSummary{}),
            R"({"total_runs":0,"total_wins":0,"total_losses":0,"total_abandons":0,"winrate":0.0,)"
            R"("avg_run_time_ms":0,"max_ascension":0,"most_played_character":"",)"
            R"("current_win_streak":0,"best_win_streak":0,"by_character":[],"by_ascension":[],)"
            R"("by_character_ascension":[],"by_day":[],"by_week":[],"by_month":[],)"
            R"("top_killed_by":[],"damage_taken_by_encounter":[],"deaths_by_act":[],)"
            R"("death_hp":[],"card_picks":[],"deck_sizes":[],"deck_cards":[],"relic_stats":[],)"
            R"("potion_stats":[],"hp_by_act":[],"gold_by_act":[],"run_durations":[]})");
}

// Puts one element in each list so that every record type is written once. The numbers need not
// agree with one another, since the writer copies them without checking: the relic entry has more
// wins than runs.
TEST(SerializeStatsSummary, EveryElementRecord) {
  StatsSummary s;
  s.total_runs = 3;
  s.total_wins = 2;
  s.total_losses = 1;
  // Doubles are written with enough digits to read back as the same value: this one gives
  // 66.66666666666667, and 100.0 / 3 further down gives 33.333333333333336.
  s.winrate = 200.0 / 3;
  s.avg_run_time_ms = 1500;
  s.max_ascension = 5;
  s.most_played_character = "C";
  s.current_win_streak = 1;
  s.best_win_streak = 2;
  s.by_character = {CharacterStat{"C", 3, 2, 1, 0, 100.0}};
  s.by_ascension = {AscensionStat{-1, 2, 1, 50.0}};
  // JSON has no notation for NaN, so this win rate must come out as null.
  s.by_character_ascension = {CharacterAscensionStat{"C", 5, 1, 0, std::nan("")}};
  s.by_day = {PeriodStat{"2026-01-02", 1, 1, 0, 0}};
  s.by_week = {PeriodStat{"2026-W01", 1, 0, 1, 0}};
  s.by_month = {PeriodStat{"2026-01", 1, 0, 0, 1}};
  s.top_killed_by = {KillerStat{"ENC.A", "elite", 2, "C", "ACT.1"}};
  // The total lies outside the 32-bit range, so a narrower integer on the way to the text would
  // change it.
  s.damage_taken_by_encounter = {
      EncounterDamageStat{"ENC.A", "monster", 12.5, -9000000000LL, 4, {"M.1", "M.2"}}};
  s.deaths_by_act = {ActDeathStat{"ACT.1", "boss", 1}};
  s.death_hp = {DeathHpPoint{72, RunResult::Abandon}};
  s.card_picks = {CardPickStat{"CARD.A", "C", true, 3, 1, 100.0 / 3}};
  s.deck_sizes = {DeckSizePoint{25, RunResult::Win}};
  s.deck_cards = {DeckCardStat{"CARD.B", "C", false, 1, 2, 3, 4}};
  s.relic_stats = {RelicStat{"RELIC.A", "C", 1, 2, 3}};
  s.potion_stats = {PotionStat{"POTION.A", 4, 2}};
  s.hp_by_act = {ActHpStat{0, RunResult::Loss, 33.0, 2}};
  // Covers the number forms side by side: 1.5 as it is, 2.0 and 0.0 with their decimal kept, and
  // 1e16 in exponent form with an explicit plus sign.
  s.gold_by_act = {ActGoldStat{1, RunResult::Win, 1.5, 2.0, 0.0, 1e16}};
  s.run_durations = {RunDurationPoint{123456, RunResult::Loss}};
  EXPECT_EQ(
      to_json(s),
      R"({"total_runs":3,"total_wins":2,"total_losses":1,"total_abandons":0,)"
      R"("winrate":66.66666666666667,"avg_run_time_ms":1500,"max_ascension":5,)"
      R"("most_played_character":"C","current_win_streak":1,"best_win_streak":2,)"
      R"("by_character":[{"character":"C","total":3,"wins":2,"losses":1,"abandons":0,"winrate":100.0}],)"
      R"("by_ascension":[{"ascension":-1,"total":2,"wins":1,"winrate":50.0}],)"
      R"("by_character_ascension":[{"character":"C","ascension":5,"total":1,"wins":0,"winrate":null}],)"
      R"("by_day":[{"period":"2026-01-02","total":1,"wins":1,"losses":0,"abandons":0}],)"
      R"("by_week":[{"period":"2026-W01","total":1,"wins":0,"losses":1,"abandons":0}],)"
      R"("by_month":[{"period":"2026-01","total":1,"wins":0,"losses":0,"abandons":1}],)"
      R"("top_killed_by":[{"name":"ENC.A","encounter_type":"elite","count":2,"character":"C",)"
      R"("last_act":"ACT.1"}],)"
      R"("damage_taken_by_encounter":[{"name":"ENC.A","encounter_type":"monster","avg_damage":12.5,)"
      R"("total_damage":-9000000000,"encounter_count":4,"monster_ids":["M.1","M.2"]}],)"
      R"("deaths_by_act":[{"act":"ACT.1","encounter_type":"boss","count":1}],)"
      R"("death_hp":[{"final_max_hp":72,"result":"abandon"}],)"
      R"("card_picks":[{"card_id":"CARD.A","character":"C","upgraded":true,"offered":3,"picked":1,)"
      R"("pick_rate":33.333333333333336}],)"
      R"("deck_sizes":[{"size":25,"result":"win"}],)"
      R"("deck_cards":[{"card_id":"CARD.B","character":"C","upgraded":false,"in_wins":1,)"
      R"("in_losses":2,"total_wins":3,"total_losses":4}],)"
      R"("relic_stats":[{"relic_id":"RELIC.A","character":"C","count":1,"runs_with":2,"wins_with":3}],)"
      R"("potion_stats":[{"potion_id":"POTION.A","obtained":4,"used":2}],)"
      R"("hp_by_act":[{"act_index":0,"result":"loss","avg_hp":33.0,"run_count":2}],)"
      R"("gold_by_act":[{"act_index":1,"result":"win","avg_gained":1.5,"avg_spent":2.0,)"
      R"("avg_lost":0.0,"avg_stolen":1e+16}],)"
      R"("run_durations":[{"run_time_ms":123456,"result":"loss"}]})");
}

// Reader and writer walk one field table, so whatever is read writes back to the same
// record: every run-file record of a generated history, through its written form.
TEST(SerializeRunFileRecords, ReadBackAsWritten) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time from sharing a directory.
  const fs::path dir = fs::temp_directory_path() / ("varn-roundtrip-" + std::to_string(::getpid()));
  // Needs python3 on the search path. The single quotes keep paths with spaces in one piece, and
  // the fixed seed is there to make the input repeatable.
  const std::string cmd = "python3 '" + std::string(VARN_SOURCE_ROOT) + "/tools/gen_runs.py' --out '" +
                          dir.string() + "' --count 6 --seed 5 --multiplayer-share 0.5 > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::size_t points = 0;
  // Each entry is read as a run file, so the generator must put nothing else in this directory.
  for (const auto& entry : fs::directory_iterator(dir)) {
    auto run = read_run_file(entry.path());
    // This has to stop the test on failure, because the lines below dereference run.
    ASSERT_TRUE(run.ok()) << run.error();
    for (const Player& player : run->players) {
      // The comparison is between records, not texts, so it does not depend on how the source file
      // was formatted. Cards and relics are covered through the player that holds them, and rooms
      // and choices through their map point.
      auto back = parse_document<Player>(to_json(player));
      ASSERT_TRUE(back.ok()) << back.error();
      EXPECT_EQ(*back, player);
    }
    for (const auto& act : run->map_point_history) {
      for (const MapPoint& point : act) {
        auto back = parse_document<MapPoint>(to_json(point));
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(*back, point);
        ++points;
      }
    }
  }
  fs::remove_all(dir);
  // Without this count the test would also pass on an empty directory or on runs with no map
  // points. Six runs must yield at least seven points in total.
  EXPECT_GT(points, 6u);
}

}  // namespace
}  // namespace varn
