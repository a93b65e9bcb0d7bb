// Run under ThreadSanitizer: watcher reports on one thread, queries and fills on another.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "cache/run_cache.hpp"
#include "library_fixture.hpp"

namespace varn {
namespace {

using testing::run_json;
using testing::write_text;
namespace fs = std::filesystem;

class CacheStressTest : public testing::AppDataTest {};

TEST_F(CacheStressTest, ReportsAndQueriesInterleave) {
  const fs::path dir = history("1", "profile1");
  for (int id = 1; id <= 20; ++id) write_text(dir / (std::to_string(id) + ".run"), run_json());
  const AppConfig config{"1", "profile1", std::nullopt};
  auto sink = std::make_shared<testing::RecordingSink>();
  RunCache cache;  // the real inotify watch reports the churn below as well
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(cache.populate(config, sink));

  std::atomic<bool> done{false};
  std::thread reporter([&] {
    for (int i = 0; i < 2000; ++i) {
      const fs::path path = dir / (std::to_string(i % 20 + 1) + ".run");
      WatchReport report;
      report.paths = {path};
      if (i % 7 == 0) {
        fs::remove(path);
        report.kind = WatchKind::Remove;
      } else {
        write_text(path, run_json(i % 2 ? "CHARACTER.A" : "CHARACTER.B"));
        report.kind = WatchKind::Modify;
      }
      cache.handle_watch_event(report, *sink, config.steam_id);
    }
    done = true;
  });

  StatsFilter only_a;
  only_a.characters = {"CHARACTER.A"};
  std::size_t queries = 0;
  while (!done || queries < 5000) {
    const auto all = cache.all_summaries();
    for (std::size_t i = 1; i < all.size(); ++i) ASSERT_GT(all[i - 1].timestamp, all[i].timestamp);
    const MatchingRuns matching = cache.runs_matching(only_a);
    ASSERT_EQ(matching.runs.size(), matching.summaries.size());
    // Statistics read the shared id names while the watcher thread adds to them.
    const StatsSummary stats = compute_stats(matching.runs, matching.folds, matching.summaries, config.steam_id);
    ASSERT_EQ(stats.total_runs, matching.runs.size());
    if (auto run = cache.run_by_id(queries % 20 + 1)) {
      ASSERT_FALSE(run->players.empty());
    }
    (void)cache.summaries_with_relic("RELIC.BURNING_BLOOD");
    ASSERT_TRUE(cache.current_config());
    if (++queries % 1000 == 0) (void)cache.populate(config, sink);
  }
  reporter.join();
  ::testing::internal::GetCapturedStderr();
}

// 20,000 run files dropped into the watched folder at once: more changes than inotify's
// queue holds. The watch re-reads the folder, so the cache ends equal to a fresh read.
TEST_F(CacheStressTest, AFloodOfFilesEndsEqualToAFreshRead) {
  const fs::path dir = history("1", "profile1");
  fs::create_directories(dir);
  const AppConfig config{"1", "profile1", std::nullopt};
  auto sink = std::make_shared<testing::RecordingSink>();
  RunCache cache;
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(cache.populate(config, sink));
  constexpr int kFiles = 20000;
  const std::string text = run_json();
  for (int id = 1; id <= kFiles; ++id) write_text(dir / (std::to_string(id) + ".run"), text);

  // Done once every file is cached and the watch has been quiet for a moment.
  std::size_t events = 0;
  for (int i = 0; i < 1800; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::size_t now = sink->events().size();
    if (cache.all_summaries().size() == kFiles && now == events) break;
    events = now;
  }
  RunCache fresh{[](WatchCallback) -> Result<std::unique_ptr<FolderWatcher>> { return make_error("off"); }};
  (void)fresh.populate(config, nullptr);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(fresh.all_summaries().size(), static_cast<std::size_t>(kFiles));
  EXPECT_TRUE(cache.all_summaries() == fresh.all_summaries()) << cache.all_summaries().size() << " cached";
  EXPECT_NE(log.find("; re-reading " + dir.native()), std::string::npos);
}

}  // namespace
}  // namespace varn
