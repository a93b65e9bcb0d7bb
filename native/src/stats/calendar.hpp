#pragma once
// UTC calendar for the period statistics: proleptic Gregorian dates from day numbers
// (days since 1970-01-01) and ISO 8601 weeks. Supported years: -262143 to 262142.
#include <cstdint>
#include <optional>
#include <string>

namespace varn {

inline constexpr std::int64_t kMinCalendarYear = -262143;
inline constexpr std::int64_t kMaxCalendarYear = 262142;

struct CivilDate {
  std::int64_t year = 1970;
  unsigned month = 1;  // 1-12
  unsigned day = 1;    // 1-31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

struct IsoWeek {
  std::int64_t year = 1970;  // week-based year
  unsigned week = 1;         // 1-53
  friend bool operator==(const IsoWeek&, const IsoWeek&) = default;
};

// Days since 1970-01-01 of a date, and back. civil_from_days gives no date outside the
// supported years.
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day);
std::optional<CivilDate> civil_from_days(std::int64_t days);

// The ISO week of the date with that day number (a valid date assumed).
IsoWeek iso_week_from_days(std::int64_t days);

// Day number of a run id read as signed seconds since the epoch (ids of 2^63 and more are
// negative counts), floored.
std::int64_t day_of_timestamp(std::uint64_t timestamp);

// The three period texts of a run id: "YYYY-MM-DD", "YYYY-Www", "YYYY-MM". Numbers are
// zero-padded to their width, wider ones written whole, a negative year's sign inside the width.
struct PeriodTexts {
  std::string day;
  std::string week;
  std::string month;
  friend bool operator==(const PeriodTexts&, const PeriodTexts&) = default;
};
std::optional<PeriodTexts> period_texts(std::uint64_t timestamp);
// The same for a day number; no texts outside the supported years.
std::optional<PeriodTexts> period_texts_of_day(std::int64_t days);

}  // namespace varn
