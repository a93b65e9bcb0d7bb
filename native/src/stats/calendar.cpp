/*
 * Turns day numbers and timestamps into dates, ISO weeks and the texts that name a day, week and
 * month. A timestamp is first floored to a day number, which gives a date and, through the
 * Thursday of its week, the ISO week. The range is checked in civil_from_days, and
 * period_texts_of_day calls it before the unchecked week arithmetic.
 */
#include "stats/calendar.hpp"

#include <cstdio>

namespace varn {

// Howard Hinnant's civil-date algorithms, in 64-bit integers.
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
  // Years start in March here, so a leap day falls at the year's end and month lengths follow one
  // formula. For 1970-01-01, y is 1969, era 4, yoe 369, mp 10, doy 306 and doe 135080; 4 * 146097
  // + 135080 - 719468 is 0.
  const std::int64_t y = month <= 2 ? year - 1 : year;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<std::int64_t>(y - era * 400);                        // [0, 399]
  const std::int64_t mp = month > 2 ? month - 3 : month + 9;                        // [0, 11]
  const std::int64_t doy = (153 * mp + 2) / 5 + static_cast<std::int64_t>(day) - 1;  // [0, 365]
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;                   // [0, 146096]
  return era * 146097 + doe - 719468;
}

namespace {

// No range check: callers bound the day number first.
CivilDate civil_unchecked(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;                                       // [0, 146096]
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
  const std::int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
  const auto day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
  const auto month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted with the year before, so they get it back.
  return CivilDate{yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// 1 = Monday ... 7 = Sunday; day 0 (1970-01-01) was a Thursday.
std::int64_t iso_weekday(std::int64_t days) { return ((days % 7) + 7 + 3) % 7 + 1; }

}  // namespace

std::optional<CivilDate> civil_from_days(std::int64_t days) {
  // Far beyond the supported years: refuse before the arithmetic could overflow.
  constexpr std::int64_t kLimit = 400LL * 366 * 1000;
  if (days > kLimit || days < -kLimit) return std::nullopt;
  const CivilDate date = civil_unchecked(days);
  if (date.year < kMinCalendarYear || date.year > kMaxCalendarYear) return std::nullopt;
  return date;
}

IsoWeek iso_week_from_days(std::int64_t days) {
  // The week belongs to the year of its Thursday.
  const std::int64_t thursday = days + 4 - iso_weekday(days);
  const std::int64_t year = civil_unchecked(thursday).year;
  const std::int64_t ordinal = thursday - days_from_civil(year, 1, 1);  // from 0
  return IsoWeek{year, static_cast<unsigned>(ordinal / 7 + 1)};
}

std::int64_t day_of_timestamp(std::uint64_t timestamp) {
  const auto seconds = static_cast<std::int64_t>(timestamp);  // two's complement reading
  std::int64_t day = seconds / 86400;
  // Division rounds toward zero: second -1 would land on day 0, but belongs to day -1.
  if (seconds % 86400 < 0) --day;
  return day;
}

std::optional<PeriodTexts> period_texts(std::uint64_t timestamp) {
  return period_texts_of_day(day_of_timestamp(timestamp));
}

std::optional<PeriodTexts> period_texts_of_day(std::int64_t days) {
  const auto date = civil_from_days(days);
  if (!date) return std::nullopt;
  const IsoWeek week = iso_week_from_days(days);
  char buf[48];
  PeriodTexts texts;
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(date->year), date->month, date->day);
  texts.day = buf;
  std::snprintf(buf, sizeof buf, "%04lld-W%02u", static_cast<long long>(week.year), week.week);
  texts.week = buf;
  std::snprintf(buf, sizeof buf, "%04lld-%02u", static_cast<long long>(date->year), date->month);
  texts.month = buf;
  return texts;
}

}  // namespace varn
