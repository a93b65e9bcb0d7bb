#pragma once
// The statistics fold: every total and list of the StatsSummary for a set of selected runs.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "records/run_file.hpp"
#include "records/stats_summary.hpp"
#include "records/summary.hpp"
#include "stats/fold_input.hpp"

namespace varn {

// One selected run: its run id and the parsed run. Parsed runs never change after reading,
// so the cache hands them out shared and read-only instead of deep copies; the pointer is
// never null.
using SharedRun = std::pair<std::uint64_t, std::shared_ptr<const RunFile>>;

// `runs` and `summaries` describe the same runs element by element (the two lists of
// RunCache::runs_matching, newest first). Their order decides the unsorted lists and the
// order among ties of the sorted ones (the order entries were first met); ties in an
// encounter's type go to the smallest type text, whatever the order.
// `steam_id` is the configured Steam id text, possibly empty or not a number. Pure: reads
// only its arguments, never fails, and keeps views into the inputs only during the call.
StatsSummary compute_stats(std::span<const SharedRun> runs, std::span<const RunSummary> summaries,
                           std::string_view steam_id);

// The same with each run's fold input made beforehand: inputs[i] belongs to runs[i]. A
// missing input (null, or the list shorter), or one made for another Steam id, is made here.
using SharedFoldInput = std::shared_ptr<const RunFoldInput>;
using SharedSummary = std::shared_ptr<const RunSummary>;
StatsSummary compute_stats(std::span<const SharedRun> runs, std::span<const SharedFoldInput> inputs,
                           std::span<const SharedSummary> summaries, std::string_view steam_id);

}  // namespace varn
