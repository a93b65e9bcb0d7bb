#include "cache/run_cache.hpp"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "core/files.hpp"
#include "core/read_file.hpp"
#include "core/log.hpp"
#include "library/history.hpp"
#include "records/local_player.hpp"
#include "records/read_run_file.hpp"
#include "records/run_summary.hpp"

namespace varn {

namespace fs = std::filesystem;

namespace {

struct NullSink final : EventSink {
  Result<void> emit(std::string_view, std::string_view) override { return {}; }
};

void emit_runs_updated(EventSink& app) {
  [[maybe_unused]] auto ignored = app.emit("runs-updated", "null");
}

// The run with its summary and its statistics input, the latter two made here so that
// queries find them ready. All three share one allocation: the input refers into the run.
CachedRun make_cached_run(RunFile&& parsed, std::uint64_t id, const std::string& steam_id, const fs::path& path) {
  struct Parsed {
    RunFile run;
    RunFoldInput fold;
    RunSummary summary;
  };
  auto all = std::make_shared<Parsed>();
  all->run = std::move(parsed);  // the reader sizes every list exactly: nothing to compact
  all->fold = make_fold_input(all->run, parse_steam_id(steam_id));
  all->summary = build_run_summary(all->run, id, steam_id);
  return CachedRun{std::shared_ptr<const RunFile>(all, &all->run), SharedFoldInput(all, &all->fold),
                   SharedSummary(all, &all->summary), path.filename()};
}

// The run files of a folder, read and summarised on a few threads while the folder is
// still being listed: a helper joins for every 16 names listed, up to one per core, and
// the listing thread reads too once it is done.
class HistoryReader {
 public:
  struct Slot {
    std::string name;
    std::optional<Result<CachedRun>> run;  // none: the name gives no run id
  };

  HistoryReader(const fs::path& dir, const std::string& steam_id) : steam_id_(steam_id), base_(dir.native()) {
    // dir / name, spelled out: a separator unless the folder's text ends with one.
    if (!base_.empty() && base_.back() != '/') base_ += '/';
    helpers_.reserve(max_helpers_);
  }
  HistoryReader(const HistoryReader&) = delete;
  HistoryReader& operator=(const HistoryReader&) = delete;
  ~HistoryReader() { finish(); }

  // Queues a listed name; helpers start as the names come.
  void add(std::string_view name) {
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      slots_.push_back(Slot{std::string(name), std::nullopt});
      wake = waiting_ > 0;
    }
    if (wake) ready_.notify_one();
    const std::size_t wanted = std::min<std::size_t>(slots_.size() / 16, max_helpers_);
    while (helpers_.size() < wanted) {
      try {
        helpers_.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        max_helpers_ = helpers_.size();  // fewer helpers only means a slower fill
      }
    }
  }

  // Reads what is left on this thread too; the slots are complete when it returns.
  std::deque<Slot>& finish() {
    {
      std::lock_guard lock(mutex_);
      listed_ = true;
    }
    ready_.notify_all();
    work();
    for (auto& helper : helpers_) helper.join();
    helpers_.clear();
    return slots_;
  }

  fs::path path_of(const Slot& slot) const { return fs::path(base_ + slot.name); }

 private:
  // Up to kBatch slots at a time, waiting for the listing; none at the end.
  static constexpr std::size_t kBatch = 8;
  std::size_t take(std::array<Slot*, kBatch>& batch) {
    std::unique_lock lock(mutex_);
    if (next_ == slots_.size() && !listed_) {
      ++waiting_;
      ready_.wait(lock, [this] { return next_ < slots_.size() || listed_; });
      --waiting_;
    }
    std::size_t n = 0;
    while (n < kBatch && next_ < slots_.size()) batch[n++] = &slots_[next_++];
    return n;
  }

  void work() {
    std::array<Slot*, kBatch> batch;
    while (const std::size_t n = take(batch)) {
      for (std::size_t i = 0; i < n; ++i) read(*batch[i]);
    }
  }

  void read(Slot& slot) {
    try {
      const fs::path path = path_of(slot);
      // Names that give no id, or the id 0, are skipped without a line.
      const auto id = run_id_from_path(path);
      if (!id || *id == 0) return;
      auto run = read_run_file(path);
      if (!run) {
        slot.run.emplace(std::move(run).take_error());
        return;
      }
      slot.run.emplace(make_cached_run(std::move(*run), *id, steam_id_, path));
    } catch (const std::bad_alloc&) {
      // One run that does not fit fails alone; nothing may escape a reading thread.
      slot.run.emplace(make_error("Failed to read " + path_text(path_of(slot)) + ": out of memory"));
    }
  }

  const std::string& steam_id_;
  std::string base_;
  std::size_t max_helpers_ = std::max(std::thread::hardware_concurrency(), 1u) - 1;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Slot> slots_;  // a deque: a slot being read stays in place while names are added
  std::size_t next_ = 0;
  std::size_t waiting_ = 0;
  bool listed_ = false;
  std::vector<std::thread> helpers_;
};

// Holds a new watch's reports until the fill that started it has swapped in its runs, so
// a run written while the folder is read is neither lost nor applied to the old runs.
class WatchGate {
 public:
  template <class Apply>
  void deliver(const WatchReport& report, Apply apply) {
    std::lock_guard lock(mutex_);
    if (!open_) {
      pending_.push_back(report);
      return;
    }
    apply(report);
  }
  template <class Apply>
  void open(Apply apply) {
    std::lock_guard lock(mutex_);
    for (const WatchReport& report : pending_) apply(report);
    pending_.clear();
    open_ = true;
  }

 private:
  std::mutex mutex_;
  bool open_ = false;
  std::vector<WatchReport> pending_;
};

}  // namespace

std::string format_duration(std::chrono::nanoseconds elapsed) {
  const auto ns = static_cast<std::uint64_t>(std::max<std::int64_t>(elapsed.count(), 0));
  std::uint64_t unit = 1;
  std::string_view suffix = "ns";
  int digits = 0;
  if (ns >= 1'000'000'000) {
    unit = 1'000'000'000, suffix = "s", digits = 9;
  } else if (ns >= 1'000'000) {
    unit = 1'000'000, suffix = "ms", digits = 6;
  } else if (ns >= 1'000) {
    unit = 1'000, suffix = "\xC2\xB5s", digits = 3;
  }
  std::string text = std::to_string(ns / unit);
  if (const std::uint64_t rest = ns % unit; rest != 0) {
    std::string fraction = std::to_string(rest);
    fraction.insert(0, static_cast<std::size_t>(digits) - fraction.size(), '0');
    fraction.erase(fraction.find_last_not_of('0') + 1);
    text += '.' + fraction;
  }
  text += suffix;
  return text;
}

RunCache::RunCache(WatcherFactory make_watcher) : make_watcher_(std::move(make_watcher)) {}

RunCache::~RunCache() { stop_watch(); }

void RunCache::stop_watch() {
  std::unique_ptr<FolderWatcher> old;
  {
    std::lock_guard lock(watcher_lock_);
    old = std::move(watcher_);
    // The old watch is stopped under the watcher lock alone: a callback of it that
    // waits for the run data lock can still finish.
    old.reset();
  }
}

namespace {
template <class Runs>
auto place_of(Runs& runs, std::uint64_t id) {
  return std::lower_bound(runs.begin(), runs.end(), id,
                          [](const CachedRun& run, std::uint64_t wanted) { return run.summary->timestamp > wanted; });
}
}  // namespace

std::vector<CachedRun>::iterator RunCache::RunData::find_place(std::uint64_t id) { return place_of(runs, id); }

std::vector<CachedRun>::const_iterator RunCache::RunData::find(std::uint64_t id) const {
  const auto it = place_of(runs, id);
  return it != runs.end() && it->summary->timestamp == id ? it : runs.end();
}

RunCache::Dropper::~Dropper() {
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) thread_.join();
}

void RunCache::Dropper::drop(std::vector<CachedRun> runs) {
  if (runs.empty()) return;
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) thread_.join();
  try {
    thread_ = std::thread([dropped = std::move(runs)]() mutable { dropped = {}; });
  } catch (const std::system_error&) {
    // Without a thread the runs are freed here, as before.
  }
}

Result<void> RunCache::populate(const AppConfig& config, std::shared_ptr<EventSink> app) {
  auto filled = fill(config, app);
  if (!filled) log_line("Failed to populate cache: " + filled.error());
  return filled;
}

Result<RunCache::RunData> RunCache::read_runs(const fs::path& dir, const std::string& steam_id,
                                              std::vector<std::pair<fs::path, std::string>>& skipped) {
  HistoryReader reader(dir, steam_id);
  if (auto listed = list_run_names_in(dir, [&](std::string_view name) { reader.add(name); }); !listed) {
    return std::move(listed).take_error();
  }
  std::deque<HistoryReader::Slot>& slots = reader.finish();

  // As in path order (the names' byte order): skip lines in that order, and the later path
  // wins for one id. Sorted by keys taken once, not by the runs, which lie all over memory.
  std::vector<HistoryReader::Slot*> failed;
  std::vector<std::pair<std::uint64_t, HistoryReader::Slot*>> found;  // run id, slot
  found.reserve(slots.size());
  for (HistoryReader::Slot& slot : slots) {
    if (!slot.run) continue;
    if (*slot.run) {
      found.emplace_back((**slot.run).summary->timestamp, &slot);
    } else {
      failed.push_back(&slot);
    }
  }
  std::sort(failed.begin(), failed.end(), [](const auto* a, const auto* b) { return a->name < b->name; });
  for (HistoryReader::Slot* slot : failed) skipped.emplace_back(reader.path_of(*slot), slot->run->error());
  // Newest first; within one id the later name last, and only the last of each id is kept.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second->name < b.second->name;
  });
  RunData fresh;
  fresh.runs.reserve(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (i + 1 < found.size() && found[i + 1].first == found[i].first) continue;
    fresh.runs.push_back(std::move(**found[i].second->run));
  }
  return fresh;
}

Result<void> RunCache::fill(const AppConfig& config, const std::shared_ptr<EventSink>& app) {
  const auto started = std::chrono::steady_clock::now();
  auto dir = resolve_history_dir(config);
  if (!dir) return std::move(dir).take_error();
  const std::string dir_text = path_text(*dir);

  // The new watch starts before the folder is listed; its reports wait at the gate until
  // the new runs are in place. A watch that cannot start fails the fill only after the swap.
  auto gate = std::make_shared<WatchGate>();
  auto apply = [this, app, steam_id = config.steam_id](const WatchReport& report) {
    NullSink none;
    handle_watch_event(report, app ? *app : static_cast<EventSink&>(none), steam_id);
  };
  std::unique_ptr<FolderWatcher> watcher;
  std::optional<std::string> watch_error;
  auto made = make_watcher_([gate, apply](const WatchReport& report) { gate->deliver(report, apply); });
  if (!made) {
    watch_error = "Failed to create file watcher: " + made.error();
  } else if (auto watching = (*made)->watch(*dir); !watching) {
    watch_error = "Failed to watch " + dir_text + ": " + watching.error();
  } else {
    watcher = std::move(*made);
  }

  std::vector<std::pair<fs::path, std::string>> skipped;
  auto read = read_runs(*dir, config.steam_id, skipped);
  if (!read) return std::move(read).take_error();
  RunData& fresh = *read;
  for (const auto& [path, error] : skipped) log_line("Skipping malformed run file: " + error);
  const std::size_t count = fresh.runs.size();
  // The old watch stops before the swap, so none of its reports lands in the new runs.
  stop_watch();
  {
    std::unique_lock lock(data_lock_);
    std::swap(data_, fresh);
  }
  dropper_.drop(std::move(fresh.runs));  // the old runs, outside the lock and off this thread
  {
    std::unique_lock lock(config_lock_);
    config_ = config;
  }
  if (watch_error) return make_error(*watch_error);
  {
    std::lock_guard lock(watcher_lock_);
    std::swap(watcher_, watcher);
  }
  watcher.reset();  // a watch stored meanwhile, dropped outside the lock
  log_line("Watching " + dir_text);
  log_line("Cache populated (" + std::to_string(count) + " runs) in " +
           format_duration(std::chrono::steady_clock::now() - started));
  gate->open(apply);
  return {};
}

std::optional<AppConfig> RunCache::current_config() const {
  std::shared_lock lock(config_lock_);
  return config_;
}

std::vector<RunSummary> RunCache::all_summaries() const {
  std::vector<RunSummary> out;
  std::shared_lock lock(data_lock_);
  out.reserve(data_.runs.size());
  for (const CachedRun& cached : data_.runs) out.push_back(*cached.summary);
  return out;
}

std::shared_ptr<const RunFile> RunCache::run_by_id(std::uint64_t id) const {
  std::shared_lock lock(data_lock_);
  const auto it = data_.find(id);
  return it == data_.runs.end() ? nullptr : it->run;
}

MatchingRuns RunCache::runs_matching(const StatsFilter& filter) const {
  MatchingRuns out;
  std::shared_lock lock(data_lock_);
  // Newest first: the statistics keep the input order among ties.
  for (const CachedRun& cached : data_.runs) {
    if (!filter.matches(*cached.summary)) continue;
    out.runs.emplace_back(cached.summary->timestamp, cached.run);
    out.folds.push_back(cached.fold);
    out.summaries.push_back(cached.summary);
  }
  return out;
}

std::vector<RunSummary> RunCache::summaries_with_relic(std::string_view relic_id) const {
  std::vector<RunSummary> out;
  std::shared_lock lock(data_lock_);
  for (const CachedRun& cached : data_.runs) {
    const bool held = std::any_of(cached.run->players.begin(), cached.run->players.end(), [&](const Player& p) {
      return std::any_of(p.relics.begin(), p.relics.end(), [&](const PlayerRelic& r) { return r.id == relic_id; });
    });
    if (held) out.push_back(*cached.summary);
  }
  return out;
}

void RunCache::reconcile(const WatchReport& report, EventSink& app, const std::string& steam_id) {
  if (report.paths.empty()) return;
  const fs::path& dir = report.paths.front();
  log_line("Watcher: " + report.note + "; re-reading " + path_text(dir));
  // Read outside the lock: the queries go on meanwhile, and only this thread changes runs.
  std::vector<std::pair<fs::path, std::string>> skipped;
  auto read = read_runs(dir, steam_id, skipped);
  if (!read) {
    log_line("Watcher error: " + read.error());
    return;
  }
  RunData& fresh = *read;
  for (const auto& [path, error] : skipped) log_line("Watcher: skip " + path_text(path) + ": " + error);
  {
    std::unique_lock lock(data_lock_);
    std::swap(data_, fresh);
  }
  dropper_.drop(std::move(fresh.runs));
  emit_runs_updated(app);
}

void RunCache::handle_watch_event(const WatchReport& report, EventSink& app, const std::string& steam_id) {
  if (report.error) {
    log_line("Watcher error: " + *report.error);
    return;
  }
  if (report.kind == WatchKind::Rescan) return reconcile(report, app, steam_id);
  if (report.kind == WatchKind::Other) return;
  std::vector<fs::path> paths;
  for (const fs::path& p : report.paths) {
    if (has_run_extension(p)) paths.push_back(p);
  }
  if (paths.empty()) return;

  // Read the changed files outside the lock, as the fill does: queries go on meanwhile, and
  // only this thread changes runs. A change without a run is a removal.
  struct Change {
    std::uint64_t id;
    fs::path file;
    std::optional<CachedRun> run;
  };
  std::vector<Change> changes;
  for (const fs::path& path : paths) {
    const auto id = run_id_from_path(path);
    if (!id || *id == 0) continue;
    // A path that no longer exists (moved or renamed away) counts as a removal.
    if (report.kind == WatchKind::Remove || !path_exists(path)) {
      changes.push_back({*id, path.filename(), std::nullopt});
      continue;
    }
    auto run = read_run_file(path);
    if (!run) {
      log_line("Watcher: skip " + path_text(path) + ": " + run.error());
      continue;
    }
    changes.push_back({*id, path.filename(), make_cached_run(std::move(*run), *id, steam_id, path)});
  }

  std::uint64_t updated = 0;
  bool removed = false;
  std::vector<CachedRun> dropped;  // freed after the lock is released
  {
    std::unique_lock lock(data_lock_);
    for (auto& change : changes) {
      const auto place = data_.find_place(change.id);
      const bool present = place != data_.runs.end() && place->summary->timestamp == change.id;
      if (!change.run) {
        // A removal drops the run only when this file provided it ("0123.run" going leaves
        // the run of "123.run").
        if (present && place->file == change.file) {
          dropped.push_back(std::move(*place));
          data_.runs.erase(place);
          removed = true;
        }
        continue;
      }
      if (present) {
        dropped.push_back(std::exchange(*place, std::move(*change.run)));
      } else {
        data_.runs.insert(place, std::move(*change.run));
      }
      ++updated;
    }
  }
  dropped.clear();
  if (updated == 0 && !removed) return;
  if (updated > 0) log_line("Cache updated: " + std::to_string(updated) + " new/modified run(s)");
  emit_runs_updated(app);
}

}  // namespace varn
