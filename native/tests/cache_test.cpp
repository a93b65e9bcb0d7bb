/*
 * Drives RunCache over a temporary history folder and compares the answers of its queries after
 * fills and after watcher reports. Tests write run files, fill the cache through the fixture,
 * which hands back the captured log, and then query by run id, filter or relic. The watches are
 * fakes, so a change on disk reaches the cache only when a test calls a fake watch's callback
 * itself or fills again. The newest watch is the last entry of the fake's list, which is why
 * reports go to the back of it. A run's id comes from its file name and is also its timestamp, so
 * most checks compare lists of timestamps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "cache/run_cache.hpp"
#include "library_fixture.hpp"

namespace varn {
namespace {

using ::testing::HasSubstr;
using testing::FakeWatches;
using testing::RecordingSink;
using testing::run_json;
using testing::write_text;
namespace fs = std::filesystem;

// The largest unit that gives at least 1 is chosen and trailing zeros are dropped: 84,231,100 ns
// is 84.2311 ms. Seconds are the largest unit, so a minute and more stays in seconds, as
// 61.000000001s shows.
TEST(DurationFormat, Table) {
  using std::chrono::nanoseconds;
  // The bytes C2 B5 are the micro sign in UTF-8, spelled out so that the expectation does not
  // depend on the encoding of the source file.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0ns"},
      {950, "950ns"},
      {1'000, "1\xC2\xB5s"},
      {1'500, "1.5\xC2\xB5s"},
      {999'999, "999.999\xC2\xB5s"},
      {1'000'000, "1ms"},
      {84'231'100, "84.2311ms"},
      {1'000'000'000, "1s"},
      {1'500'000'000, "1.5s"},
      {2'000'000'000, "2s"},
      {61'000'000'001, "61.000000001s"},
  };
  for (const auto& [ns, text] : cases) EXPECT_EQ(format_duration(nanoseconds(ns)), text) << ns;
}

// Member order matters here: the cache takes its watcher factory from the fake watches, so these
// are built first and, as members are destroyed in reverse, outlive the cache.
class RunCacheTest : public testing::AppDataTest {
 protected:
  fs::path dir() const { return history("1", "profile1"); }
  // Names the same Steam id and profile as dir(), so files written there are the ones a fill with
  // this configuration reads.
  const AppConfig config{"1", "profile1", std::nullopt};
  FakeWatches watches;
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  RunCache cache{watches.factory()};

  // Populates and returns what it wrote to standard error.
  std::string populate(const AppConfig& with) {
    ::testing::internal::CaptureStderr();
    // The result is kept in a member because the log is the return value; a test checks it after
    // the capture has ended.
    last_result = cache.populate(with, sink);
    return ::testing::internal::GetCapturedStderr();
  }
  Result<void> last_result;
};

// Keeps the order of the list, so comparing the result checks the sorting as well as the content.
std::vector<std::uint64_t> timestamps(const std::vector<RunSummary>& list) {
  std::vector<std::uint64_t> out;
  for (const auto& s : list) out.push_back(s.timestamp);
  return out;
}

// The same for queries that hand out shared summaries instead of copies.
std::vector<std::uint64_t> timestamps(const std::vector<SharedSummary>& list) {
  std::vector<std::uint64_t> out;
  for (const auto& s : list) out.push_back(s->timestamp);
  return out;
}

// Before the first fill the queries answer with empty values or null; they need no prior call.
TEST_F(RunCacheTest, EmptyBeforeAnyPopulate) {
  EXPECT_FALSE(cache.current_config());
  EXPECT_TRUE(cache.all_summaries().empty());
  EXPECT_EQ(cache.run_by_id(1), nullptr);
  EXPECT_TRUE(cache.runs_matching(StatsFilter{}).runs.empty());
}

// 007.run and 7.run both mean id 7. Paths are taken in byte order, where "007.run" comes before
// "7.run", so the run of 7.run stays. A name that is not a number, the id 0 and another extension
// are passed over, and 30.run is dropped for its content, which leaves ids 20 and 7.
TEST_F(RunCacheTest, PopulateSkipsBadNamesAndMalformedFilesLaterPathWins) {
  write_text(dir() / "007.run", run_json("CHARACTER.FROM_007"));
  write_text(dir() / "7.run", run_json("CHARACTER.FROM_7"));
  write_text(dir() / "abc.run", run_json());
  write_text(dir() / "0.run", run_json());
  write_text(dir() / "20.run", run_json("CHARACTER.SILENT", R"("win":true)"));
  write_text(dir() / "30.run", "{\"win\":1}");
  write_text(dir() / "5.txt", run_json());
  const std::string log = populate(config);
  ASSERT_TRUE(last_result) << last_result.error();

  EXPECT_EQ(timestamps(cache.all_summaries()), (std::vector<std::uint64_t>{20, 7}));
  EXPECT_EQ(cache.all_summaries().back().character, "CHARACTER.FROM_7");
  EXPECT_EQ(cache.current_config(), config);
  // Column 8 is the digit in {"win":1}: seven characters stand before it. The whole line is
  // compared because it carries the path and the parser's message.
  EXPECT_THAT(log, HasSubstr("[varn] Skipping malformed run file: Failed to parse " + (dir() / "30.run").native() +
                             ": invalid type: integer `1`, expected a boolean at line 1 column 8\n"));
  EXPECT_THAT(log, HasSubstr("[varn] Watching " + dir().native() + "\n"));
  // The count is of distinct ids kept, not of files read: five files have a usable name, two runs
  // remain.
  EXPECT_THAT(log, HasSubstr("[varn] Cache populated (2 runs) in "));
  EXPECT_EQ(log.find("abc"), std::string::npos);
  ASSERT_EQ(watches.made.size(), 1u);
  EXPECT_EQ(watches.made[0]->dirs, std::vector<fs::path>{dir()});
}

// Parsing on several threads must not show in the result: the winner for each id and the order of
// the log lines have to be those of a single pass in path order.
TEST_F(RunCacheTest, ManyFilesGiveTheSequentialResult) {
  // Enough files for several parsing threads; every id has two spellings.
  for (int id = 1; id <= 200; ++id) {
    // The leading zero sorts before any first digit of the plain spelling, so the plain file is
    // the later path and has to win.
    write_text(dir() / ("0" + std::to_string(id) + ".run"), run_json("CHARACTER.FIRST"));
    write_text(dir() / (std::to_string(id) + ".run"), run_json("CHARACTER.SECOND"));
  }
  // Breaks the earlier spelling of ids 99 and 100 only. Their plain files still parse, so all 200
  // ids remain.
  write_text(dir() / "099.run", "broken");
  write_text(dir() / "0100.run", "broken");
  const std::string log = populate(config);
  const auto all = cache.all_summaries();
  ASSERT_EQ(all.size(), 200u);
  for (const auto& s : all) EXPECT_EQ(s.character, "CHARACTER.SECOND") << s.timestamp;
  // Skip lines in path order.
  const auto first = log.find("0100.run");
  // "0100.run" sorts before "099.run" because the second characters differ, 1 against 9; path
  // order is not numeric order.
  const auto second = log.find("099.run");
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(first, second);
}

// An existing folder without runs is a success and gets a watch, unlike a folder that does not
// exist, which makes the fill fail.
TEST_F(RunCacheTest, EmptyFolderStillWatches) {
  fs::create_directories(dir());
  EXPECT_THAT(populate(config), HasSubstr("[varn] Cache populated (0 runs) in "));
  EXPECT_TRUE(last_result);
  EXPECT_EQ(watches.made.size(), 1u);
}

TEST_F(RunCacheTest, SecondPopulateReplacesRunsConfigAndWatch) {
  write_text(dir() / "1.run", run_json());
  const AppConfig other{"2", "profile1", std::nullopt};
  write_text(history("2", "profile1") / "2.run", run_json());
  populate(config);
  // The old watch stops while the old runs are still in place.
  std::vector<std::uint64_t> at_stop;
  // The hook queries the cache in the middle of the second fill. It must still see run 1, which
  // shows that the runs are replaced only after the old watch has stopped; otherwise a late report
  // of the old folder could land among the new runs.
  watches.made[0]->on_stop = [&] { at_stop = timestamps(cache.all_summaries()); };
  populate(other);
  EXPECT_EQ(at_stop, std::vector<std::uint64_t>{1});
  EXPECT_EQ(timestamps(cache.all_summaries()), std::vector<std::uint64_t>{2});
  EXPECT_EQ(cache.current_config(), other);
  ASSERT_EQ(watches.made.size(), 2u);
  EXPECT_FALSE(watches.made[0]->alive);
  EXPECT_TRUE(watches.made[1]->alive);
  EXPECT_EQ(watches.made[1]->dirs, std::vector<fs::path>{history("2", "profile1")});
}

// Two kinds of failure leave different states. If the folder cannot be listed, the old runs,
// configuration and watch all stay; if only the watch fails, the new runs and configuration are in
// place although populate returns an error.
TEST_F(RunCacheTest, FailuresAndTheStateTheyLeave) {
  write_text(dir() / "1.run", run_json());
  populate(config);

  // Listing fails: nothing changes.
  const AppConfig missing{"9", "profile1", std::nullopt};
  std::string log = populate(missing);
  const std::string not_found = "History directory not found: " + history("9", "profile1").native();
  ASSERT_FALSE(last_result);
  EXPECT_EQ(last_result.error(), not_found);
  EXPECT_EQ(log, "[varn] Failed to populate cache: " + not_found + "\n");
  EXPECT_EQ(cache.current_config(), config);
  // The first watch must survive a failed listing, or the runs that stay would no longer be
  // updated.
  EXPECT_TRUE(watches.made[0]->alive);

  // The watch cannot start: new runs and configuration, no watch.
  const AppConfig second{"2", "profile1", std::nullopt};
  write_text(history("2", "profile1") / "2.run", run_json());
  watches.watch_error = "No space left on device (os error 28)";
  log = populate(second);
  ASSERT_FALSE(last_result);
  EXPECT_EQ(last_result.error(), "Failed to watch " + history("2", "profile1").native() +
                                     ": No space left on device (os error 28)");
  EXPECT_THAT(log, HasSubstr("[varn] Failed to populate cache: Failed to watch "));
  EXPECT_EQ(cache.current_config(), second);
  EXPECT_EQ(timestamps(cache.all_summaries()), std::vector<std::uint64_t>{2});
  // The old watch is stopped too, since it would report changes of a folder that the cache no
  // longer holds.
  for (const auto& w : watches.made) EXPECT_FALSE(w->alive);

  // Cleared so that the next fill can fail only at creating the watcher, which has its own error
  // text.
  watches.watch_error.reset();
  watches.create_error = "Too many open files (os error 24)";
  populate(config);
  EXPECT_EQ(last_result.error(), "Failed to create file watcher: Too many open files (os error 24)");
  EXPECT_EQ(cache.current_config(), config);
}

// A FIFO or a link to a device under a run's name is skipped like a malformed file; the
// alarm turns a read that blocks into a failure instead of a hang.
TEST_F(RunCacheTest, SpecialFilesAreSkippedWithoutBlocking) {
  write_text(dir() / "1.run", run_json());
  // Opening a FIFO for reading normally blocks until a writer opens it, and here no writer ever
  // comes.
  ASSERT_EQ(::mkfifo((dir() / "2.run").c_str(), 0600), 0);
  // The link leads to a device that never reaches an end of file, so reading it whole would not
  // finish.
  fs::create_symlink("/dev/zero", dir() / "3.run");
  ::alarm(20);
  const std::string log = populate(config);
  ASSERT_TRUE(last_result) << last_result.error();
  EXPECT_EQ(timestamps(cache.all_summaries()), std::vector<std::uint64_t>{1});
  for (const char* name : {"2.run", "3.run"}) {
    EXPECT_THAT(log, HasSubstr("[varn] Skipping malformed run file: Failed to read " + (dir() / name).native() +
                               ": not a regular file\n"));
  }
  // The same two files once more through the watcher, which reads a reported path separately from
  // a fill and so has to refuse them as well.
  WatchReport report;
  report.kind = WatchKind::Create;
  report.paths = {dir() / "2.run", dir() / "3.run"};
  ::testing::internal::CaptureStderr();
  watches.made.back()->callback(report);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("[varn] Watcher: skip " + (dir() / "2.run").native()));
  ::alarm(0);
  EXPECT_EQ(timestamps(cache.all_summaries()), std::vector<std::uint64_t>{1});
}

// A run written while a fill reads the folder is reported by the new watch, held, and
// applied once the new runs are in place (here: while the old watch is being stopped).
TEST_F(RunCacheTest, RunsWrittenDuringAFillAreKept) {
  write_text(dir() / "1.run", run_json());
  populate(config);
  watches.made[0]->on_stop = [&] {
    write_text(dir() / "2.run", run_json());
    // The second fake exists only if the new watch was started before the old one is stopped.
    // Without this check a different order would index past the end of the list; with it, run 2 is
    // simply not reported and the expectations below fail.
    if (watches.made.size() < 2) return;
    WatchReport report;
    report.kind = WatchKind::Create;
    report.paths = {dir() / "2.run"};
    watches.made[1]->callback(report);
  };
  // Counted before the fill, so that the check at the end finds exactly one event more, the one
  // for the held report.
  const std::size_t before = sink->events().size();
  const std::string log = populate(config);
  ASSERT_TRUE(last_result);
  // The fill itself found only run 1. Run 2 is counted in the separate update line, which proves
  // that it came in through the held report.
  EXPECT_THAT(log, HasSubstr("[varn] Cache populated (1 runs) in "));
  EXPECT_THAT(log, HasSubstr("[varn] Cache updated: 1 new/modified run(s)\n"));
  EXPECT_EQ(timestamps(cache.all_summaries()), (std::vector<std::uint64_t>{2, 1}));
  EXPECT_EQ(sink->events().size(), before + 1);
}

// Each watcher update puts its run in place; after every step the cache answers what a
// fresh fill of the folder answers (newest first, the later path winning for one id).
TEST_F(RunCacheTest, WatcherUpdatesMatchAFreshFill) {
  for (const char* name : {"10.run", "30.run", "50.run"}) write_text(dir() / name, run_json("CHARACTER.OLD"));
  populate(config);
  struct Step {
    WatchKind kind;
    const char* name;
    const char* character;  // null: the file is gone
  };
  // The steps build on each other, so their order matters. 060.run and 60.run share id 60 and the
  // plain name wins; removing 060.run afterwards must not take away the run that 60.run provided.
  const Step steps[] = {
      {WatchKind::Create, "40.run", "CHARACTER.NEW"},   // between two runs
      {WatchKind::Create, "5.run", "CHARACTER.NEW"},    // after the oldest
      {WatchKind::Create, "90.run", "CHARACTER.NEW"},   // before the newest
      {WatchKind::Modify, "30.run", "CHARACTER.EDIT"},  // replaced in place
      {WatchKind::Remove, "50.run", nullptr},
      {WatchKind::Create, "060.run", "CHARACTER.ZERO"},
      {WatchKind::Create, "60.run", "CHARACTER.PLAIN"},  // same id, later path
      {WatchKind::Remove, "060.run", nullptr},            // did not provide the run: kept
      {WatchKind::Remove, "5.run", nullptr},
      {WatchKind::Remove, "90.run", nullptr},
  };
  // Reduces a summary to id and character, enough to tell which of two files with the same id
  // provided the run.
  const auto characters = [](const std::vector<RunSummary>& list) {
    std::vector<std::pair<std::uint64_t, std::string>> out;
    for (const auto& s : list) out.emplace_back(s.timestamp, s.character);
    return out;
  };
  for (const Step& step : steps) {
    // The folder is changed before the report is sent, because both the update and the fresh fill
    // below read the files as they are now.
    if (step.character) write_text(dir() / step.name, run_json(step.character));
    else fs::remove(dir() / step.name);
    WatchReport report;
    report.kind = step.kind;
    report.paths = {dir() / step.name};
    ::testing::internal::CaptureStderr();
    watches.made.back()->callback(report);
    ::testing::internal::GetCapturedStderr();
    // The fresh cache gets fakes of its own. With the shared ones its watch would become the last
    // entry, and the next step would report to the wrong cache.
    FakeWatches other_watches;
    RunCache fresh(other_watches.factory());
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(fresh.populate(config, sink));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(characters(cache.all_summaries()), characters(fresh.all_summaries())) << step.name;
    // The filtered query is checked too, since its lists have to follow each update in the same
    // order.
    EXPECT_EQ(timestamps(cache.runs_matching({}).summaries), timestamps(fresh.all_summaries())) << step.name;
  }
  // From 10, 30 and 50 the steps add 40, 5, 90 and 60 and remove 50, 5 and 90.
  EXPECT_EQ(timestamps(cache.all_summaries()), (std::vector<std::uint64_t>{60, 40, 30, 10}));
}

// In run 2 only the second player has the relic, so looking at the first player alone would miss
// it. Relic ids are compared with case.
TEST_F(RunCacheTest, RelicQueryLooksAtEveryPlayerExactly) {
  write_text(dir() / "1.run", run_json());
  write_text(dir() / "2.run",
             R"({"players":[{"character":"A","id":1},{"character":"B","id":2,"relics":[{"id":"RELIC.ANCHOR"}]}]})");
  write_text(dir() / "3.run", R"({"players":[{"character":"A","id":1,"relics":[{"id":"RELIC.ANCHOR"}]}]})");
  populate(config);
  EXPECT_EQ(timestamps(cache.summaries_with_relic("RELIC.ANCHOR")), (std::vector<std::uint64_t>{3, 2}));
  EXPECT_TRUE(cache.summaries_with_relic("relic.anchor").empty());
}

TEST_F(RunCacheTest, RunsMatchingListsCorrespond) {
  write_text(dir() / "1.run", run_json("A"));
  write_text(dir() / "2.run", run_json("B"));
  write_text(dir() / "3.run", run_json("A"));
  populate(config);
  const MatchingRuns all = cache.runs_matching(StatsFilter{});
  ASSERT_EQ(all.runs.size(), 3u);
  ASSERT_EQ(all.summaries.size(), 3u);
  ASSERT_EQ(all.folds.size(), 3u);
  // The three lists are parallel: index i means the same run in each, which callers such as the
  // statistics depend on.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(all.runs[i].first, all.summaries[i]->timestamp);
    EXPECT_EQ(all.runs[i].second->players.at(0).character, all.summaries[i]->character);
    // The fold holds the character as an id from the shared name table, so it is turned back into
    // text before comparing.
    EXPECT_EQ(IdNames::text(all.folds[i]->character), all.summaries[i]->character);
  }
  StatsFilter only_a;
  only_a.characters = {"A"};
  // Newest first whatever the listing order ("100.run" sorts before "20.run") or the updates.
  write_text(dir() / "100.run", run_json("A"));
  write_text(dir() / "20.run", run_json("A"));
  populate(config);
  // Queries anew at each call, so the same helper shows the state after every change below. Run 2
  // never appears, as its character is B.
  const auto ids = [&] {
    std::vector<std::uint64_t> out;
    for (const auto& [id, run] : cache.runs_matching(only_a).runs) out.push_back(id);
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<std::uint64_t>{100, 20, 3, 1}));
  EXPECT_EQ(timestamps(cache.runs_matching(only_a).summaries), ids());
  // Rewriting the oldest run must replace it where it stands; an update that put it in front would
  // give 1, 100, 20, 3.
  write_text(dir() / "1.run", run_json("A"));
  WatchReport modified;
  modified.kind = WatchKind::Modify;
  modified.paths = {dir() / "1.run"};
  watches.made.back()->callback(modified);
  EXPECT_EQ(ids(), (std::vector<std::uint64_t>{100, 20, 3, 1}));
  // No report is sent for these removals, so the next fill has to drop both runs by itself,
  // leaving 3 and 1.
  fs::remove(dir() / "100.run");
  fs::remove(dir() / "20.run");
  populate(config);
  EXPECT_EQ(cache.runs_matching(only_a).runs.size(), 2u);
  // Run 2 does not match the filter but can still be fetched by id; id 4 was never written and
  // gives null.
  ASSERT_NE(cache.run_by_id(2), nullptr);
  EXPECT_EQ(cache.run_by_id(2)->players.at(0).character, "B");
  EXPECT_EQ(cache.run_by_id(4), nullptr);
}

}  // namespace
}  // namespace varn
