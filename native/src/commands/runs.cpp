/*
 * Answers the run library's commands by joining the run cache, the configuration and the run
 * files, then turning the outcome into JSON text. Commands that change the configuration pass
 * straight on to functions of the same name in the outer namespace. Most queries first require a
 * configuration in the cache and then read cached data; get_run_detail falls back to the run's
 * file, and get_raw_run_data works from disk alone.
 */
#include "commands/runs.hpp"

#include "cache/initialize.hpp"
#include "core/files.hpp"
#include "core/read_file.hpp"
#include "json/parse.hpp"
#include "json/writer.hpp"
#include "library/config_file.hpp"
#include "library/history.hpp"
#include "library/runs_page.hpp"
#include "records/read_run_file.hpp"
#include "records/run_detail.hpp"
#include "records/serialize.hpp"
#include "stats/compute_stats.hpp"

namespace varn::arms {

namespace {

// Shared ending for calls that already return a Result: the error passes through unchanged and the
// value is serialised.
template <class T>
Result<std::string> answer(Result<T> result) {
  if (!result) return std::move(result).take_error();
  return to_json(*result);
}

// Turns the empty optional of an unconfigured cache into an error, so the queries don't answer an
// empty list when nothing has been set up.
Result<AppConfig> cached_config(const RunCache& cache) {
  auto config = cache.current_config();
  if (!config) return make_error(std::string(kNoConfiguration));
  return std::move(*config);
}

// The history folder's "{timestamp}.run", which must exist.
Result<std::filesystem::path> run_file_path(const AppConfig& config, std::uint64_t timestamp) {
  auto dir = resolve_history_dir(config);
  if (!dir) return std::move(dir).take_error();
  // A timestamp of 1700000000 looks for "1700000000.run". Being built from a number, the name
  // cannot contain a path separator.
  const std::string name = std::to_string(timestamp) + ".run";
  std::filesystem::path path = *dir / name;
  if (!path_exists(path)) return make_error("Run file not found: " + name);
  return path;
}

}  // namespace

Result<std::string> initialize(RunCache& cache, const std::shared_ptr<EventSink>& app) {
  // The `varn::` is needed: unqualified, the name would find this namespace's own function first.
  return answer(varn::initialize(cache, app));
}

Result<std::string> reset_to_auto_detect(RunCache& cache, const std::shared_ptr<EventSink>& app) {
  return answer(varn::reset_to_auto_detect(cache, app));
}

Result<std::string> save_user_config(std::string_view steam_id, std::string_view profile, RunCache& cache,
                                     const std::shared_ptr<EventSink>& app) {
  return answer(varn::save_user_config(steam_id, profile, cache, app));
}

Result<std::string> save_custom_path(std::string_view path, RunCache& cache, const std::shared_ptr<EventSink>& app) {
  return answer(varn::save_custom_path(path, cache, app));
}

Result<std::string> get_profiles(std::string_view steam_id) { return answer(list_profiles(steam_id)); }

Result<std::string> get_all_runs(const RunCache& cache) {
  // The configuration is only tested here, not used; its scope ends with the if.
  if (auto config = cached_config(cache); !config) return std::move(config).take_error();
  return to_json(cache.all_summaries());
}

Result<std::string> get_runs_page(const StatsFilter& filter, const RunCache& cache) {
  if (auto config = cached_config(cache); !config) return std::move(config).take_error();
  return to_json(build_runs_page(cache.all_summaries(), filter));
}

Result<std::string> get_run_detail(std::uint64_t timestamp, const RunCache& cache) {
  auto config = cached_config(cache);
  if (!config) return std::move(config).take_error();
  // The cached run is preferred, and both ways end in the same build_run_detail call with the same
  // timestamp and steam_id.
  if (auto run = cache.run_by_id(timestamp)) return to_json(build_run_detail(*run, timestamp, config->steam_id));
  // Not cached: read it from the folder, leaving the cache as it is.
  auto path = run_file_path(*config, timestamp);
  if (!path) return std::move(path).take_error();
  auto run = read_run_file(*path);
  if (!run) return std::move(run).take_error();
  return to_json(build_run_detail(*run, timestamp, config->steam_id));
}

Result<std::string> get_raw_run_data(std::uint64_t timestamp) {
  // Loads the stored configuration instead of asking the cache, so this works without the cache
  // having one.
  auto config = load_stored_config();
  if (!config) return std::move(config).take_error();
  auto path = run_file_path(*config, timestamp);
  if (!path) return std::move(path).take_error();
  const std::string shown = path_text(*path);
  auto text = read_regular_utf8_file(*path, kMaxRunFileBytes);
  if (!text) return make_error("Failed to read " + shown + ": " + text.error());
  // Parsed and written out again, so the answer is known to be JSON; its layout may differ from
  // the file's.
  auto document = json::parse_value(*text);
  if (!document) return make_error("Failed to parse " + shown + ": " + document.error());
  return json::write_value(*document);
}

Result<std::string> get_stats_summary(const StatsFilter& filter, const RunCache& cache) {
  auto config = cached_config(cache);
  if (!config) return std::move(config).take_error();
  // One query yields the runs, folds and summaries together, so all three belong to the same
  // filter.
  const MatchingRuns matching = cache.runs_matching(filter);
  return to_json(compute_stats(matching.runs, matching.folds, matching.summaries, config->steam_id));
}

Result<std::string> get_runs_for_relic(std::string_view relic_id, const RunCache& cache) {
  if (auto config = cached_config(cache); !config) return std::move(config).take_error();
  return to_json(cache.summaries_with_relic(relic_id));
}

Result<std::string> get_run_directory_info() { return answer(run_directory_info()); }

Result<std::string> is_portable() { return std::string(varn::is_portable() ? "true" : "false"); }

Result<std::string> get_app_environment() {
  // The inner quotes make this a JSON string, whereas is_portable answers a bare JSON boolean.
  return std::string(varn::is_portable() ? "\"portable\"" : "\"installed\"");
}

}  // namespace varn::arms
