// The run cache over generated history folders of 1,000 and 5,000 runs: filling it next to
// the plain cost of reading and parsing the same files with simdjson, the statistics and
// runs-page queries, one watcher update, and the memory the filled cache holds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <simdjson.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "commands/runs.hpp"
#include "cache/run_cache.hpp"
#include "core/read_file.hpp"
#include "corpus.hpp"
#include "records/serialize.hpp"
#include "rates.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSteamId = "76561198000000042";
constexpr const char* kProfile = "profile1";

// The cache logs every fill and update to stderr; inside measuring loops that would
// drown the figures.
class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(2)) {
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

class QuietSink : public varn::EventSink {
 public:
  varn::Result<void> emit(std::string_view, std::string_view) override { return {}; }
};

struct HistoryCorpus {
  fs::path appdata;
  std::vector<fs::path> files;
  std::uint64_t bytes = 0;
};

// One APPDATA-style folder per size; APPDATA is pointed at it before each use.
const HistoryCorpus& history(int runs) {
  static std::map<int, HistoryCorpus> corpora;
  auto it = corpora.find(runs);
  if (it != corpora.end()) return it->second;
  HistoryCorpus c;
  c.appdata = varn::bench::generated_corpus(
      "history-" + std::to_string(runs),
      "--count " + std::to_string(runs) + " --seed " + std::to_string(runs) +
          " --multiplayer-share 0.1 --layout appdata --steam-id " + kSteamId + " --profile " +
          kProfile);
  c.files = varn::bench::run_files_under(c.appdata);
  for (const auto& f : c.files) c.bytes += fs::file_size(f);
  return corpora.emplace(runs, std::move(c)).first->second;
}

const HistoryCorpus& use_history(int runs) {
  const auto& c = history(runs);
  ::setenv("APPDATA", c.appdata.c_str(), 1);
  return c;
}

varn::AppConfig config() { return varn::AppConfig{kSteamId, kProfile, std::nullopt}; }

void set_rates(benchmark::State& state, const HistoryCorpus& c) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * c.files.size()));
}

void populate(benchmark::State& state) {
  const auto& c = use_history(static_cast<int>(state.range(0)));
  auto sink = std::make_shared<QuietSink>();
  std::optional<std::string> failure;
  std::size_t cached = 0;
  {
    QuietStderr quiet;
    std::unique_ptr<varn::RunCache> cache;
    for (auto _ : state) {
      // A first fill, as at start-up: the previous cache goes away outside the measurement.
      state.PauseTiming();
      cache.reset();
      cache = std::make_unique<varn::RunCache>();
      state.ResumeTiming();
      auto filled = cache->populate(config(), sink);
      if (!filled) failure = filled.error();
    }
    cached = cache ? cache->all_summaries().size() : 0;  // the loop has ended: not measured
    cache.reset();
  }
  if (failure) state.SkipWithError(failure->c_str());
  if (cached != c.files.size()) state.SkipWithError("runs missing from the cache");
  set_rates(state, c);
}

// A fill over a filled cache (a changed configuration) drops the old runs as part of it,
// which must not hold up the new fill. The reference fills a new cache while an equally
// filled one stays alive, so both fills meet the same heap.
void populate_beside(benchmark::State& state) {
  const auto& c = use_history(static_cast<int>(state.range(0)));
  const bool refill = state.range(1) != 0;
  auto sink = std::make_shared<QuietSink>();
  QuietStderr quiet;
  for (auto _ : state) {
    state.PauseTiming();
    auto filled = std::make_unique<varn::RunCache>();
    if (!filled->populate(config(), sink)) std::abort();
    auto target = refill ? std::move(filled) : std::make_unique<varn::RunCache>();
    state.ResumeTiming();
    if (!target->populate(config(), sink)) state.SkipWithError("fill failed");
    state.PauseTiming();
    target.reset();
    filled.reset();
    state.ResumeTiming();
  }
  set_rates(state, c);
}

// From nothing to the first runs page's answer: a new cache, its fill, and get_runs_page
// with no filter, each step timed on its own as well.
void cold_start(benchmark::State& state) {
  use_history(static_cast<int>(state.range(0)));
  auto sink = std::make_shared<QuietSink>();
  QuietStderr quiet;
  double fill_ns = 0, page_ns = 0, drop_ns = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto cache = std::make_unique<varn::RunCache>();
    if (!cache->populate(config(), sink)) state.SkipWithError("fill failed");
    const auto t1 = std::chrono::steady_clock::now();
    auto page = varn::arms::get_runs_page({}, *cache);
    benchmark::DoNotOptimize(page);
    const auto t2 = std::chrono::steady_clock::now();
    state.PauseTiming();
    cache.reset();
    drop_ns += static_cast<double>((std::chrono::steady_clock::now() - t2).count());
    state.ResumeTiming();
    fill_ns += static_cast<double>((t1 - t0).count());
    page_ns += static_cast<double>((t2 - t1).count());
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["fill_ms"] = fill_ns / n / 1e6;
  state.counters["page_ms"] = page_ns / n / 1e6;
  state.counters["drop_ms"] = drop_ns / n / 1e6;  // not part of the figure
}

// The plain reference: read each file and parse it with simdjson's DOM parser, on
// `threads` threads (one parser each); how many files failed.
std::size_t read_all_with_simdjson(const HistoryCorpus& c, unsigned threads) {
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> failures{0};
  auto work = [&] {
    simdjson::dom::parser parser;
    for (std::size_t i = next++; i < c.files.size(); i = next++) {
      auto doc = parser.load(c.files[i].string());
      if (doc.error()) ++failures;
      benchmark::DoNotOptimize(doc);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  return failures;
}

unsigned all_threads() { return std::max(1u, std::thread::hardware_concurrency()); }

// The reference on one thread, or on as many threads as the machine has.
void read_and_simdjson(benchmark::State& state) {
  const auto& c = use_history(static_cast<int>(state.range(0)));
  const auto threads = state.range(1) ? all_threads() : 1u;
  for (auto _ : state) {
    if (read_all_with_simdjson(c, threads)) state.SkipWithError("simdjson failed on a corpus file");
  }
  state.counters["threads"] = static_cast<double>(threads);
  set_rates(state, c);
}

// The fill's aim, its two sides in turns (see PairedRounds): a first fill of a new cache,
// then the reference on all threads.
void populate_paired(benchmark::State& state) {
  const auto& c = use_history(static_cast<int>(state.range(0)));
  auto sink = std::make_shared<QuietSink>();
  varn::bench::PairedRounds rounds;
  bool failed = false;
  QuietStderr quiet;
  for (auto _ : state) {
    auto cache = std::make_unique<varn::RunCache>();
    rounds.round([&] { failed |= !cache->populate(config(), sink); },
                 [&] { failed |= read_all_with_simdjson(c, all_threads()) != 0; });
    state.PauseTiming();
    cache.reset();  // the old cache goes away outside both sides
    state.ResumeTiming();
  }
  if (failed) state.SkipWithError("a fill or the reference failed");
  rounds.report(state);
}

// What both sides above pay alike: reading the files (the cache's own read, UTF-8 check
// included) on as many threads as the machine has, without parsing them.
void read_only(benchmark::State& state) {
  const auto& c = use_history(static_cast<int>(state.range(0)));
  const auto threads = std::max(1u, std::thread::hardware_concurrency());
  for (auto _ : state) {
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> failures{0};
    auto work = [&] {
      std::string buffer;
      for (std::size_t i = next++; i < c.files.size(); i = next++) {
        auto text = varn::read_regular_utf8_file(c.files[i], varn::kMaxRunFileBytes, buffer);
        if (!text) ++failures;
        benchmark::DoNotOptimize(text);
      }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    if (failures) state.SkipWithError("a corpus file could not be read");
  }
  state.counters["threads"] = static_cast<double>(threads);
  set_rates(state, c);
}

struct FilledCache {
  std::unique_ptr<varn::RunCache> cache = std::make_unique<varn::RunCache>();
};

varn::RunCache& filled_cache(int runs) {
  static std::map<int, FilledCache> caches;
  auto& slot = caches[runs];
  if (slot.cache->all_summaries().empty()) {
    use_history(runs);
    if (!slot.cache->populate(config(), std::make_shared<QuietSink>())) std::abort();
  }
  return *slot.cache;
}

varn::StatsFilter narrow_filter() {
  varn::StatsFilter f;
  f.characters = {"CHARACTER.WARDEN"};
  f.ascension_min = 2;
  f.results = {"win"};
  return f;
}

void stats(benchmark::State& state, const varn::StatsFilter& filter) {
  auto& cache = filled_cache(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto answer = varn::arms::get_stats_summary(filter, cache);
    if (!answer) state.SkipWithError(answer.error().c_str());
    benchmark::DoNotOptimize(answer);
  }
  state.counters["runs"] = static_cast<double>(cache.runs_matching(filter).runs.size());
}

void stats_empty_filter(benchmark::State& state) { stats(state, {}); }

// The three steps of get_stats_summary with an empty filter, apart: what dominates it.
void stats_step(benchmark::State& state) {
  auto& cache = filled_cache(static_cast<int>(state.range(0)));
  const auto steam_id = cache.current_config()->steam_id;
  const auto matching = cache.runs_matching({});
  const auto summary = varn::compute_stats(matching.runs, matching.folds, matching.summaries, steam_id);
  for (auto _ : state) {
    switch (state.range(1)) {
      case 0: benchmark::DoNotOptimize(cache.runs_matching({})); break;
      case 1: benchmark::DoNotOptimize(varn::compute_stats(matching.runs, matching.folds, matching.summaries, steam_id)); break;
      default: benchmark::DoNotOptimize(varn::to_json(summary)); break;
    }
  }
}
void stats_narrow_filter(benchmark::State& state) { stats(state, narrow_filter()); }

void runs_page(benchmark::State& state) {
  auto& cache = filled_cache(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto answer = varn::arms::get_runs_page({}, cache);
    if (!answer) state.SkipWithError(answer.error().c_str());
    benchmark::DoNotOptimize(answer);
  }
}

// One changed run file as the watcher reports it: the file is read again and the run
// replaced.
void watcher_update(benchmark::State& state) {
  const int runs = static_cast<int>(state.range(0));
  auto& cache = filled_cache(runs);
  const auto& c = history(runs);
  QuietSink sink;
  varn::WatchReport report;
  report.kind = varn::WatchKind::Modify;
  report.paths = {c.files[c.files.size() / 2]};
  QuietStderr quiet;
  for (auto _ : state) cache.handle_watch_event(report, sink, kSteamId);
}

#define VARN_SIZES ->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)
BENCHMARK(populate)->Name("populate") VARN_SIZES->UseRealTime()->MinTime(3.0);
BENCHMARK(populate_beside)->Name("populate_beside_filled/new_cache")->Args({5000, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(populate_beside)->Name("populate_beside_filled/refill")->Args({5000, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(cold_start)->Name("cold_start_first_page")->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(read_and_simdjson)->Name("read_simdjson/1_thread")->Args({1000, 0})->Args({5000, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(read_and_simdjson)->Name("read_simdjson/all_threads")->Args({1000, 1})->Args({5000, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(populate_paired)->Name("populate_paired_read_simdjson")->Arg(5000)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->MinTime(3.0);
BENCHMARK(read_only)->Name("read_only/all_threads")->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MinTime(3.0);
BENCHMARK(stats_empty_filter)->Name("get_stats_summary/empty_filter") VARN_SIZES;
BENCHMARK(stats_step)->Name("get_stats_summary/step_runs_matching")->Args({5000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(stats_step)->Name("get_stats_summary/step_compute_stats")->Args({5000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(stats_step)->Name("get_stats_summary/step_to_json")->Args({5000, 2})->Unit(benchmark::kMillisecond);
BENCHMARK(stats_narrow_filter)->Name("get_stats_summary/narrow_filter") VARN_SIZES;
BENCHMARK(runs_page)->Name("get_runs_page") VARN_SIZES;
BENCHMARK(watcher_update)->Name("watcher_update") VARN_SIZES;

long vm_rss_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

struct MemoryFigure {
  double cache_mib = 0, disk_mib = 0;
};
MemoryFigure memory_5000;

// Resident memory that a filled cache adds, against the corpus's size on disk. Measured
// first, in a fresh process, with freed memory handed back between sizes.
void report_memory() {
  std::printf("resident memory of a filled cache:\n");
  for (int runs : {1000, 5000}) {
    const auto& c = use_history(runs);
    malloc_trim(0);
    const long before = vm_rss_kb();
    {
      auto cache = std::make_unique<varn::RunCache>();
      if (!cache->populate(config(), std::make_shared<QuietSink>())) std::abort();
      malloc_trim(0);
      const long after = vm_rss_kb();
      const double mb = static_cast<double>(after - before) / 1024.0;
      const double disk = static_cast<double>(c.bytes) / (1024.0 * 1024.0);
      std::printf("  %5d runs: %8.1f MiB resident, corpus %8.1f MiB on disk, ratio %.2f (goal <= 0.5)\n",
                  runs, mb, disk, mb / disk);
      if (runs == 5000) memory_5000 = {mb, disk};
    }
    malloc_trim(0);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (int runs : {1000, 5000}) {
    const auto& c = history(runs);
    std::printf("corpus %d: %zu files, %.1f MB\n", runs, c.files.size(), static_cast<double>(c.bytes) / 1e6);
  }
  report_memory();
  varn::bench::KeepingReporter reporter;
  if (int rc = varn::bench::run_with(reporter, argc, argv)) return rc;

  std::printf("\nsummary:\n");
  for (const char* n : {"1000", "5000"}) {
    const std::string runs(n);
    const double fill = reporter.get("populate/" + runs, "real_time_ns");
    const double one = reporter.get("read_simdjson/1_thread/" + runs, "real_time_ns");
    const double all = reporter.get("read_simdjson/all_threads/" + runs, "real_time_ns");
    std::printf("  populate %s runs: %.1f ms, %.0f runs/s, %.1f MB/s\n", n, fill / 1e6,
                reporter.get("populate/" + runs, "items_per_second"),
                reporter.get("populate/" + runs, "bytes_per_second") / 1e6);
    varn::bench::print_ratio(("  populate / read+simdjson, 1 thread, " + runs).c_str(), fill, one, "-");
    varn::bench::print_ratio(("  populate / read+simdjson, all threads, " + runs).c_str(), fill, all, "<= 1.5x");
    std::printf("  get_stats_summary %s runs: empty filter %.2f ms, narrow filter %.2f ms (goal < 30 ms at 5000)\n",
                n, reporter.get("get_stats_summary/empty_filter/" + runs, "real_time_ns") / 1e6,
                reporter.get("get_stats_summary/narrow_filter/" + runs, "real_time_ns") / 1e6);
    std::printf("  get_runs_page %s runs: %.2f ms; one watcher update: %.3f ms\n", n,
                reporter.get("get_runs_page/" + runs, "real_time_ns") / 1e6,
                reporter.get("watcher_update/" + runs, "real_time_ns") / 1e6);
  }
  // The aim's two sides (in turns when measured so, else from the two separate runs) share
  // the reading; what is left is parsing and, for the cache, building its records,
  // summaries and statistics input.
  double fill = reporter.get("populate_paired_read_simdjson/5000", "a_ms");
  double reference = reporter.get("populate_paired_read_simdjson/5000", "b_ms");
  const bool paired = fill > 0 && reference > 0;
  if (!paired) {
    fill = reporter.get("populate/5000", "real_time_ns") / 1e6;
    reference = reporter.get("read_simdjson/all_threads/5000", "real_time_ns") / 1e6;
  }
  const double read_all = reporter.get("read_only/all_threads/5000", "real_time_ns") / 1e6;
  if (read_all > 0 && fill > 0 && reference > 0) {
    std::printf("  5000 runs, all threads: reading the files alone %.1f ms; beyond it, populate %.1f ms, "
                "simdjson %.1f ms\n", read_all, fill - read_all, reference - read_all);
  }
  const double cold = reporter.get("cold_start_first_page/5000", "real_time_ns") / 1e6;
  const double cold_fill = reporter.get("cold_start_first_page/5000", "fill_ms");
  const double cold_page = reporter.get("cold_start_first_page/5000", "page_ms");
  std::printf("  cold start to the first page, 5000 runs: %.1f ms = fill %.1f ms + first page %.1f ms; "
              "dominated by the %s\n",
              cold, cold_fill, cold_page, cold_fill >= cold_page ? "fill (reading and parsing)" : "first page");

  std::printf("\naims (5000 runs):\n");
  varn::bench::print_aim(paired ? "populate / (read + simdjson DOM), in turns"
                                : "populate / (read + simdjson DOM), all cores",
                         fill, reference, "ms", 1.5, true);
  varn::bench::print_aim("refill over a filled cache / new cache fill",
                         reporter.get("populate_beside_filled/refill/5000", "real_time_ns") / 1e6,
                         reporter.get("populate_beside_filled/new_cache/5000", "real_time_ns") / 1e6, "ms", 1.1, true);
  varn::bench::print_aim("memory of a filled cache / files on disk", memory_5000.cache_mib, memory_5000.disk_mib,
                         "MiB", 0.5, true);
  varn::bench::print_aim("one watcher update / 2 ms", reporter.get("watcher_update/5000", "real_time_ns") / 1e6, 2.0,
                         "ms", 1.0, true);
  varn::bench::print_aim("get_stats_summary, empty filter / 30 ms",
                         reporter.get("get_stats_summary/empty_filter/5000", "real_time_ns") / 1e6, 30.0, "ms", 1.0,
                         true);
  // Both run on one thread: on a busy machine their CPU time shows what the wall time hides.
  std::printf("AIM %-46s watcher update %.2f ms, get_stats_summary %.2f ms\n", "  (their CPU time)",
              reporter.get("watcher_update/5000", "cpu_time_ns") / 1e6,
              reporter.get("get_stats_summary/empty_filter/5000", "cpu_time_ns") / 1e6);
  std::printf("AIM %-46s %10.2f ms    (fill %.1f ms, first page %.1f ms)\n", "cold start to the first page", cold,
              cold_fill, cold_page);
  return 0;
}
