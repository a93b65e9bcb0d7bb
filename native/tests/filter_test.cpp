/*
 * Checks how a run filter is read from JSON and which run summaries it keeps. Text goes through
 * `read`, which returns the reader's error for the rejection cases, or through `filter`, which
 * expects success and returns the filter itself. The matching test applies each filter to the same
 * four runs, chosen so that every condition has a boundary or an odd value to meet. The reading
 * tests compare whole filters, so a field set by mistake fails as surely as one left out.
 */
#include <gtest/gtest.h>

#include "json/parse.hpp"
#include "library/filter.hpp"

namespace varn {
namespace {

// `win` is derived from `result` so that the two agree. Mode, last act and build are the same for
// every run, so a condition on them keeps all four runs or none.
RunSummary run(std::string character, std::int32_t ascension, std::uint64_t players, RunResult result,
               std::uint64_t timestamp = 100) {
  RunSummary s;
  s.timestamp = timestamp;
  s.character = std::move(character);
  s.ascension = ascension;
  s.player_count = players;
  s.result = result;
  s.win = result == RunResult::Win;
  s.game_mode = "standard";
  s.last_act = "ACT.HIVE";
  s.build_id = "0.9.2";
  return s;
}

// The text must be valid JSON: a syntax error fails the test here and is not one of the reader's
// own rejections.
Result<StatsFilter> read(std::string_view text) {
  auto value = json::parse_value(text);
  EXPECT_TRUE(value) << text;
  return read_stats_filter(&*value);
}

StatsFilter filter(std::string_view text) {
  auto f = read(text);
  EXPECT_TRUE(f) << text << ": " << (f ? "" : f.error());
  // After a rejection the failure is already recorded, and the default filter lets the test carry
  // on.
  return f ? *f : StatsFilter{};
}

TEST(StatsFilterMatches, ConditionTable) {
  const RunSummary solo_a5 = run("CHARACTER.SILENT", 5, 1, RunResult::Win);
  const RunSummary duo_a6 = run("CHARACTER.IRONCLAD", 6, 2, RunResult::Loss, 200);
  const RunSummary abandoned = run("CHARACTER.IRONCLAD", 4, 1, RunResult::Abandon, 300);
  // Has no character and no players, to show how empty and zero values are treated.
  const RunSummary nobody = run("", 0, 0, RunResult::Loss, 400);
  struct Case {
    const char* filter;
    std::vector<bool> keeps;  // solo_a5, duo_a6, abandoned, nobody
  };
  // Bounds are inclusive: ascension 5 to 5 keeps the run at 5, and dates 200 to 300 keep the runs
  // at both ends. A minimum of 6 with a maximum of 4 keeps nothing, as the two are not swapped.
  // Solo means exactly one player, so the run with zero is neither solo nor multi. An unknown
  // player word such as "Solo" is ignored, while an unknown character or build matches nothing. An
  // empty list sets no condition, but a list holding "" asks for the run without a character.
  const Case cases[] = {
      {"{}", {true, true, true, true}},
      {R"({"ascension_min":5,"ascension_max":5})", {true, false, false, false}},
      {R"({"ascension_min":6,"ascension_max":4})", {false, false, false, false}},
      {R"({"player_count":"solo"})", {true, false, true, false}},
      {R"({"player_count":"multi"})", {false, true, false, false}},
      {R"({"player_count":"Solo"})", {true, true, true, true}},
      {R"({"player_count":"MULTI"})", {true, true, true, true}},
      {R"({"player_count":""})", {true, true, true, true}},
      {R"({"results":["abandon"]})", {false, false, true, false}},
      {R"({"results":["win","loss"]})", {true, true, false, true}},
      {R"({"characters":[]})", {true, true, true, true}},
      {R"({"characters":[""]})", {false, false, false, true}},
      {R"({"characters":["CHARACTER.IRONCLAD"]})", {false, true, true, false}},
      {R"({"characters":["character.ironclad"]})", {false, false, false, false}},
      {R"({"date_from":200,"date_to":300})", {false, true, true, false}},
      {R"({"last_act":""})", {true, true, true, true}},
      {R"({"last_act":null})", {true, true, true, true}},
      {R"({"last_act":"ACT.GLORY"})", {false, false, false, false}},
      {R"({"game_mode":["daily"]})", {false, false, false, false}},
      {R"({"build_versions":["0.9.2"]})", {true, true, true, true}},
      {R"({"build_versions":[" 0.9.2"]})", {false, false, false, false}},
  };
  for (const Case& c : cases) {
    const StatsFilter f = filter(c.filter);
    // Must follow the order given for `keeps`: solo_a5, duo_a6, abandoned, nobody.
    const std::vector<bool> kept = {f.matches(solo_a5), f.matches(duo_a6), f.matches(abandoned), f.matches(nobody)};
    EXPECT_EQ(kept, c.keeps) << c.filter;
  }
  // A run both won and abandoned counts as a win.
  RunSummary both = run("CHARACTER.SILENT", 0, 1, RunResult::Win);
  EXPECT_FALSE(filter(R"({"results":["abandon"]})").matches(both));
}

TEST(StatsFilterRead, ObjectArrayAndEmptyForms) {
  // A null pointer stands for a filter that was not passed at all, and reads like JSON null.
  EXPECT_EQ(*read_stats_filter(nullptr), StatsFilter{});
  for (const char* empty : {"null", "{}", "[]", R"({"ascension_min":null})", R"({"unknown":[1,2]})"}) {
    EXPECT_EQ(filter(empty), StatsFilter{}) << empty;
  }
  // Sets all ten fields, with the numeric ones at the limits of i32 and u64, so that both forms
  // below must carry every value without loss.
  StatsFilter full;
  full.characters = {"A"};
  full.ascension_min = -2147483648;
  full.ascension_max = 2147483647;
  full.game_mode = {"standard"};
  full.player_count = "solo";
  full.results = {"win"};
  full.date_from = 0;
  full.date_to = 18446744073709551615ull;
  full.last_act = "ACT.X";
  full.build_versions = {"1.0"};
  // In the array form a value's position decides its field, so the order in which the reader takes
  // the fields is part of the format.
  EXPECT_EQ(filter(R"([["A"],-2147483648,2147483647,["standard"],"solo",["win"],0,18446744073709551615,"ACT.X",["1.0"]])"),
            full);
  // The same values with the keys in reverse, since order must not matter in the object form.
  EXPECT_EQ(filter(R"({"build_versions":["1.0"],"last_act":"ACT.X","date_to":18446744073709551615,"date_from":0,)"
                   R"("results":["win"],"player_count":"solo","game_mode":["standard"],"ascension_max":2147483647,)"
                   R"("ascension_min":-2147483648,"characters":["A"]})"),
            full);
  // A short array leaves the trailing fields absent.
  StatsFilter first_two;
  first_two.characters = {"A"};
  first_two.ascension_min = 3;
  EXPECT_EQ(filter(R"([["A"],3])"), first_two);
}

TEST(StatsFilterRead, Rejections) {
  struct Case {
    const char* text;
    const char* error;
  };
  // An integer that does not fit is an "invalid value": 2147483648 is one above the i32 maximum
  // and -2147483649 one below the minimum. A number with a fraction, or a string, is an "invalid
  // type". Null is refused for `characters`, although it is accepted for `ascension_min`. The
  // eleven-element array is one longer than the ten fields.
  const Case cases[] = {
      {"5", "invalid type: integer `5`, expected struct StatsFilter"},
      {"\"x\"", "invalid type: string \"x\", expected struct StatsFilter"},
      {"true", "invalid type: boolean `true`, expected struct StatsFilter"},
      {R"({"characters":null})", "invalid type: null, expected a sequence"},
      {R"({"characters":[1]})", "invalid type: integer `1`, expected a string"},
      {R"({"results":"win"})", "invalid type: string \"win\", expected a sequence"},
      {R"({"ascension_min":2147483648})", "invalid value: integer `2147483648`, expected i32"},
      {R"({"ascension_max":-2147483649})", "invalid value: integer `-2147483649`, expected i32"},
      {R"({"ascension_min":1.5})", "invalid type: floating point `1.5`, expected i32"},
      {R"({"date_from":-1})", "invalid value: integer `-1`, expected u64"},
      {R"({"date_to":"1"})", "invalid type: string \"1\", expected u64"},
      {R"({"player_count":1})", "invalid type: integer `1`, expected a string"},
      {R"([[],null,null,[],null,[],null,null,null,[],null])", "invalid length 11, expected fewer elements in array"},
      // Field errors come before the length check; keys are checked in byte order.
      {R"([5,null,null,[],null,[],null,null,null,[],null])", "invalid type: integer `5`, expected a sequence"},
      {R"({"results":5,"characters":6})", "invalid type: integer `6`, expected a sequence"},
  };
  for (const Case& c : cases) {
    auto f = read(c.text);
    // Stops at the first text wrongly accepted, since there would be no error to compare.
    ASSERT_FALSE(f) << c.text;
    EXPECT_EQ(f.error(), c.error) << c.text;
  }
}

}  // namespace
}  // namespace varn
