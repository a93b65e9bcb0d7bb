/*
 * Builds the run list page from the cached summaries. Filter options, first clears and the total
 * are gathered from the whole input before filter_runs_page consumes it, so narrowing the filter
 * changes only the runs shown.
 */
#include "library/runs_page.hpp"

#include <set>
#include <string>
#include <tuple>

#include "records/run_order.hpp"

namespace varn {

std::vector<RunSummary> filter_runs_page(std::vector<RunSummary> summaries, const StatsFilter& filter,
                                         const std::unordered_set<std::uint64_t>& first_clears) {
  std::size_t kept = 0;
  for (RunSummary& run : summaries) {
    if (!filter.matches(run)) continue;
    run.first_ascension_clear = first_clears.contains(run.timestamp);
    // Kept runs move forward over dropped ones; the check avoids moving a run onto itself, which
    // could lose its strings.
    if (&summaries[kept] != &run) summaries[kept] = std::move(run);
    ++kept;
  }
  summaries.resize(kept);
  return summaries;
}

RunsPage build_runs_page(std::vector<RunSummary> summaries, const StatsFilter& filter) {
  std::set<std::string> characters;
  std::set<std::int32_t> ascensions;
  std::set<std::string> acts;
  std::set<std::string> versions;
  for (const RunSummary& run : summaries) {
    if (!run.character.empty()) characters.insert(run.character);
    ascensions.insert(run.ascension);
    if (!run.last_act.empty()) acts.insert(run.last_act);
    if (!run.build_id.empty()) versions.insert(run.build_id);
  }

  // Oldest win of each (character, ascension, player count), whatever the filter keeps.
  std::set<std::tuple<std::string, std::int32_t, std::uint64_t>> seen;
  std::unordered_set<std::uint64_t> first_clears;
  // The input is newest first, so walking backwards meets the oldest win first, and emplace
  // reports true only for that first one of each combination.
  for (auto it = summaries.rbegin(); it != summaries.rend(); ++it) {
    if (it->win && seen.emplace(it->character, it->ascension, it->player_count).second) {
      first_clears.insert(it->timestamp);
    }
  }

  RunsPage page;
  // Must be read before the summaries are moved away on the next statement.
  page.total = summaries.size();
  page.runs = filter_runs_page(std::move(summaries), filter, first_clears);
  page.filter_options.characters.assign(characters.begin(), characters.end());
  page.filter_options.ascensions.assign(ascensions.begin(), ascensions.end());
  page.filter_options.acts.assign(acts.begin(), acts.end());
  page.filter_options.build_versions.assign(versions.begin(), versions.end());
  // The set yields text order, where "0.10" comes before "0.9", so the versions need their own
  // ordering.
  sort_versions_newest_first(page.filter_options.build_versions);
  return page;
}

}  // namespace varn
