/*
 * Checks the conversion of run ids, read as signed seconds since 1970, into day, week and month
 * texts. Expected ids are built from civil dates with days_from_civil, whose own correctness is
 * covered by the fixed ids in the table and by the round trip with civil_from_days.
 */
#include "stats/calendar.hpp"

#include <gtest/gtest.h>

namespace varn {
namespace {

// A date before 1970 gives a negative count that wraps into the upper half of the unsigned range:
// 1969-12-29 is day -3, so its id is 2^64 - 259200.
std::uint64_t at(std::int64_t year, unsigned month, unsigned day, std::int64_t second_of_day = 0) {
  return static_cast<std::uint64_t>(days_from_civil(year, month, day) * 86400 + second_of_day);
}

// A week belongs to the year that holds its Thursday. 2024-12-30 is a Monday whose Thursday is
// 2025-01-02, hence 2025-W01 although the month is still 2024-12. Years are padded to four
// characters with the sign included, so -5 becomes -005.
TEST(Calendar, PeriodTextsOfRunIds) {
  struct Case {
    std::uint64_t id;
    const char* day;
    const char* week;
    const char* month;
  };
  const Case cases[] = {
      {0, "1970-01-01", "1970-W01", "1970-01"},
      {86399, "1970-01-01", "1970-W01", "1970-01"},
      {86400, "1970-01-02", "1970-W01", "1970-01"},
      {at(2024, 12, 30), "2024-12-30", "2025-W01", "2024-12"},
      {at(2024, 12, 29), "2024-12-29", "2024-W52", "2024-12"},
      {at(2021, 1, 1), "2021-01-01", "2020-W53", "2021-01"},
      {at(2021, 1, 4), "2021-01-04", "2021-W01", "2021-01"},
      {at(2020, 2, 29, 43200), "2020-02-29", "2020-W09", "2020-02"},
      {at(2000, 2, 29), "2000-02-29", "2000-W09", "2000-02"},
      {at(2026, 12, 31), "2026-12-31", "2026-W53", "2026-12"},
      // Ids of 2^63 and more are negative second counts: the floor reaches the day before.
      {18446744073709551615ULL, "1969-12-31", "1970-W01", "1969-12"},
      {at(1969, 12, 29), "1969-12-29", "1970-W01", "1969-12"},
      {at(1969, 12, 28), "1969-12-28", "1969-W52", "1969-12"},
      {at(12, 3, 4), "0012-03-04", "0012-W09", "0012-03"},
      {at(0, 1, 1), "0000-01-01", "-001-W52", "0000-01"},
      {at(-5, 6, 7), "-005-06-07", "-005-W23", "-005-06"},
      {at(10000, 1, 1), "10000-01-01", "9999-W52", "10000-01"},
      {at(262142, 12, 31), "262142-12-31", "262143-W01", "262142-12"},
      {at(-262143, 1, 1), "-262143-01-01", "-262143-W01", "-262143-01"},
  };
  for (const auto& c : cases) {
    const auto texts = period_texts(c.id);
    ASSERT_TRUE(texts) << c.day;
    EXPECT_EQ(texts->day, c.day);
    EXPECT_EQ(texts->week, c.week) << c.day;
    EXPECT_EQ(texts->month, c.month) << c.day;
  }
}

// The ids lie just outside the first and last supported year, one second before it at the lower
// end, and at both extremes of a signed 64-bit count.
TEST(Calendar, OutsideTheSupportedYearsGivesNoPeriod) {
  for (const std::uint64_t id : std::initializer_list<std::uint64_t>{at(262143, 1, 1), at(-262144, 12, 31, 86399), 9223372036854775807ULL,
                                 9223372036854775808ULL}) {
    EXPECT_FALSE(period_texts(id)) << id;
  }
}

TEST(Calendar, DaysRoundTrip) {
  for (std::int64_t days = -800000; days <= 800000; days += 997) {
    const auto date = civil_from_days(days);
    ASSERT_TRUE(date);
    EXPECT_EQ(days_from_civil(date->year, date->month, date->day), days);
  }
  EXPECT_EQ(day_of_timestamp(static_cast<std::uint64_t>(-1)), -1);
  EXPECT_EQ(day_of_timestamp(static_cast<std::uint64_t>(-86400)), -1);
  // Division has to round down: -86401 seconds is day -2, where truncation would give -1.
  EXPECT_EQ(day_of_timestamp(static_cast<std::uint64_t>(-86401)), -2);
}

}  // namespace
}  // namespace varn
