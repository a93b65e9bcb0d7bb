#pragma once
// The run history list: filtered runs with first-clear marks, the total and the filter
// options, the latter two always over every cached run.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "library/filter.hpp"
#include "records/summary.hpp"

namespace varn {

// Keeps, in order, the summaries that pass the filter and marks the first clears; the
// input's storage is reused.
std::vector<RunSummary> filter_runs_page(std::vector<RunSummary> summaries, const StatsFilter& filter,
                                         const std::unordered_set<std::uint64_t>& first_clears);

// `summaries`: every cached run, newest first.
RunsPage build_runs_page(std::vector<RunSummary> summaries, const StatsFilter& filter);

}  // namespace varn
