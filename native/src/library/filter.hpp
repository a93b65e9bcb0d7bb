#pragma once
// The run filter sent with get_runs_page and get_stats_summary.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/result.hpp"
#include "json/fields.hpp"
#include "json/value.hpp"
#include "records/summary.hpp"

namespace varn {

struct StatsFilter {
  std::vector<std::string> characters;
  std::optional<std::int32_t> ascension_min;
  std::optional<std::int32_t> ascension_max;
  std::vector<std::string> game_mode;
  std::optional<std::string> player_count;
  std::vector<std::string> results;
  std::optional<std::uint64_t> date_from;
  std::optional<std::uint64_t> date_to;
  std::optional<std::string> last_act;
  std::vector<std::string> build_versions;

  bool matches(const RunSummary& run) const;
  friend bool operator==(const StatsFilter&, const StatsFilter&) = default;
};

template <>
struct RecordTraits<StatsFilter> : OptionalFields {
  static constexpr std::string_view expected = "struct StatsFilter";
  static constexpr auto fields = std::make_tuple(
      field("characters", &StatsFilter::characters), field("ascension_min", &StatsFilter::ascension_min),
      field("ascension_max", &StatsFilter::ascension_max), field("game_mode", &StatsFilter::game_mode),
      field("player_count", &StatsFilter::player_count), field("results", &StatsFilter::results),
      field("date_from", &StatsFilter::date_from), field("date_to", &StatsFilter::date_to),
      field("last_act", &StatsFilter::last_act), field("build_versions", &StatsFilter::build_versions));
};

// Reads the "filter" argument; absent (nullptr) or JSON null is the empty filter.
// Errors carry the reader's message without a position suffix.
Result<StatsFilter> read_stats_filter(const json::Value* value);

}  // namespace varn
