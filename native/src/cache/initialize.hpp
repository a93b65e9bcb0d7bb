#pragma once
// Choosing the history folder: initialize, reset and the user's two ways of choosing.
// Each fills the run cache once a configuration is known; a failed fill never changes
// the answer.
#include <memory>
#include <string_view>

#include "cache/run_cache.hpp"
#include "core/events.hpp"
#include "core/result.hpp"
#include "records/summary.hpp"

namespace varn {

Result<InitStatus> initialize(RunCache& cache, const std::shared_ptr<EventSink>& app);
Result<InitStatus> reset_to_auto_detect(RunCache& cache, const std::shared_ptr<EventSink>& app);
Result<AppConfig> save_user_config(std::string_view steam_id, std::string_view profile, RunCache& cache,
                                   const std::shared_ptr<EventSink>& app);
Result<AppConfig> save_custom_path(std::string_view path, RunCache& cache, const std::shared_ptr<EventSink>& app);

}  // namespace varn
