/*
 * Calls the run commands as the interface does and checks the JSON text or the error each gives
 * back. A configuration is saved through the command itself, which also fills the run cache from a
 * temporary history folder. Later calls are answered from that cache, from the history folder or
 * from the stored config.json, and the tests change one of these at a time to show which one a
 * command depends on. The folder watcher is a fake that stays silent unless it is fed, so files
 * added later go unreported.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands/runs.hpp"
#include "library/config_file.hpp"
#include "library_fixture.hpp"

namespace varn {
namespace {

using ::testing::StartsWith;
using testing::run_json;
using testing::write_text;
namespace fs = std::filesystem;

// Members are destroyed in reverse order, so the cache goes first, while the FakeWatches its
// factory points to still exists.
class ArmsTest : public testing::AppDataTest {
 protected:
  fs::path dir() const { return history("1", "profile1"); }
  // Configures Steam id 1 / profile1 through the command, as the interface does.
  void configure() {
    fs::create_directories(dir());
    ::testing::internal::CaptureStderr();
    // What the command prints to standard error is captured and dropped, which keeps the test
    // output quiet.
    auto saved = arms::save_user_config("1", "profile1", cache, sink);
    ::testing::internal::GetCapturedStderr();
    // An ASSERT in a helper leaves only the helper; the calling test carries on after the failure
    // is recorded.
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(*saved, R"({"steam_id":"1","profile":"profile1"})");
  }

  testing::FakeWatches watches;
  std::shared_ptr<testing::RecordingSink> sink = std::make_shared<testing::RecordingSink>();
  RunCache cache{watches.factory()};
};

TEST_F(ArmsTest, EveryRunCommandNeedsAConfiguration) {
  const std::string text = "No configuration found. Please run initialization first.";
  const Result<std::string> answers[] = {
      arms::get_all_runs(cache),         arms::get_runs_page(StatsFilter{}, cache),
      arms::get_run_detail(1, cache),    arms::get_stats_summary(StatsFilter{}, cache),
      arms::get_runs_for_relic("R", cache), arms::get_raw_run_data(1),
      arms::get_run_directory_info(),
  };
  for (const auto& answer : answers) {
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), text);
  }
  // The cache's configuration does not count for the two that read config.json.
  configure();
  // With the file gone, get_all_runs still answers from the cache, while the raw data and folder
  // commands look for the stored configuration and fail.
  ASSERT_TRUE(delete_config());
  EXPECT_TRUE(arms::get_all_runs(cache));
  EXPECT_EQ(arms::get_raw_run_data(1).error(), text);
  EXPECT_EQ(arms::get_run_directory_info().error(), text);
}

TEST_F(ArmsTest, AnswersAreJsonTexts) {
  // Has to come before the run files are written, because those create the folder of Steam id 1.
  EXPECT_EQ(*arms::initialize(cache, sink), R"({"status":"no_steam_ids"})");
  write_text(dir() / "20.run", run_json("CHARACTER.SILENT", R"("win":true)"));
  write_text(dir() / "10.run", run_json());
  configure();
  EXPECT_EQ(*arms::get_profiles("1"), R"(["profile1"])");
  EXPECT_EQ(arms::get_profiles("..").error(), "Invalid Steam id: ..");
  // The newest run comes first: 20 before 10, though 10.run was written last.
  EXPECT_THAT(*arms::get_all_runs(cache), StartsWith(R"([{"timestamp":20,"character":"CHARACTER.SILENT",)"));
  EXPECT_THAT(*arms::get_runs_page(StatsFilter{}, cache), StartsWith(R"({"runs":[{"timestamp":20,)"));
  // Only 20.run carries "win":true, so one win in two runs.
  EXPECT_THAT(*arms::get_stats_summary(StatsFilter{}, cache), StartsWith(R"({"total_runs":2,"total_wins":1,)"));
  EXPECT_THAT(*arms::get_runs_for_relic("RELIC.BURNING_BLOOD", cache), StartsWith(R"([{"timestamp":20,)"));
  EXPECT_EQ(*arms::get_runs_for_relic("RELIC.NONE", cache), "[]");
  EXPECT_EQ(*arms::get_run_directory_info(), R"({"path":")" + dir().native() + R"(","file_count":2})");
  EXPECT_EQ(*arms::is_portable(), "true");  // no "uninstall" beside the test program
  EXPECT_EQ(*arms::get_app_environment(), R"("portable")");
}

TEST_F(ArmsTest, RunDetailFromCacheOrFolder) {
  write_text(dir() / "10.run", run_json());
  configure();
  EXPECT_THAT(*arms::get_run_detail(10, cache), StartsWith(R"({"summary":{"timestamp":10,)"));
  // Written after the fill without a report: read from the folder, cache unchanged.
  write_text(dir() / "11.run", run_json());
  // Run 11 isn't in the cache, so the command reads 11.run itself. The next line shows that it
  // doesn't add the run to the cache.
  EXPECT_THAT(*arms::get_run_detail(11, cache), StartsWith(R"({"summary":{"timestamp":11,)"));
  EXPECT_EQ(cache.run_by_id(11), nullptr);
  EXPECT_EQ(arms::get_run_detail(12, cache).error(), "Run file not found: 12.run");
  // Valid JSON of the wrong type: the 1 is the eighth byte of {"win":1}, hence column 8.
  write_text(dir() / "13.run", "{\"win\":1}");
  EXPECT_EQ(arms::get_run_detail(13, cache).error(),
            "Failed to parse " + (dir() / "13.run").native() + ": invalid type: integer `1`, expected a boolean at line 1 column 8");
}

TEST_F(ArmsTest, RawRunDataIsTheDocumentWithSortedKeys) {
  configure();
  // No "players" here, so this is no run record, yet it is returned: the raw command only needs
  // valid JSON. White space goes, keys are sorted and the second "b" wins.
  write_text(dir() / "5.run", "{\n  \"b\": 1,\n  \"a\": {\"d\": [true, null], \"c\": \"x\"},\n  \"b\": 2\n}");
  EXPECT_EQ(*arms::get_raw_run_data(5), R"({"a":{"c":"x","d":[true,null]},"b":2})");
  EXPECT_EQ(arms::get_raw_run_data(6).error(), "Run file not found: 6.run");
  write_text(dir() / "7.run", "{} x");
  EXPECT_EQ(arms::get_raw_run_data(7).error(),
            "Failed to parse " + (dir() / "7.run").native() + ": trailing characters at line 1 column 4");
  // The byte 0xFF never occurs in UTF-8, so this stops at reading and the message says "read", not
  // "parse".
  write_text(dir() / "8.run", "\xFF");
  EXPECT_EQ(arms::get_raw_run_data(8).error(),
            "Failed to read " + (dir() / "8.run").native() + ": stream did not contain valid UTF-8");
}

}  // namespace
}  // namespace varn
