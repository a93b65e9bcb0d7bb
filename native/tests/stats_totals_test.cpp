/*
 * Checks the whole-history figures of compute_stats: totals, rates, groups by character and
 * ascension, win streaks, calendar periods and run durations. Summaries made by hand feed all of
 * these but the durations, which come from run files through stats_of_runs. Grouped rows are
 * compared as whole lists, so their order is checked along with their numbers.
 */
#include <gtest/gtest.h>

#include "stats/calendar.hpp"
#include "stats_fixture.hpp"

namespace varn {
namespace {

using namespace test;

TEST(StatsTotals, NoRunsGiveAnEmptySummary) {
  EXPECT_EQ(compute_stats({}, {}, "123"), StatsSummary{});
}

// The abandoned run counts in the divisor of the winrate, so one win makes a third. The list by
// character and ascension sorts by character text, then level, which puts the empty character
// first.
TEST(StatsTotals, CountsRatesAndGroups) {
  std::vector<RunSummary> runs{
      summary(1, "CHARACTER.IRONCLAD", W, -3), summary(2, "CHARACTER.IRONCLAD", L, -1),
      summary(3, "", A, -1),
  };
  runs[0].run_time = 1;
  runs[1].run_time = 2;
  const auto s = compute_stats({}, runs, "");
  EXPECT_EQ(s.total_runs, 3u);
  EXPECT_EQ(s.total_wins, 1u);
  EXPECT_EQ(s.total_losses, 1u);
  EXPECT_EQ(s.total_abandons, 1u);
  EXPECT_EQ(s.winrate, 1.0 / 3.0 * 100.0);  // 33.33333333333333, not 100 / 3
  EXPECT_EQ(s.avg_run_time_ms, 1u);
  EXPECT_EQ(s.max_ascension, 0);  // all ascensions negative
  EXPECT_EQ(s.most_played_character, "CHARACTER.IRONCLAD");

  // Runs without players form their own group under the empty text.
  EXPECT_EQ(s.by_character, (std::vector<CharacterStat>{{"CHARACTER.IRONCLAD", 2, 1, 1, 0, 50.0}, {"", 1, 0, 0, 1, 0.0}}));
  EXPECT_EQ(s.by_ascension, (std::vector<AscensionStat>{{-3, 1, 1, 100.0}, {-1, 2, 0, 0.0}}));
  EXPECT_EQ(s.by_character_ascension,
            (std::vector<CharacterAscensionStat>{
                {"", -1, 1, 0, 0.0}, {"CHARACTER.IRONCLAD", -3, 1, 1, 100.0}, {"CHARACTER.IRONCLAD", -1, 1, 0, 0.0}}));
}

// With equal totals neither name is promised, so a caller must not rely on one.
TEST(StatsTotals, MostPlayedTakesEitherOfEqualTotals) {
  const auto s = compute_stats({}, std::vector{summary(1, "A", W), summary(2, "B", L)}, "");
  EXPECT_TRUE(s.most_played_character == "A" || s.most_played_character == "B");
  EXPECT_EQ(s.max_ascension, 0);
}

TEST(StatsTotals, StreaksCountNewestFirst) {
  struct Case {
    std::vector<RunResult> newest_first;
    std::uint32_t current, best;
  };
  const Case cases[] = {
      {{W, W, L, W, W, W, A}, 2, 3},
      {{A, W, W}, 0, 2},  // an abandon breaks a streak like a loss
      {{W}, 1, 1},
      {{W, W, W}, 3, 3},
      {{L}, 0, 0},
      {{}, 0, 0},
  };
  for (const auto& c : cases) {
    // Input in oldest-first order with ids that put the first case element newest.
    std::vector<RunSummary> runs;
    // Element 0 gets timestamp 100 and later ones less, but the list is filled from the far end.
    // Taking the list order itself as newest first would meet the abandoned run first in the first
    // case and give a current streak of 0, not 2.
    for (std::size_t i = c.newest_first.size(); i-- > 0;) runs.push_back(summary(100 - i, "C", c.newest_first[i]));
    const auto s = compute_stats({}, runs, "");
    EXPECT_EQ(s.current_win_streak, c.current) << ::testing::PrintToString(c.newest_first);
    EXPECT_EQ(s.best_win_streak, c.best) << ::testing::PrintToString(c.newest_first);
  }
}

// Weeks follow ISO 8601, where a week belongs to the year of its Thursday, so 1969-12-31 joins the
// three runs of January 1970 in 1970-W01. The last run counts in total_runs, which is 8, but the
// days add up to 7.
TEST(StatsTotals, PeriodsByDayWeekAndMonth) {
  const auto day = [](std::int64_t y, unsigned m, unsigned d) {
    return static_cast<std::uint64_t>(days_from_civil(y, m, d) * 86400);
  };
  const std::vector<RunSummary> runs{
      summary(0, "C", W),                           // 1970-01-01
      summary(86399, "C", L),                       // its last second
      summary(86400, "C", A),                       // 1970-01-02
      summary(day(2024, 12, 30), "C", W),           // 2025-W01 of December 2024
      summary(day(2024, 12, 31) + 5, "C", L),
      summary(day(2025, 1, 1), "C", W),
      summary(18446744073709551615ULL, "C", W),     // -1 s: 1969-12-31
      summary(9223372036854775807ULL, "C", W),      // beyond the calendar: no period
  };
  const auto s = compute_stats({}, runs, "");
  EXPECT_EQ(s.total_runs, 8u);
  EXPECT_EQ(s.by_day, (std::vector<PeriodStat>{{"1969-12-31", 1, 1, 0, 0},
                                               {"1970-01-01", 2, 1, 1, 0},
                                               {"1970-01-02", 1, 0, 0, 1},
                                               {"2024-12-30", 1, 1, 0, 0},
                                               {"2024-12-31", 1, 0, 1, 0},
                                               {"2025-01-01", 1, 1, 0, 0}}));
  EXPECT_EQ(s.by_week, (std::vector<PeriodStat>{{"1970-W01", 4, 2, 1, 1}, {"2025-W01", 3, 2, 1, 0}}));
  EXPECT_EQ(s.by_month, (std::vector<PeriodStat>{{"1969-12", 1, 1, 0, 0},
                                                 {"1970-01", 3, 1, 1, 1},
                                                 {"2024-12", 2, 1, 1, 0},
                                                 {"2025-01", 1, 1, 0, 0}}));
}

// 5000 before 7 shows that the list is not sorted by length.
TEST(StatsTotals, RunDurationsOnePerRunInListOrder) {
  auto a = test::run(A);
  a.run_time = 5000;
  auto w = test::run(W);
  w.run_time = 7;
  const auto s = test::stats_of_runs({a, w});
  EXPECT_EQ(s.run_durations, (std::vector<RunDurationPoint>{{5000, A}, {7, W}}));
}

}  // namespace
}  // namespace varn
