#pragma once
// Every parsed run of the configured history folder with its summary, kept current by a
// folder watcher. Three locks (run data, configuration, watcher), never nested.
#include <chrono>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "cache/watcher.hpp"
#include "core/events.hpp"
#include "core/result.hpp"
#include "library/filter.hpp"
#include "records/run_file.hpp"
#include "records/summary.hpp"
#include "stats/compute_stats.hpp"

namespace varn {

// Parsed runs never change after reading, so the cache and its readers share them. The
// run id is the summary's timestamp.
// Run, statistics input and summary share one allocation.
struct CachedRun {
  std::shared_ptr<const RunFile> run;
  SharedFoldInput fold;  // made for the configured Steam id
  std::shared_ptr<const RunSummary> summary;
  std::filesystem::path file;  // the file name that provided the run: only its removal drops it
};

// The runs whose summary passes a filter; element i of every list is the same run. Shared,
// not copied: the statistics read thousands of them.
struct MatchingRuns {
  std::vector<SharedRun> runs;
  std::vector<SharedFoldInput> folds;
  std::vector<SharedSummary> summaries;
};

class RunCache {
 public:
  explicit RunCache(WatcherFactory make_watcher = make_inotify_watcher);
  ~RunCache();
  RunCache(const RunCache&) = delete;
  RunCache& operator=(const RunCache&) = delete;

  // Fills the cache from the configuration's history folder and restarts the watch; `app`
  // is kept by the watch to emit "runs-updated".
  Result<void> populate(const AppConfig& config, std::shared_ptr<EventSink> app);

  std::optional<AppConfig> current_config() const;
  std::vector<RunSummary> all_summaries() const;  // newest first
  std::shared_ptr<const RunFile> run_by_id(std::uint64_t id) const;
  MatchingRuns runs_matching(const StatsFilter& filter) const;  // newest first
  // Runs in which any player holds the relic (exact bytes), newest first.
  std::vector<RunSummary> summaries_with_relic(std::string_view relic_id) const;

  // The watch's callback: runs on the watcher's thread (reports that arrive while a fill
  // reads the folder are applied by the fill after it swapped in its runs).
  void handle_watch_event(const WatchReport& report, EventSink& app, const std::string& steam_id);

 private:
  // Newest first (run id descending). Ids are unique, so the order has no ties, and a watcher
  // update finds its place by binary search instead of sorting every run again.
  struct RunData {
    std::vector<CachedRun> runs;
    std::vector<CachedRun>::iterator find_place(std::uint64_t id);
    std::vector<CachedRun>::const_iterator find(std::uint64_t id) const;
  };
  // Frees dropped runs on a thread of its own: freeing thousands of parsed runs would
  // otherwise hold up the fill or update that replaced them.
  class Dropper {
   public:
    Dropper() = default;
    Dropper(const Dropper&) = delete;
    Dropper& operator=(const Dropper&) = delete;
    ~Dropper();
    void drop(std::vector<CachedRun> runs);

   private:
    std::mutex mutex_;
    std::thread thread_;
  };
  // The runs of the folder's run files read afresh; the skipped files with their errors, in
  // path order. Fails only when the folder cannot be listed.
  static Result<RunData> read_runs(const std::filesystem::path& dir, const std::string& steam_id,
                                   std::vector<std::pair<std::filesystem::path, std::string>>& skipped);
  void reconcile(const WatchReport& report, EventSink& app, const std::string& steam_id);
  Result<void> fill(const AppConfig& config, const std::shared_ptr<EventSink>& app);
  void stop_watch();

  WatcherFactory make_watcher_;
  Dropper dropper_;
  mutable std::shared_mutex data_lock_;
  RunData data_;
  mutable std::shared_mutex config_lock_;
  std::optional<AppConfig> config_;
  std::mutex watcher_lock_;
  std::unique_ptr<FolderWatcher> watcher_;
};

// "2s", "1.5s", "84.2311ms", "12µs", "950ns".
std::string format_duration(std::chrono::nanoseconds elapsed);

}  // namespace varn
