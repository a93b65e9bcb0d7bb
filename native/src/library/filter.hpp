#pragma once
// The run filter sent with get_runs_page and get_stats_summary.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"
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

// Reads the "filter" argument; absent (nullptr) or JSON null is the empty filter.
// Errors carry the reader's message without a position suffix.
Result<StatsFilter> read_stats_filter(const json::Value* value);

}  // namespace varn
