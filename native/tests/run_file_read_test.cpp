// Reading run files and config.json: the record rules, their failure texts and
// positions, the skipping of unknown keys and the three failure forms of read_run_file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "core/read_file.hpp"
#include "records/app_config_read.hpp"
#include "records/read_run_file.hpp"
#include "records/record_reader.hpp"
#include "records/run_file_traits.hpp"

namespace varn {
namespace {

// Feeds short JSON texts to the record reader and compares the outcome with an expected value or
// an exact error text, position included. Many tests are tables that expect_cases parses as a
// RunFile, with in_stats and in_player wrapping a fragment so that nested records go through the
// same root. Others call parse_document on one record type, parse_app_config, or read_run_file on
// files in a temporary folder named after the process id. Reads of special files and the
// out-of-memory read happen in a child process, and the last test runs the varn-probe binary.
// Columns count from 1, so editing a table text can shift its expected column.
struct Case {
  std::string text;
  std::string error;  // empty: reads
};

void expect_cases(const std::vector<Case>& cases) {
  // A text that is wrongly accepted ends the whole table, because ASSERT_FALSE returns from this
  // helper; error() must not be compared on a successful result. A differing message only records
  // a failure and the loop goes on. The trace adds the JSON text to either report.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<RunFile> r = parse_run_file(c.text);
    if (c.error.empty()) {
      EXPECT_TRUE(r.ok()) << r.error();
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error(), c.error);
    }
  }
}

// Wraps one PlayerStats in the smallest run that holds it.
std::string in_stats(const std::string& stats) {
  // The text before the fragment is 40 characters long, so a column inside the fragment is its own
  // column plus 40. In {"current_hp":null} the null ends at column 18, which the table below
  // expects as 58.
  return R"({"map_point_history":[[{"player_stats":[)" + stats + "]}]]}";
}
// Wraps one Player likewise.
std::string in_player(const std::string& player) { return R"({"players":[)" + player + "]}"; }

// A wrong scalar is reported at its last character, a wrong container at the character before its
// bracket: the 1 in {"acts":[1]} is at column 10, but {"acts":{}} reports 8, the colon. A repeated
// key is reported once the key is read, with blanks after it counted, hence 20 without a space
// before the colon and 19, one past the quote, with one. A record may also be an array of its
// fields in order; RunFile has 16, so a seventeenth element is trailing characters. Unknown keys
// may repeat, and "Win" is unknown because case matters.
TEST(RunFileRead, RootFormsAndTheirFaults) {
  expect_cases({
      {"", "EOF while parsing a value at line 1 column 0"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"{} x", "trailing characters at line 1 column 4"},
      {"{}\n\n   \n", ""},
      {"[]", ""},
      {"null", "invalid type: null, expected struct RunFile at line 1 column 4"},
      {"\"run\"", "invalid type: string \"run\", expected struct RunFile at line 1 column 5"},
      {"5", "invalid type: integer `5`, expected struct RunFile at line 1 column 1"},
      {"{\"acts\":[\"a\"],\"acts\":[\"a\"]}", "duplicate field `acts` at line 1 column 20"},
      {"{\"acts\":[], \"acts\" : []}", "duplicate field `acts` at line 1 column 19"},
      {"{\"x\":1,\"x\":2,\"Win\":true}", ""},
      {"[[],0,\"\",\"\",\"\",\"\",[],[],\"\",[],0,0,\"\",0,false,false,0]",
       "trailing characters at line 1 column 52"},
      {"[[],0,\"\",\"\",\"\",\"\",[],[],\"\",[],0,0,\"\",0,false,false,]", "trailing comma at line 1 column 52"},
      {"[[],0,\"\",\"\",\"\",\"\",[],[],\"\",[],0,0,\"\",0,false,false]", ""},
      {"{\"acts\":[1]}", "invalid type: integer `1`, expected a string at line 1 column 10"},
      {"{\"acts\":[\"a\",]}", "trailing comma at line 1 column 14"},
      {"{\"acts\":{}}", "invalid type: map, expected a sequence at line 1 column 8"},
      {"{\"map_point_history\":[null]}", "invalid type: null, expected a sequence at line 1 column 26"},
  });
}

// An integer of the right kind but outside the range is an "invalid value", another kind of number
// an "invalid type". 18446744073709551615 is the largest u64; one more no longer fits an integer,
// is read as floating point and so changes the message from one form to the other. -0 also counts
// as floating point, and 3.0 is not taken as 3. The number is read before its type is judged, so
// 1e400 under seed fails as out of range rather than as a non-string.
TEST(RunFileRead, ValueTypesAndRanges) {
  expect_cases({
      {R"({"ascension":null})", "invalid type: null, expected i32 at line 1 column 17"},
      {R"({"seed":null})", "invalid type: null, expected a string at line 1 column 12"},
      {R"({"players":null})", "invalid type: null, expected a sequence at line 1 column 15"},
      {R"({"ascension":-5})", ""},
      {R"({"ascension":2147483648})", "invalid value: integer `2147483648`, expected i32 at line 1 column 23"},
      {R"({"ascension":-2147483649})", "invalid value: integer `-2147483649`, expected i32 at line 1 column 24"},
      {R"({"ascension":3.0})", "invalid type: floating point `3.0`, expected i32 at line 1 column 16"},
      {R"({"ascension":1e2})", "invalid type: floating point `100.0`, expected i32 at line 1 column 16"},
      {R"({"run_time":-1})", "invalid value: integer `-1`, expected u64 at line 1 column 14"},
      {R"({"run_time":18446744073709551615})", ""},
      {R"({"run_time":18446744073709551616})",
       "invalid type: floating point `1.8446744073709552e19`, expected u64 at line 1 column 32"},
      {R"({"run_time":-0})", "invalid type: floating point `-0.0`, expected u64 at line 1 column 14"},
      {R"({"schema_version":4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 28"},
      {R"({"win":1})", "invalid type: integer `1`, expected a boolean at line 1 column 8"},
      {R"({"win":"true"})", "invalid type: string \"true\", expected a boolean at line 1 column 13"},
      {R"({"win":[true]})", "invalid type: sequence, expected a boolean at line 1 column 7"},
      {R"({"seed":{"a":1}})", "invalid type: map, expected a string at line 1 column 8"},
      {R"({"seed":"a\"b"})", ""},
      {R"({"seed":"\ud800"})", "unexpected end of hex escape at line 1 column 16"},
      {R"({"seed":1e400})", "number out of range at line 1 column 13"},
      {R"({"win":tru})", "expected ident at line 1 column 11"},
  });
}

// The wrapper adds 12 columns: in {"deck":[{}]} the inner closing brace is at 11, so the missing
// id is reported at 23. A Player may be empty in either form, but a DeckCard and a PlayerRelic
// need their id: the object form then says "missing field", the array form "invalid length 0". A
// fifth element in a DeckCard array is refused at its first character, since the record has four
// fields.
TEST(RunFileRead, PlayerDeckAndRelicRecords) {
  expect_cases({
      {in_player("{}"), ""},
      {in_player("[]"), ""},
      {in_player("null"), "invalid type: null, expected struct Player at line 1 column 16"},
      {in_player(R"({"id":-1})"), "invalid value: integer `-1`, expected u64 at line 1 column 20"},
      {in_player(R"({"id":"1"})"), "invalid type: string \"1\", expected u64 at line 1 column 21"},
      {in_player(R"({"max_potion_slot_count":4294967296})"),
       "invalid value: integer `4294967296`, expected u32 at line 1 column 47"},
      {in_player(R"({"max_potion_slot_count":3.0})"),
       "invalid type: floating point `3.0`, expected u32 at line 1 column 40"},
      {in_player(R"({"deck":["CARD.X"]})"),
       "invalid type: string \"CARD.X\", expected struct DeckCard at line 1 column 29"},
      {in_player(R"({"deck":[{}]})"), "missing field `id` at line 1 column 23"},
      {in_player(R"({"deck":[{"Id":"x"}]})"), "missing field `id` at line 1 column 31"},
      {in_player(R"({"deck":[[]]})"), "invalid length 0, expected struct DeckCard with 4 elements at line 1 column 23"},
      {in_player(R"({"deck":[["x",null,null,null,null]]})"), "trailing characters at line 1 column 42"},
      {in_player(R"({"deck":[{"id":"x","id":"x"}]})"), "duplicate field `id` at line 1 column 35"},
      {in_player(R"({"deck":[{"id":"x","enchantment":{"amount":2147483648}}]})"),
       "invalid value: integer `2147483648`, expected i32 at line 1 column 65"},
      {in_player(R"({"deck":[{"id":"x","enchantment":5}]})"),
       "invalid type: integer `5`, expected struct Enchantment at line 1 column 46"},
      {in_player(R"({"deck":[{"id":"x","floor_added_to_deck":-1}]})"),
       "invalid value: integer `-1`, expected u32 at line 1 column 55"},
      {in_player(R"({"potions":null})"), "invalid type: null, expected a sequence at line 1 column 27"},
      {in_player(R"({"relics":[[]]})"),
       "invalid length 0, expected struct PlayerRelic with 2 elements at line 1 column 25"},
      {in_player(R"({"relics":[{"floor_added_to_deck":1}]})"), "missing field `id` at line 1 column 48"},
  });
}

TEST(RunFileRead, MapPointRoomAndStatsRecords) {
  // Both values are empty lists, so a reader that took a non-empty list as the sign of a field
  // already read would miss the repeat. The event_choices case with title null twice asks the same
  // of an optional field: a null counts as having been read.
  const std::string room_twice = R"({"map_point_history":[[{"rooms":[],"rooms":[]}]]})";
  // In array form [7,50] fills player_id and then current_hp, the first two fields. An optional
  // field accepts null for itself but not inside the value it holds: title may be null, whereas
  // the key within a title must be a string. Of the two fields of a CardChoice, card is required,
  // and the card itself needs an id, so {"card":{}} fails one level further down, at the inner
  // brace.
  expect_cases({
      {room_twice, "duplicate field `rooms` at line 1 column 42"},
      {R"({"map_point_history":[[{"rooms":[{"room_type":null}]}]]})",
       "invalid type: null, expected a string at line 1 column 50"},
      {R"({"map_point_history":[[{"rooms":[{"turns_taken":null}]}]]})",
       "invalid type: null, expected u32 at line 1 column 52"},
      {in_stats("{}"), ""},
      {in_stats("[7,50]"), ""},
      {in_stats(R"({"current_hp":2147483648})"),
       "invalid value: integer `2147483648`, expected i32 at line 1 column 64"},
      {in_stats(R"({"current_hp":1.0})"), "invalid type: floating point `1.0`, expected i32 at line 1 column 57"},
      {in_stats(R"({"current_hp":null})"), "invalid type: null, expected i32 at line 1 column 58"},
      {in_stats(R"({"player_id":-1})"), "invalid value: integer `-1`, expected u64 at line 1 column 55"},
      {in_stats(R"({"card_choices":null})"), "invalid type: null, expected a sequence at line 1 column 60"},
      {in_stats(R"({"ancient_choice":{}})"), "invalid type: map, expected a sequence at line 1 column 58"},
      {in_stats(R"({"card_choices":[{"was_picked":null}]})"),
       "invalid type: null, expected a boolean at line 1 column 75"},
      {in_stats(R"({"card_choices":[{"was_picked":true}]})"), "missing field `card` at line 1 column 76"},
      {in_stats(R"({"card_choices":[[]]})"),
       "invalid length 0, expected struct CardChoice with 2 elements at line 1 column 59"},
      {in_stats(R"({"card_choices":[[["X"],true,1]]})"), "trailing characters at line 1 column 70"},
      {in_stats(R"({"card_choices":[{"card":{}}]})"), "missing field `id` at line 1 column 67"},
      {in_stats(R"({"cards_gained":[[]]})"),
       "invalid length 0, expected struct CardRef with 4 elements at line 1 column 59"},
      {in_stats(R"({"relic_choices":[{"choice":"a","choice":"a"}]})"),
       "duplicate field `choice` at line 1 column 80"},
      {in_stats(R"({"potion_choices":[[]]})"),
       "invalid length 0, expected struct PotionChoice with 2 elements at line 1 column 61"},
      {in_stats(R"({"event_choices":[{"title":null,"title":null}]})"),
       "duplicate field `title` at line 1 column 79"},
      {in_stats(R"({"event_choices":[{"title":{"key":null}}]})"),
       "invalid type: null, expected a string at line 1 column 78"},
      {in_stats(R"({"ancient_choice":[{"TextKey":1}]})"),
       "invalid type: integer `1`, expected a string at line 1 column 71"},
  });
}

TEST(RunFileRead, UnknownKeysAreSkippedButMustBeWellFormed) {
  expect_cases({
      {R"({"x":{"a":[1,{"b":null}],"c":"\ud800"},"y":-1.5e999,"z":[[]]})", ""},
      {R"({"x":[1,]})", "expected value at line 1 column 9"},
      {R"({"x":{"a":1,}})", "key must be a string at line 1 column 13"},
      {R"({"x":{"a" 1}})", "expected `:` at line 1 column 11"},
      {R"({"x":[1 2]})", "expected `,` or `]` at line 1 column 9"},
      {R"({"x":{"a":1 "b":2}})", "expected `,` or `}` at line 1 column 13"},
      {R"({"x":-})", "invalid number at line 1 column 7"},
      {R"({"x":1.})", "invalid number at line 1 column 8"},
      {R"({"x":01})", "invalid number at line 1 column 7"},
      {R"({"x":nul})", "expected ident at line 1 column 9"},
      {R"({"x":"\q"})", "invalid escape at line 1 column 8"},
      {"{\"x\":\"a\nb\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 7"},
      {R"({"x":[)", "EOF while parsing a list at line 1 column 6"},
      {R"({"x":{)", "EOF while parsing an object at line 1 column 6"},
      {R"({"x":)", "EOF while parsing a value at line 1 column 5"},
      {R"({"x")", "EOF while parsing an object at line 1 column 4"},
      {R"({"x":1)", "EOF while parsing an object at line 1 column 6"},
      {R"({"\u0077in":true,"win":true})", "duplicate field `win` at line 1 column 22"},
  });
}

// Gives balanced brackets, for example [[[]]] for 3. The depth must not be negative, since it
// becomes the length of a string.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The root object and the modifiers list take two levels, so 125 more make 127, which still reads,
// and 126 more make 128, which does not. The text before the nested part is 14 characters long, so
// the bracket that goes too deep is at 14 + 126 = 140. Under an unknown key the same depth, and
// far more, is accepted.
TEST(RunFileRead, NestingLimitCountsRecordsAndRawValuesButNotSkippedValues) {
  expect_cases({
      {R"({"modifiers":[)" + nested(125) + "]}", ""},
      {R"({"modifiers":[)" + nested(126) + "]}", "recursion limit exceeded at line 1 column 140"},
      {R"({"unknown":[)" + nested(126) + "]}", ""},
      {R"({"unknown":[)" + nested(100000) + "]}", ""},
  });
}

TEST(RunFileRead, MillionsOfNestedArraysUnderAnUnknownKeyRead) {
  // Two million levels would overflow an ordinary call stack if skipping recursed once per
  // bracket. The win key after them shows that the reader finds its place again once the skipped
  // value ends.
  std::string text = R"({"unknown":)" + nested(2'000'000) + R"(,"win":true})";
  Result<RunFile> r = parse_run_file(text);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_TRUE(r->win);
  Result<RunFile> unclosed = parse_run_file(R"({"unknown":)" + std::string(2'000'000, '['));
  ASSERT_FALSE(unclosed.ok());
  // The text before the brackets is 11 characters long, so the end of input is at 11 + 2,000,000.
  // The message names a list because the innermost open value is an array.
  EXPECT_EQ(unclosed.error(), "EOF while parsing a list at line 1 column 2000011");
}

TEST(RunFileRead, ReadsEveryFieldOfAFullRun) {
  // Object and array forms are mixed on purpose, down to an array inside an array: [["CARD.B", 1]]
  // is a CardChoice whose first element is itself a CardRef in array form. The values sit at the
  // edges of their types where possible, and some fields are null, empty or absent so that the
  // checks below can tell these apart.
  const std::string text = R"({
  "acts": ["ACT.ONE", "ACT.TWO"],
  "ascension": 10,
  "build_id": "v0.9.1",
  "game_mode": "standard",
  "killed_by_encounter": "ENC.BOSS",
  "killed_by_event": "NONE.NONE",
  "map_point_history": [[], [{
    "map_point_type": "monster",
    "player_stats": [{"player_id": 76561198012345678, "current_hp": -3, "max_hp": 80, "current_gold": 99,
      "damage_taken": 1, "hp_healed": 2, "gold_gained": 3, "gold_spent": 4, "gold_lost": 5, "gold_stolen": 6,
      "max_hp_gained": 7, "max_hp_lost": 8,
      "card_choices": [{"card": {"id": "CARD.A"}, "was_picked": true}, [["CARD.B", 1]]],
      "cards_gained": [{"id": "CARD.A", "current_upgrade_level": 1}],
      "relic_choices": [["RELIC.R"]], "potion_choices": [{"choice": "POTION.P", "was_picked": true}],
      "ancient_choice": [{"TextKey": "GIFT", "title": {"key": "k", "table": "t"}, "was_chosen": true},
                         {"Text_Key": "skipped", "title": {}}],
      "event_choices": [{"title": null, "variables": null}, {"variables": {}}, {"variables": 5}],
      "rest_site_choices": ["HEAL"], "potion_used": ["POTION.P"], "upgraded_cards": ["CARD.A"],
      "cards_removed": [["CARD.C", null, null, {}]]}, [7, 50]],
    "rooms": [{"model_id": null, "monster_ids": ["M1", "M2"], "room_type": "monster", "turns_taken": 3},
              ["EV.X"]]
  }]],
  "modifiers": [{"b": 1, "a": 2, "a": 3}, "plain"],
  "platform_type": "steam",
  "players": [{"character": "CHAR.IRONCLAD", "deck": [["CARD.A"], {"id": "CARD.B", "floor_added_to_deck": null,
    "enchantment": {"id": "E", "amount": -2147483648}}], "id": 18446744073709551615, "max_potion_slot_count": 3,
    "potions": ["P", {}, 1, null], "relics": [{"id": "RELIC.R", "floor_added_to_deck": 4}]}],
  "run_time": 1234,
  "schema_version": 8,
  "seed": "SEED",
  "start_time": 1700000000,
  "was_abandoned": true,
  "win": true
})";
  Result<RunFile> r = parse_run_file(text);
  ASSERT_TRUE(r.ok()) << r.error();
  const RunFile& run = *r;
  EXPECT_EQ(run.acts, (List<Id>{"ACT.ONE", "ACT.TWO"}));
  EXPECT_EQ(run.ascension, 10);
  EXPECT_EQ(run.build_id, "v0.9.1");
  EXPECT_EQ(run.killed_by_encounter, "ENC.BOSS");
  ASSERT_EQ(run.map_point_history.size(), 2u);
  EXPECT_TRUE(run.map_point_history[0].empty());
  const MapPoint& point = run.map_point_history[1].at(0);
  EXPECT_EQ(point.map_point_type, "monster");
  ASSERT_EQ(point.player_stats.size(), 2u);
  const PlayerStats& stats = point.player_stats[0];
  // This id lies above 2^53 and is not a multiple of 16, so passing it through a double would
  // change it. An exact match shows that integers stay integers.
  EXPECT_EQ(stats.player_id, 76561198012345678u);
  EXPECT_EQ(stats.current_hp, -3);
  EXPECT_EQ(stats.max_hp_lost, 8);
  ASSERT_EQ(stats.card_choices.size(), 2u);
  EXPECT_EQ(stats.card_choices[0], (CardChoice{CardRef{"CARD.A", {}, {}, {}}, true}));
  // The second position of a CardRef is floor_added_to_deck, not the upgrade level. The array ends
  // after the card, so was_picked keeps its default of false.
  EXPECT_EQ(stats.card_choices[1], (CardChoice{CardRef{"CARD.B", 1u, {}, {}}, false}));
  EXPECT_EQ(stats.cards_gained.at(0).current_upgrade_level, 1u);
  EXPECT_EQ(stats.relic_choices.at(0), (RelicChoice{"RELIC.R", false}));
  EXPECT_EQ(stats.potion_choices.at(0), (PotionChoice{"POTION.P", true}));
  ASSERT_EQ(stats.ancient_choice.size(), 2u);
  EXPECT_EQ(stats.ancient_choice[0], (AncientChoice{"GIFT", LocalizedText{"k", "t"}, true}));
  // The key in the text is "Text_Key", which differs from the "TextKey" of the entry before it, so
  // it is skipped and the text stays empty.
  EXPECT_EQ(stats.ancient_choice[1], (AncientChoice{"", LocalizedText{}, false}));
  ASSERT_EQ(stats.event_choices.size(), 3u);
  // A null for variables reads as though the key were absent. The next two entries show the
  // contrast: an empty object and a plain 5 are both kept as raw values.
  EXPECT_EQ(stats.event_choices[0], EventChoice{});
  EXPECT_EQ(stats.event_choices[1].variables, json::Value(json::Object{}));
  EXPECT_EQ(stats.event_choices[2].variables, json::Value(std::uint64_t{5}));
  EXPECT_EQ(stats.rest_site_choices, List<Id>{"HEAL"});
  // The {} in fourth place yields an enchantment that is present with default contents, while the
  // nulls before it leave their fields unset. Treating an empty record as absent would break this
  // comparison.
  EXPECT_EQ(stats.cards_removed.at(0), (CardRef{"CARD.C", {}, {}, Enchantment{}}));
  EXPECT_EQ(point.player_stats[1].player_id, 7u);
  EXPECT_EQ(point.player_stats[1].current_hp, 50);
  // The array [7, 50] stops after two fields, so the rest of the record, max_hp included, stays at
  // its defaults.
  EXPECT_EQ(point.player_stats[1].max_hp, 0);
  ASSERT_EQ(point.rooms.size(), 2u);
  EXPECT_EQ(point.rooms[0], (Room{{}, {"M1", "M2"}, "monster", 3}));
  EXPECT_EQ(point.rooms[1], (Room{"EV.X", {}, "", 0}));
  ASSERT_EQ(run.modifiers.size(), 2u);
  // In a raw value a repeated key is allowed and the last one wins: "a" is 2 and then 3, and 3
  // remains. In a record's own fields the same repetition is an error.
  EXPECT_EQ(run.modifiers[0], json::Value(json::Object{{"a", std::uint64_t{3}}, {"b", std::uint64_t{1}}}));
  ASSERT_EQ(run.players.size(), 1u);
  const Player& player = run.players[0];
  EXPECT_EQ(player.character, "CHAR.IRONCLAD");
  EXPECT_EQ(player.deck.at(0), (DeckCard{"CARD.A", {}, {}, {}}));
  // The null floor is unset, and the amount is the smallest value an i32 can hold, one above the
  // first value that would be refused.
  EXPECT_EQ(player.deck.at(1), (DeckCard{"CARD.B", {}, {}, Enchantment{"E", INT32_MIN}}));
  EXPECT_EQ(player.id, UINT64_MAX);
  EXPECT_EQ(player.max_potion_slot_count, 3u);
  EXPECT_EQ(player.potions, (List<json::Value>{"P", json::Object{}, std::uint64_t{1}, nullptr}));
  EXPECT_EQ(player.relics.at(0), (PlayerRelic{"RELIC.R", 4u}));
  EXPECT_EQ(run.run_time, 1234u);
  EXPECT_EQ(run.schema_version, 8u);
  EXPECT_EQ(run.start_time, 1700000000u);
  EXPECT_TRUE(run.was_abandoned);
  EXPECT_TRUE(run.win);
}

// Files write keys in alphabetical order and the reader looks there first; any other order,
// a missing key or an unknown one in between reads the same. A read that failed inside a
// list leaves nothing behind for the next one.
TEST(RunFileRead, KeyOrderDoesNotMatter) {
  // The second member of CardRef below is floor_added_to_deck, which each of the three texts sets
  // to 2. Fields not set here keep their defaults, so the comparison also catches a value stored
  // in the wrong field.
  PlayerStats want;
  want.player_id = 1;
  want.current_hp = 5;
  want.gold_lost = 7;
  want.card_choices = {CardChoice{CardRef{"CARD.A", 2u, {}, {}}, true}};
  want.potion_used = {"POTION.P", "POTION.Q"};
  for (const char* text : {
           // alphabetical, as the game writes
           R"({"card_choices": [{"card": {"floor_added_to_deck": 2, "id": "CARD.A"}, "was_picked": true}],
               "current_hp": 5, "gold_lost": 7, "player_id": 1, "potion_used": ["POTION.P", "POTION.Q"]})",
           // declaration order, an unknown key in between
           R"({"player_id": 1, "current_hp": 5, "gold_lost": 7, "zz": [1, {"a": 2}],
               "card_choices": [{"card": {"id": "CARD.A", "floor_added_to_deck": 2}, "was_picked": true}],
               "potion_used": ["POTION.P", "POTION.Q"]})",
           // reversed, one key escaped
           R"({"potion_used": ["POTION.P", "POTION.Q"], "player_id": 1, "gold_lost": 7, "current_\u0068p": 5,
               "card_choices": [{"was_picked": true, "card": {"id": "CARD.A", "floor_added_to_deck": 2}}]})",
       }) {
    SCOPED_TRACE(text);
    // Fails at the 5, after POTION.X has already been read into the list. It runs before each good
    // read, so an entry left over in storage that is used again would appear in potion_used and
    // break the comparison with want.
    auto broken = parse_document<PlayerStats>(R"({"potion_used": ["POTION.X", 5]})");
    ASSERT_FALSE(broken.ok());
    auto got = parse_document<PlayerStats>(text);
    ASSERT_TRUE(got.ok()) << got.error();
    EXPECT_EQ(*got, want);
  }
  // The repeated key is not next to its first use, so comparing a key only with the one before it
  // would not be enough. Column 43 is the closing quote of the second "current_hp".
  auto repeated = parse_document<PlayerStats>(R"({"current_hp": 1, "max_hp": 2, "current_hp": 3})");
  ASSERT_FALSE(repeated.ok());
  EXPECT_EQ(repeated.error(), "duplicate field `current_hp` at line 1 column 43");
}

// Files put each member on a line of its own, two spaces deeper than the brace; the reader
// takes such a line in one step when its key is the next one in key order. Other indents,
// other orders and faults on those lines read and fail exactly as in any other layout.
TEST(RunFileRead, MembersOnLinesOfTheirOwn) {
  PlayerStats want;
  want.player_id = 1;
  want.current_hp = 5;
  want.max_hp = 9;
  want.max_hp_gained = 2;
  want.cards_gained = {CardRef{"CARD.A", 2u, {}, {}}};
  want.potion_used = {"POTION.P", "POTION.Q"};
  // The keys stand in alphabetical order at each level, which keeps the unedited text on the
  // one-step path. The edits below use positions in this array, so adding or removing a line means
  // renumbering them and the expected error lines.
  const std::string lines[] = {
      "{",
      R"(  "cards_gained": [)",
      "    {",
      R"(      "floor_added_to_deck": 2,)",
      R"(      "id": "CARD.A")",
      "    }",
      "  ],",
      R"(  "current_hp": 5,)",
      R"(  "max_hp": 9,)",
      R"(  "max_hp_gained": 2,)",
      R"(  "player_id": 1,)",
      R"(  "potion_used": [)",
      R"(    "POTION.P",)",
      R"(    "POTION.Q")",
      "  ]",
      "}",
  };
  // The lines joined, line i (0-based) replaced where `edit` says so.
  auto text = [&](std::map<std::size_t, std::string> edit = {}, const std::string& indent_unit = "") {
    std::string out;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
      // Reading through edit[i] is harmless because contains(i) was true; otherwise the subscript
      // would add an empty entry. An edit may hold a line break, and then just its first line is
      // indented anew below.
      std::string line = edit.contains(i) ? edit[i] : lines[i];
      // This is the number of leading spaces, or npos for a line that has none but spaces. Two of
      // them make one level, so a line with six gets twelve when the unit is four spaces and three
      // when it is one. With no unit given the line stays as it is.
      const std::size_t depth = line.find_first_not_of(' ');
      if (!indent_unit.empty() && depth != std::string::npos) {
        std::string deeper;
        for (std::size_t d = 0; d < depth / 2; ++d) deeper += indent_unit;
        line = deeper + line.substr(depth);
      }
      out += line + "\n";
    }
    return out;
  };
  // The four texts differ in layout but must give the same record: the usual indent, four spaces,
  // one space, and an unknown key that shares a line with max_hp and whose value runs on to the
  // next line.
  for (const std::string& same : {text(), text({}, "    "), text({}, " "),
                                  text({{8, R"(  "max_hp": 9, "zz": {"a": [1,)" "\n" R"(  2]},)"}})}) {
    SCOPED_TRACE(same);
    auto got = parse_document<PlayerStats>(same);
    ASSERT_TRUE(got.ok()) << got.error();
    EXPECT_EQ(*got, want);
  }
  const std::pair<std::string, std::string> faults[] = {
      // the key after "current_gold" in key order was read before it
      {text({{7, R"(  "current_hp": 5, "current_gold": 1,)"}, {8, R"(  "current_hp": 6,)"}}),
       "duplicate field `current_hp` at line 9 column 14"},
      {text({{9, R"(  "max_hp_gained": "2",)"}}), "invalid type: string \"2\", expected i32 at line 10 column 22"},
      {text({{4, R"(      "idd": "CARD.A")"}}), "missing field `id` at line 6 column 5"},
      {text().substr(0, text().find(R"("max_hp": 9)") + 10), "EOF while parsing a value at line 9 column 12"},
  };
  for (const auto& [faulty, error] : faults) {
    SCOPED_TRACE(faulty);
    auto got = parse_document<PlayerStats>(faulty);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error(), error);
  }
}

TEST(RunFileRead, ShortArraysAndEmptyRecordsTakeDefaults) {
  // Elements fill the fields in declaration order: acts, ascension, build_id. The remaining
  // thirteen stay at their defaults, which the comparison with the whole expected record covers.
  Result<RunFile> three = parse_run_file(R"([["ACT.ONE"], 5, "v1"])");
  ASSERT_TRUE(three.ok()) << three.error();
  RunFile expected;
  expected.acts = {"ACT.ONE"};
  expected.ascension = 5;
  expected.build_id = "v1";
  EXPECT_EQ(*three, expected);
  EXPECT_EQ(*parse_run_file("{}"), RunFile{});
  EXPECT_EQ(*parse_run_file(in_player("[]")), *parse_run_file(in_player("{}")));
  EXPECT_EQ(parse_run_file(in_player("{}"))->players.at(0), Player{});
  // The records from here on are read directly as the root, without a run around them, so that
  // each type's own rule for an empty array is tested.
  EXPECT_EQ(parse_document<Enchantment>("[]").value(), Enchantment{});
  EXPECT_EQ(parse_document<Room>("[]").value(), Room{});
  EXPECT_EQ(parse_document<PlayerStats>("[]").value(), PlayerStats{});
  EXPECT_EQ(parse_document<DeckCard>(R"({"id":"X","floor_added_to_deck":null})").value(), (DeckCard{"X", {}, {}, {}}));
}

TEST(RunFileRead, FailureFormsNameThePath) {
  auto dir = std::filesystem::temp_directory_path() / ("varn-read-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the returned path is opened for reading.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  };
  const std::string shown = dir.string();

  Result<RunFile> missing = read_run_file(dir / "missing.run");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "Failed to read " + shown + "/missing.run: No such file or directory (os error 2)");

  // Bytes that are not UTF-8 fail the reading step, before parsing begins, so the message says
  // "Failed to read" and has no line or column. An empty file does read and then fails in the
  // parser, at column 0.
  Result<RunFile> binary = read_run_file(write("ff.run", "\xFF"));
  ASSERT_FALSE(binary.ok());
  EXPECT_EQ(binary.error(), "Failed to read " + shown + "/ff.run: stream did not contain valid UTF-8");

  Result<RunFile> empty = read_run_file(write("empty.run", ""));
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error(), "Failed to parse " + shown + "/empty.run: EOF while parsing a value at line 1 column 0");

  // The file is opened by its real bytes, but the byte 0xFF cannot be shown as UTF-8, so the
  // message has U+FFFD in its place. The parse error after it proves that the file was found.
  Result<RunFile> odd_name = read_run_file(write("bad\xFFname.run", "null"));
  ASSERT_FALSE(odd_name.ok());
  EXPECT_EQ(odd_name.error(), "Failed to parse " + shown +
                                  "/bad\xEF\xBF\xBDname.run: invalid type: null, expected struct RunFile at line 1 column 4");

  // A folder gives the system's own error text, unlike the FIFO and device cases in the next test,
  // which say "not a regular file".
  Result<RunFile> folder = read_run_file(dir);
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error(), "Failed to read " + shown + ": Is a directory (os error 21)");

  Result<RunFile> good = read_run_file(write("1.run", R"({"seed":"S"})"));
  ASSERT_TRUE(good.ok()) << good.error();
  EXPECT_EQ(good->seed, "S");
  std::filesystem::remove_all(dir);
}

// Whatever sits under a run's name in the folder, a read ends at once: a FIFO no one
// writes, links to an endless device or a FIFO, a file beyond the size cap. Each read runs
// in a child with an alarm and (without sanitizers) a memory limit, so a read that blocks
// or floods fails the case instead of the test program.
TEST(RunFileRead, SpecialFilesAreRefusedWithoutBlocking) {
  auto dir = std::filesystem::temp_directory_path() / ("varn-special-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Opening a FIFO for reading normally waits until some process opens it for writing, and none
  // does here. The link 3.run leads to the same FIFO, so looking at the link alone would not
  // reveal it.
  ASSERT_EQ(::mkfifo((dir / "1.run").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "2.run");
  std::filesystem::create_symlink(dir / "1.run", dir / "3.run");
  { std::ofstream(dir / "4.run", std::ios::binary) << "{}"; }
  // One byte above the cap is the smallest size that must be refused. Growing the file this way
  // writes no data, so the test does not have to produce that many bytes.
  std::filesystem::resize_file(dir / "4.run", kMaxRunFileBytes + 1);
  const std::map<std::string, std::string> cases = {
      {"1.run", "not a regular file"},
      {"2.run", "not a regular file"},
      {"3.run", "not a regular file"},
      {"4.run", "file is larger than " + std::to_string(kMaxRunFileBytes) + " bytes"},
  };
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    const auto path = dir / name;
    // The alarm and the memory limit set in the child do not affect the test program, and a killed
    // child does not take it down. The path is built before the fork, so the child has its own
    // copy.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(5);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
      // 1 << 31 is 2 GiB of address space for the whole process, enough for a refusal but a bound
      // for a read that would follow /dev/zero without end.
      rlimit rl{rlim_t{1} << 31, rlim_t{1} << 31};
      ::setrlimit(RLIMIT_AS, &rl);
#endif
      Result<RunFile> r = read_run_file(path);
      // The child reports through its exit code, 0 when the full message matches. _Exit skips exit
      // handlers and buffered output inherited from the parent, which would otherwise run or
      // appear a second time.
      std::_Exit(!r.ok() && r.error() == "Failed to read " + path.string() + ": " + reason ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by the alarm was stopped by a signal, so WIFEXITED is false and the case fails
    // even though no exit code exists. The raw status printed here tells the two kinds of failure
    // apart.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  std::filesystem::remove_all(dir);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// In a child process: limits the address space to a little above what is in use, then reads.
bool fails_for_memory(const std::filesystem::path& path) {
  // The first number in statm is the total size of the process in pages, the same quantity that
  // RLIMIT_AS restricts.
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  // Adds 96 MiB to the current size. With 10,000 pages of 4096 bytes that is 40,960,000 +
  // 100,663,296 = 141,623,296 bytes. A fixed limit could lie below what the process already uses
  // and would then make even small allocations fail.
  rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (96u << 20);
  rlimit rl{limit, limit};
  ::setrlimit(RLIMIT_AS, &rl);
  Result<RunFile> r = read_run_file(path);
  // The message is the "Failed to read" form without a position, although memory may run out while
  // records are being built.
  return !r.ok() && r.error() == "Failed to read " + path.string() + ": out of memory";
}
#endif

// A file whose records do not fit in the memory allowed fails that file, not the process.
TEST(RunFileRead, RunningOutOfMemoryFailsTheFile) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' allocators do not throw std::bad_alloc";
#else
  auto path = std::filesystem::temp_directory_path() / ("varn-oom-" + std::to_string(::getpid()) + ".run");
  {
    std::ofstream out(path, std::ios::binary);
    out << "{\"modifiers\":[0";
    // The result depends on text and values together exceeding the 96 MiB allowance, which is
    // about 25 bytes per element at this count. With far fewer elements the read could succeed and
    // the test would fail.
    for (int i = 0; i < 4'000'000; ++i) out << ",0";  // 8 MB of text, far more as raw values
    out << "]}";
  }
  // The death test runs the statement in a child process, so the lowered limit ends with it. An
  // uncaught std::bad_alloc there would abort the child and fail the check for exit code 0.
  EXPECT_EXIT(std::_Exit(fails_for_memory(path) ? 0 : 1), ::testing::ExitedWithCode(0), "");
  std::filesystem::remove(path);
#endif
}

TEST(AppConfigRead, ObjectAndArrayForms) {
  // The array form may leave out the path because that field is optional, and null means the same
  // as leaving it out. An unknown key may occur twice, and an empty profile is a valid text, not a
  // missing one.
  const std::pair<std::string, AppConfig> reads[] = {
      {R"({"steam_id":"1","profile":"p","custom_history_path":"/h","extra":[1,2]})", {"1", "p", "/h"}},
      {R"({"profile":"p","steam_id":"1","custom_history_path":null})", {"1", "p", std::nullopt}},
      {R"({"steam_id":"1","profile":"p","extra":1,"extra":2})", {"1", "p", std::nullopt}},
      {R"(["1","p"])", {"1", "p", std::nullopt}},
      {R"(["1","p",null])", {"1", "p", std::nullopt}},
      {R"(["1","p","/h"])", {"1", "p", "/h"}},
      {R"({"steam_id":"a\"b\\c","profile":""})", {"a\"b\\c", "", std::nullopt}},
  };
  for (const auto& [text, config] : reads) {
    SCOPED_TRACE(text);
    Result<AppConfig> r = parse_app_config(text);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r, config);
  }
  // When both required fields are absent the first in field order is named, so {} reports
  // steam_id. A short array is counted instead: ["1"] gives "invalid length 1", at its closing
  // bracket. The count of 3 in that message includes the optional path, though two elements are
  // enough.
  const Case faults[] = {
      {R"(["1"])", "invalid length 1, expected struct AppConfig with 3 elements at line 1 column 5"},
      {R"([])", "invalid length 0, expected struct AppConfig with 3 elements at line 1 column 2"},
      {R"(["1","p","/h","x"])", "trailing characters at line 1 column 15"},
      {R"({"steam_id":"1"})", "missing field `profile` at line 1 column 16"},
      {R"({})", "missing field `steam_id` at line 1 column 2"},
      {R"({"steam_id":"1","steam_id":"2","profile":"p"})", "duplicate field `steam_id` at line 1 column 26"},
      {R"({"steam_id":5,"profile":"p"})", "invalid type: integer `5`, expected a string at line 1 column 13"},
      {R"({"steam_id":"1","profile":null})", "invalid type: null, expected a string at line 1 column 30"},
      {"null", "invalid type: null, expected struct AppConfig at line 1 column 4"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {R"({"steam_id":"1","profile":"p"} {})", "trailing characters at line 1 column 32"},
  };
  for (const Case& c : faults) {
    SCOPED_TRACE(c.text);
    Result<AppConfig> r = parse_app_config(c.text);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), c.error);
  }
}

// A record of two optional texts and a map of texts: the shapes of the small settings files.
struct Prefs {
  std::optional<std::string> first;
  std::optional<std::string> second;
  friend bool operator==(const Prefs&, const Prefs&) = default;
};

}  // namespace

// A template cannot be specialized inside the unnamed namespace, so that one is closed before this
// and opened again after it; Prefs remains visible here. The specialization must also come before
// the first parse_document<Prefs>, which would otherwise use the general template.
template <>
struct RecordTraits<Prefs> : OptionalFields {
  static constexpr std::string_view expected = "struct Prefs";
  // The order in this tuple is the order of the array form: ["a"] sets first, and [null,"b"] is
  // needed to set second alone.
  static constexpr auto fields = std::make_tuple(field("first", &Prefs::first), field("second", &Prefs::second));
};

namespace {

TEST(RecordReader, OptionalFieldsAndMapsOfTexts) {
  // The absent field stays unset and the unknown key is skipped. Any element beyond the two fields
  // is refused, as the case with a third one shows, at column 10 where the 3 stands.
  EXPECT_EQ(parse_document<Prefs>(R"({"second":"b","other":[1]})").value(), (Prefs{std::nullopt, "b"}));
  EXPECT_EQ(parse_document<Prefs>(R"(["a"])").value(), (Prefs{"a", std::nullopt}));
  EXPECT_EQ(parse_document<Prefs>(R"([null,"b"])").value(), (Prefs{std::nullopt, "b"}));
  EXPECT_EQ(parse_document<Prefs>(R"(["a","b",3])").error(), "trailing characters at line 1 column 10");
  EXPECT_EQ(parse_document<Prefs>(R"({"first":1})").error(), "invalid type: integer `1`, expected a string at line 1 column 10");

  using Texts = std::map<std::string, std::string>;
  // A map has no fixed fields, so a repeated key is not an error and the later value replaces the
  // earlier: "b" ends as "3".
  EXPECT_EQ(parse_document<Texts>(R"({"b":"1","a":"2","b":"3"})").value(), (Texts{{"a", "2"}, {"b", "3"}}));
  // Column 0 because the opening bracket is the first character and a container is reported just
  // before it.
  EXPECT_EQ(parse_document<Texts>(R"(["a"])").error(), "invalid type: sequence, expected a map at line 1 column 0");
  EXPECT_EQ(parse_document<Texts>(R"({"a":null})").error(), "invalid type: null, expected a string at line 1 column 9");
}

TEST(Probe, ReadPrintsOkOrTheErrorText) {
  auto dir = std::filesystem::temp_directory_path() / ("varn-probe-read-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Both files are written by temporaries that close at the end of their statement, so the
  // contents are on disk before the probe starts.
  std::ofstream(dir / "good.run") << R"({"win":true})";
  std::ofstream(dir / "bad.run") << "{} x";
  // Returns what the probe wrote to standard output and sets status to its exit code. Standard
  // error is not captured, so the comparison with bad.run's message also shows that the error text
  // goes to standard output.
  auto run = [&](const std::string& name, int& status) {
    std::string command = std::string(VARN_BIN_DIR) + "/varn-probe read " + (dir / name).string();
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
    // pclose waits for the process to end and gives its wait status, from which the exit code is
    // taken. The loop above has read to the end of the output first.
    status = WEXITSTATUS(::pclose(pipe));
    return out;
  };
  int status = -1;
  EXPECT_EQ(run("good.run", status), "ok\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(run("bad.run", status),
            "Failed to parse " + (dir / "bad.run").string() + ": trailing characters at line 1 column 4\n");
  EXPECT_EQ(status, 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace varn
