/*
 * Decides whether a run passes the user's filter and reads that filter from JSON. The criteria are
 * joined by "and", while a list accepts a run that equals one of its entries; an empty list or
 * unset optional restricts nothing.
 */
#include "library/filter.hpp"

#include <algorithm>
#include <string_view>

#include "json/bind.hpp"
#include "records/run_summary.hpp"

namespace varn {

namespace {

bool contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

bool StatsFilter::matches(const RunSummary& run) const {
  if (!characters.empty() && !contains(characters, run.character)) return false;
  if (ascension_min && run.ascension < *ascension_min) return false;
  if (ascension_max && run.ascension > *ascension_max) return false;
  if (!game_mode.empty() && !contains(game_mode, run.game_mode)) return false;
  if (player_count) {
    // Text other than "solo" and "multi" leaves the player count unrestricted.
    if (*player_count == "solo" && run.player_count != 1) return false;
    if (*player_count == "multi" && run.player_count < 2) return false;
  }
  if (!results.empty() && !contains(results, run_result_text(run.result))) return false;
  // Both date bounds are inclusive, like the ascension bounds above.
  if (date_from && run.timestamp < *date_from) return false;
  if (date_to && run.timestamp > *date_to) return false;
  if (last_act && !last_act->empty() && run.last_act != *last_act) return false;
  if (!build_versions.empty() && !contains(build_versions, run.build_id)) return false;
  return true;
}

Result<StatsFilter> read_stats_filter(const json::Value* value) { return bind_record<StatsFilter>(value); }

}  // namespace varn
