// The run query commands through the dispatcher, over a real run cache.
#include <gtest/gtest.h>

#include "command_fixture.hpp"

namespace varn::testing {
namespace {

// Starts each test with two runs on disk, a won run 100 and run 200, but without config.json and
// with an unfilled cache, so a test decides for itself whether a configuration exists and whether
// initialize has run.
class RunCommands : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    write_text(history("7", "profile1") / "100.run", run_json("CHARACTER.IRONCLAD", R"("win":true)"));
    write_text(history("7", "profile1") / "200.run", run_json("CHARACTER.SILENT"));
  }
  void write_config() { write_text(config_file(), R"({"steam_id":"7","profile":"profile1"})"); }
  std::string folder() const { return history("7", "profile1").string(); }
};

constexpr const char* kNoConfig = "err No configuration found. Please run initialization first.";

// The configuration in memory and the one on disk are separate: a valid config.json does not help
// the cache commands until a fill has taken place.
TEST_F(RunCommands, CacheCommandsNeedAFilledCacheEvenWithConfigJson) {
  for (bool with_file : {false, true}) {
    if (with_file) write_config();
    // Each command gets arguments it accepts, so the error can only come from the unfilled cache.
    for (auto [name, args] : {std::pair{"get_all_runs", "{}"}, {"get_runs_page", "{}"},
                              {"get_stats_summary", "{}"}, {"get_runs_for_relic", R"({"relicId":"RELIC.X"})"},
                              {"get_run_detail", R"({"timestamp":100})"}}) {
      EXPECT_EQ(outcome(name, args), kNoConfig) << name << with_file;
    }
  }
  // These two read config.json instead of the cache.
  EXPECT_EQ(outcome("get_run_directory_info"), R"({"path":")" + folder() + R"(","file_count":2})");
  // The first 12 characters are exactly {"players":[ and are enough to show that the file's
  // content came back.
  EXPECT_EQ(outcome("get_raw_run_data", R"({"timestamp":200})").substr(0, 12), R"({"players":[)");
}

TEST_F(RunCommands, ConfigJsonCommandsWithoutAConfiguration) {
  EXPECT_EQ(outcome("get_run_directory_info"), kNoConfig);
  EXPECT_EQ(outcome("get_raw_run_data", R"({"timestamp":100})"), kNoConfig);
}

// The initialize command reads config.json and fills the cache, after which the queries refused
// before give answers.
TEST_F(RunCommands, InitializeFillsTheCacheForEveryQuery) {
  write_config();
  EXPECT_EQ(outcome("initialize"), R"({"status":"ready","config":{"steam_id":"7","profile":"profile1"}})");
  auto all = outcome("get_all_runs");
  EXPECT_LT(all.find(R"("timestamp":200)"), all.find(R"("timestamp":100)"));  // newest first
  const std::string whole = outcome("get_runs_page");
  // A filter that is left out, null or empty means the same: no restriction.
  EXPECT_EQ(outcome("get_runs_page", R"({"filter":null})"), whole);
  EXPECT_EQ(outcome("get_runs_page", R"({"filter":{}})"), whole);
  auto page = outcome("get_runs_page", R"({"filter":{"results":["win"]}})");
  EXPECT_NE(page.find(R"("first_ascension_clear":true)"), std::string::npos) << page;
  // Only run 100 is a win, yet the total is 2: it counts the runs before the filter is applied.
  EXPECT_NE(page.find(R"("total":2)"), std::string::npos) << page;
  EXPECT_EQ(outcome("get_runs_for_relic", R"({"relicId":"RELIC.NONE"})"), "[]");
  EXPECT_EQ(outcome("get_run_detail", R"({"timestamp":42})"), "err Run file not found: 42.run");
  EXPECT_EQ(outcome("get_raw_run_data", R"({"timestamp":42})"), "err Run file not found: 42.run");
  EXPECT_NE(outcome("get_stats_summary").find(R"("total_runs":2)"), std::string::npos);
}

// Upper case sorts before the underscore and that before lower case, in nested objects too, while
// arrays keep their order. Values are written anew, so 1.50 becomes 1.5 and the escaped letter
// appears as itself.
TEST_F(RunCommands, RawRunDataKeepsEveryMemberWithKeysInByteOrder) {
  write_config();
  write_text(history("7", "profile1") / "300.run",
             R"({"zeta":1, "players":[], "Alpha":{"b":[1.50,{"d":null,"c":-2}],"a":"\u00e9"}, "_x":true})");
  EXPECT_EQ(outcome("get_raw_run_data", R"({"timestamp":300})"),
            R"({"Alpha":{"a":"é","b":[1.5,{"c":-2,"d":null}]},"_x":true,"players":[],"zeta":1})");
  write_text(history("7", "profile1") / "301.run", R"({"players":[]} x)");
  auto broken = outcome("get_raw_run_data", R"({"timestamp":301})");
  // Searching backwards from position 0 matches only at the start, so the text after "trailing
  // characters" is left open.
  EXPECT_EQ(broken.rfind("err Failed to parse " + folder() + "/301.run: trailing characters", 0), 0u) << broken;
}

// A Steam id or profile from the web interface or config.json is one plain folder name.
TEST_F(RunCommands, FolderNamesThatWouldLeaveTheirFolderAreRefused) {
  struct Case {
    const char* name;
    const char* args;
    const char* error;
  };
  // Refused are the empty name, "." and ".." and names with a slash or backslash. The error
  // repeats the value as it was received, after JSON unescaping.
  for (const Case& c : {Case{"get_profiles", R"({"steamId":".."})", "Invalid Steam id: .."},
                        Case{"get_profiles", R"({"steamId":"7/../8"})", "Invalid Steam id: 7/../8"},
                        Case{"get_profiles", R"({"steamId":""})", "Invalid Steam id: "},
                        Case{"save_user_config", R"({"steamId":"7","profile":"/etc"})", "Invalid profile: /etc"},
                        Case{"save_user_config", R"({"steamId":"7","profile":"a\\b"})", "Invalid profile: a\\b"},
                        Case{"save_user_config", R"({"steamId":"7","profile":"."})", "Invalid profile: ."}}) {
    EXPECT_EQ(outcome(c.name, c.args), std::string("err ") + c.error) << c.args;
  }
  // The refused save must come to nothing: the names are checked before config.json is written.
  EXPECT_FALSE(fs::exists(config_file()));
  // Written directly, past the save command, to show that the names are checked again when the
  // file is read.
  write_text(config_file(), R"({"steam_id":"..","profile":"profile1"})");
  EXPECT_EQ(outcome("get_run_directory_info"), "err Invalid Steam id: ..");
  EXPECT_EQ(outcome("get_raw_run_data", R"({"timestamp":100})"), "err Invalid Steam id: ..");
}

// Either kind of installation is accepted; what counts is that both commands agree on it.
TEST_F(RunCommands, InstallationKind) {
  auto portable = outcome("is_portable");
  ASSERT_TRUE(portable == "true" || portable == "false");
  EXPECT_EQ(outcome("get_app_environment"), portable == "true" ? "\"portable\"" : "\"installed\"");
}

}  // namespace
}  // namespace varn::testing
