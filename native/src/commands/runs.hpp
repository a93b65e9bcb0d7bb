/*
 * Separates the commands by what they need: a mutable RunCache and an event sink for those that
 * set the configuration, a const RunCache for queries, and neither for those that work without the
 * cache.
 */
#pragma once
// The run library's commands: each answers the command's JSON text or its error text.
// The dispatcher decodes the arguments and calls these.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cache/run_cache.hpp"
#include "core/events.hpp"
#include "core/result.hpp"
#include "library/filter.hpp"

namespace varn::arms {

// The sink is shared, not borrowed, so an implementation can keep it beyond the call.
Result<std::string> initialize(RunCache& cache, const std::shared_ptr<EventSink>& app);
Result<std::string> reset_to_auto_detect(RunCache& cache, const std::shared_ptr<EventSink>& app);
Result<std::string> save_user_config(std::string_view steam_id, std::string_view profile, RunCache& cache,
                                     const std::shared_ptr<EventSink>& app);
Result<std::string> save_custom_path(std::string_view path, RunCache& cache, const std::shared_ptr<EventSink>& app);
Result<std::string> get_profiles(std::string_view steam_id);
Result<std::string> get_all_runs(const RunCache& cache);
Result<std::string> get_runs_page(const StatsFilter& filter, const RunCache& cache);
// Also answers for a run absent from the cache if its file exists; such a run is not added to the
// cache.
Result<std::string> get_run_detail(std::uint64_t timestamp, const RunCache& cache);
// Needs a stored configuration to locate the history folder.
Result<std::string> get_raw_run_data(std::uint64_t timestamp);
Result<std::string> get_stats_summary(const StatsFilter& filter, const RunCache& cache);
Result<std::string> get_runs_for_relic(std::string_view relic_id, const RunCache& cache);
Result<std::string> get_run_directory_info();
Result<std::string> is_portable();
Result<std::string> get_app_environment();

}  // namespace varn::arms
