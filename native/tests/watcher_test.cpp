/*
 * Checks how RunCache follows changes in the history folder, from a watch report to the cached
 * runs, the event sent to the sink and the line on stderr. The first fixture puts in FakeWatches
 * and calls the callback itself, so the outcome is there when the call returns. The second uses
 * real inotify, where changes arrive on another thread and the tests must poll. A cache follows
 * changes only after populate, which reads the folder and starts the watch.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "cache/run_cache.hpp"
#include "library_fixture.hpp"

namespace varn {
namespace {

using testing::FakeWatches;
using testing::RecordingSink;
using testing::run_json;
using testing::write_text;
namespace fs = std::filesystem;

std::vector<std::uint64_t> timestamps(const RunCache& cache) {
  std::vector<std::uint64_t> out;
  for (const auto& s : cache.all_summaries()) out.push_back(s.timestamp);
  return out;
}

class WatchEventTest : public testing::AppDataTest {
 protected:
  // Each test starts with run 15 cached and a watch in place. The file must exist before populate
  // reads the folder, and the stderr capture must end here, as gtest allows one at a time and
  // report opens its own.
  void SetUp() override {
    AppDataTest::SetUp();
    write_text(dir() / "15.run", run_json("CHARACTER.OLD"));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(cache.populate(AppConfig{"1", "profile1", std::nullopt}, sink));
    ::testing::internal::GetCapturedStderr();
  }
  fs::path dir() const { return history("1", "profile1"); }

  // Feeds one report to the running watch's callback; returns the lines it wrote.
  std::string report(WatchKind kind, std::vector<std::string> names) {
    WatchReport r;
    r.kind = kind;
    for (const auto& n : names) r.paths.push_back(dir() / n);
    ::testing::internal::CaptureStderr();
    watches.made.back()->callback(r);
    return ::testing::internal::GetCapturedStderr();
  }
  std::size_t events() const { return sink->events().size(); }

  FakeWatches watches;
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  // Declared last because its initialiser uses watches; members are destroyed in reverse, so the
  // cache also goes before the sink and the watches.
  RunCache cache{watches.factory()};
};

// A file may be seen half written: the cut-off text of 12 characters fails at column 12, is logged
// and raises no event. A later report reads the file anew, and a repeat with unchanged content
// still counts as an update, hence two events.
TEST_F(WatchEventTest, GameWritesANewRunInSteps) {
  write_text(dir() / "20.run", "{\"players\":[");
  const std::string skip = report(WatchKind::Create, {"20.run"});
  EXPECT_EQ(skip, "[varn] Watcher: skip " + (dir() / "20.run").native() + ": Failed to parse " +
                      (dir() / "20.run").native() + ": EOF while parsing a list at line 1 column 12\n");
  EXPECT_EQ(events(), 0u);

  write_text(dir() / "20.run", run_json("CHARACTER.NEW"));
  EXPECT_EQ(report(WatchKind::Modify, {"20.run"}), "[varn] Cache updated: 1 new/modified run(s)\n");
  EXPECT_EQ(report(WatchKind::Modify, {"20.run"}), "[varn] Cache updated: 1 new/modified run(s)\n");
  EXPECT_EQ(timestamps(cache), (std::vector<std::uint64_t>{20, 15}));
  ASSERT_EQ(events(), 2u);
  EXPECT_EQ(sink->events()[0], (std::pair<std::string, std::string>{"runs-updated", "null"}));
}

TEST_F(WatchEventTest, OneReportTwoFilesOneEvent) {
  write_text(dir() / "21.run", run_json());
  write_text(dir() / "22.run", run_json());
  EXPECT_EQ(report(WatchKind::Modify, {"21.run", "22.run"}), "[varn] Cache updated: 2 new/modified run(s)\n");
  EXPECT_EQ(timestamps(cache), (std::vector<std::uint64_t>{22, 21, 15}));
  EXPECT_EQ(events(), 1u);
}

// The text is valid JSON, but win holds a number, and that is enough to refuse the file.
TEST_F(WatchEventTest, UnparsableFileKeepsTheLastGoodCopy) {
  write_text(dir() / "15.run", "{\"win\":1}");
  EXPECT_THAT(report(WatchKind::Modify, {"15.run"}), ::testing::StartsWith("[varn] Watcher: skip "));
  ASSERT_NE(cache.run_by_id(15), nullptr);
  EXPECT_EQ(cache.run_by_id(15)->players.at(0).character, "CHARACTER.OLD");
  EXPECT_EQ(events(), 0u);
}

// Silent means no log line; the sink still gets an event when a cached run goes, but none when the
// id was not cached.
TEST_F(WatchEventTest, RemovalsDropRunsSilently) {
  EXPECT_EQ(report(WatchKind::Remove, {"16.run"}), "");  // not cached: nothing
  EXPECT_EQ(events(), 0u);
  fs::remove(dir() / "15.run");
  EXPECT_EQ(report(WatchKind::Remove, {"15.run"}), "");
  EXPECT_TRUE(cache.all_summaries().empty());
  EXPECT_EQ(events(), 1u);
}

TEST_F(WatchEventTest, RenameRemovesTheOldIdAndCachesTheNew) {
  fs::rename(dir() / "15.run", dir() / "16.run");
  // The old name no longer exists: removed like a removal, no skip line.
  EXPECT_EQ(report(WatchKind::Modify, {"15.run"}), "");
  EXPECT_EQ(events(), 1u);
  EXPECT_EQ(report(WatchKind::Modify, {"16.run"}), "[varn] Cache updated: 1 new/modified run(s)\n");
  EXPECT_EQ(timestamps(cache), std::vector<std::uint64_t>{16});
  EXPECT_EQ(events(), 2u);
}

// Another spelling of a cached id going away leaves the run its own file provides.
TEST_F(WatchEventTest, RemovalDropsOnlyTheRunItsFileProvided) {
  // 015.run and 15.run both give id 15. This file is written and deleted without a report in
  // between, so the cache still holds the run read from 15.run.
  write_text(dir() / "015.run", run_json("CHARACTER.OTHER"));
  fs::remove(dir() / "015.run");
  EXPECT_EQ(report(WatchKind::Remove, {"015.run"}), "");
  EXPECT_EQ(report(WatchKind::Modify, {"015.run"}), "");  // moved away
  ASSERT_NE(cache.run_by_id(15), nullptr);
  EXPECT_EQ(cache.run_by_id(15)->players.at(0).character, "CHARACTER.OLD");
  EXPECT_EQ(events(), 0u);

  // Once the other spelling provides the run, its removal drops it.
  write_text(dir() / "015.run", run_json("CHARACTER.OTHER"));
  // After this report the cached run belongs to 015.run, so the removal below drops id 15 although
  // 15.run is still in the folder.
  report(WatchKind::Modify, {"015.run"});
  fs::remove(dir() / "015.run");
  EXPECT_EQ(report(WatchKind::Remove, {"015.run"}), "");
  EXPECT_EQ(cache.run_by_id(15), nullptr);
}

// Lost reports (queue overflow, folder replaced): the cache becomes the folder's fresh
// read; a folder that cannot be listed leaves the cache as it was.
TEST_F(WatchEventTest, RescanReconcilesWithTheFolder) {
  write_text(dir() / "16.run", run_json());
  write_text(dir() / "17.run", "{\"players\":[");
  fs::remove(dir() / "15.run");
  WatchReport rescan;
  rescan.kind = WatchKind::Rescan;
  rescan.paths = {dir()};
  rescan.note = "event queue overflowed";
  ::testing::internal::CaptureStderr();
  watches.made.back()->callback(rescan);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, ::testing::StartsWith("[varn] Watcher: event queue overflowed; re-reading " + dir().native() + "\n"));
  EXPECT_THAT(log, ::testing::HasSubstr("[varn] Watcher: skip " + (dir() / "17.run").native() + ": Failed to parse "));
  // One rescan drops 15, brings in 16 and skips the unparsable 17, all with a single event.
  EXPECT_EQ(timestamps(cache), std::vector<std::uint64_t>{16});
  EXPECT_EQ(events(), 1u);

  // A failed listing must not be taken for an empty folder, which would wipe the cache; the error
  // is logged and no event follows.
  rescan.paths = {root() / "gone"};
  ::testing::internal::CaptureStderr();
  watches.made.back()->callback(rescan);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              ::testing::HasSubstr("[varn] Watcher error: Failed to read history dir: No such file or directory"));
  EXPECT_EQ(timestamps(cache), std::vector<std::uint64_t>{16});
  EXPECT_EQ(events(), 1u);
}

// These files hold readable runs, so it is the name that rules them out: the ending must be
// exactly .run, and the part before it a number other than 0.
TEST_F(WatchEventTest, IgnoredReports) {
  for (const char* name : {"notes.txt", "15.RUN", "15.run.tmp", "abc.run", "0.run"}) {
    write_text(dir() / name, run_json());
    EXPECT_EQ(report(WatchKind::Modify, {name}), "") << name;
    EXPECT_EQ(report(WatchKind::Remove, {name}), "") << name;
  }
  write_text(dir() / "30.run", run_json());
  EXPECT_EQ(report(WatchKind::Other, {"30.run"}), "");
  EXPECT_EQ(timestamps(cache), std::vector<std::uint64_t>{15});
  EXPECT_EQ(events(), 0u);

  WatchReport error;
  error.error = "queue overflow";
  ::testing::internal::CaptureStderr();
  watches.made.back()->callback(error);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[varn] Watcher error: queue overflow\n");
}

// Real inotify: files moved into and out of the watched folder.
class InotifyTest : public testing::AppDataTest {
 protected:
  fs::path dir() const { return history("1", "profile1"); }

  // Waits (bounded) until the cache holds exactly `ids` and `events` were emitted; the
  // event follows the cache change on the watcher's thread.
  bool eventually(const std::vector<std::uint64_t>& ids, std::size_t events) {
    // 500 rounds of 10 ms give about five seconds. The ids must match exactly, but more events
    // than asked for are accepted, as one written file can cause several reports.
    for (int i = 0; i < 500; ++i) {
      if (timestamps(cache) == ids && sink->events().size() >= events) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  RunCache cache;
};

TEST_F(InotifyTest, MovedInCachedMovedOutRemovedSubfoldersIgnored) {
  fs::create_directories(dir() / "sub");
  write_text(dir() / "5.run", run_json());
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(cache.populate(AppConfig{"1", "profile1", std::nullopt}, sink));

  write_text(dir() / "sub" / "7.run", run_json());
  write_text(root() / "staging" / "6.run", run_json());
  // The file is finished outside and then moved, so it appears in one step instead of a creation
  // and a modification.
  fs::rename(root() / "staging" / "6.run", dir() / "6.run");
  EXPECT_TRUE(eventually({6, 5}, 1));

  fs::rename(dir() / "5.run", root() / "staging" / "5.run");
  EXPECT_TRUE(eventually({6}, 2));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, ::testing::HasSubstr("[varn] Cache updated: 1 new/modified run(s)"));
}

// The watched folder deleted and made again, then replaced by a moved-in one: the new
// folder is watched and its runs read.
TEST_F(InotifyTest, ARemovedOrReplacedFolderIsWatchedAfresh) {
  write_text(dir() / "5.run", run_json());
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(cache.populate(AppConfig{"1", "profile1", std::nullopt}, sink));
  fs::remove_all(dir());
  write_text(dir() / "8.run", run_json());
  // Event counts run on over the whole test, so each wait asks for a higher total.
  EXPECT_TRUE(eventually({8}, 2));
  write_text(dir() / "9.run", run_json());
  EXPECT_TRUE(eventually({9, 8}, 3));

  write_text(root() / "other" / "3.run", run_json());
  // An inotify watch stays with the folder it was set on, not with the path, so after this rename
  // the existing watch would follow the folder now called old.
  fs::rename(dir(), root() / "old");
  fs::rename(root() / "other", dir());
  EXPECT_TRUE(eventually({3}, 4));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, ::testing::HasSubstr("[varn] Watcher: watching the history folder again; re-reading "));
}

TEST_F(InotifyTest, AFailingCallbackNeverEndsTheWatch) {
  // Atomic because the watcher's thread counts while this one reads; declared before the watcher
  // so that it outlives the callback.
  std::atomic<int> calls{0};
  auto watcher = make_inotify_watcher([&](const WatchReport&) {
    ++calls;
    throw std::runtime_error("boom");
  });
  ASSERT_TRUE(watcher);
  ASSERT_TRUE((*watcher)->watch(root()));
  ::testing::internal::CaptureStderr();
  write_text(root() / "a.run", "x");  // a creation, then a modification
  for (int i = 0; i < 500 && calls < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  watcher->reset();
  // A second call can come only if the watch outlived the first exception.
  EXPECT_GE(calls, 2);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("[varn] Watcher error: boom\n"));
}

}  // namespace
}  // namespace varn
