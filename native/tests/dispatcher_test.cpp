/*
 * Drives the command dispatcher in-process and checks which names it accepts, how it words
 * argument errors, and what the close and tray commands do to the app. Most tests go through
 * `outcome`, which puts "err " before a failure and gives a success as its bare JSON text.
 * Argument errors and accepted arguments are two halves of one check: a bad argument must stop the
 * call before any effect, and a good one must get as far as an error or result from the command
 * itself. State is then read back from the fake app, the process flags and the test's root
 * directory.
 */
#include "commands/dispatcher.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "command_fixture.hpp"

namespace varn::testing {
namespace {

// The tests find the commands through this list, so a command added to the dispatcher but not here
// goes unnoticed. One that is removed or renamed there fails the lookup below.
constexpr std::string_view kNames[] = {
    "initialize", "reset_to_auto_detect", "get_profiles", "save_user_config", "save_custom_path",
    "get_all_runs", "get_runs_page", "get_run_detail", "get_raw_run_data", "get_stats_summary",
    "get_runs_for_relic", "get_run_directory_info", "is_portable", "get_app_environment", "set_tray_label",
    "ack_close_request", "force_quit", "get_close_behavior", "set_close_behavior", "get_dismissed_version",
    "set_dismissed_version", "clear_dismissed_version", "mark_startup_success", "load_local_storage",
    "save_local_storage", "export_local_data", "write_export_file", "start_oauth_server"};

using Dispatcher = CommandTest;

TEST_F(Dispatcher, FindsExactlyTheTwentyEightNames) {
  for (std::string_view name : kNames) EXPECT_TRUE(is_command(name)) << name;
  // Near misses show that a name is matched whole and byte for byte: a change of case, a trailing
  // space or newline, one letter too many and one too few must all fail.
  for (std::string_view name : {"Initialize", "get_runs_page ", "get_runs_for_relicx", "GET_ALL_RUNS", "",
                                "initialize\n", "plugin:window|close", "get_stats_summar"}) {
    EXPECT_FALSE(is_command(name));
    EXPECT_EQ(outcome(name), "err Command " + std::string(name) + " not found");
  }
}

// Every argument fault answers before the body runs: nothing is written or emitted.
TEST_F(Dispatcher, ArgumentErrors) {
  // `error` is the text without the "err " that `outcome` puts in front; the loop below adds it.
  struct Case {
    const char* name;
    const char* args;
    const char* error;
  };
  // A missing key and a key holding null are different faults: `{}` reports a missing required
  // key, `{"steamId":null}` an invalid type. Keys are case-sensitive, and an array in place of the
  // object counts as having no keys. For numbers, -1 is an integer outside the range and gives
  // "invalid value", while 1.5 and 1.0 are floating point and give "invalid type".
  // 18446744073709551616 is one more than the largest u64, so it is read as floating point and
  // reported as `1.8446744073709552e19`.
  const Case cases[] = {
      {"get_profiles", "{}",
       "invalid args `steamId` for command `get_profiles`: command get_profiles missing required key steamId"},
      {"get_profiles", R"({"steamId":null})",
       "invalid args `steamId` for command `get_profiles`: invalid type: null, expected a string"},
      {"get_profiles", R"({"steamid":"1"})",
       "invalid args `steamId` for command `get_profiles`: command get_profiles missing required key steamId"},
      {"get_profiles", "[]",
       "invalid args `steamId` for command `get_profiles`: command get_profiles missing required key steamId"},
      // The first failing parameter in list order is reported.
      {"save_user_config", R"({"steamId":"1"})",
       "invalid args `profile` for command `save_user_config`: command save_user_config missing required key "
       "profile"},
      {"save_user_config", R"({"profile":5})",
       "invalid args `steamId` for command `save_user_config`: command save_user_config missing required key "
       "steamId"},
      {"save_user_config", R"({"steamId":5,"profile":5})",
       "invalid args `steamId` for command `save_user_config`: invalid type: integer `5`, expected a string"},
      {"save_custom_path", R"({"path":["/x"]})",
       "invalid args `path` for command `save_custom_path`: invalid type: sequence, expected a string"},
      {"get_runs_for_relic", R"({"relicId":true})",
       "invalid args `relicId` for command `get_runs_for_relic`: invalid type: boolean `true`, expected a string"},
      {"get_run_detail", "{}",
       "invalid args `timestamp` for command `get_run_detail`: command get_run_detail missing required key "
       "timestamp"},
      {"get_run_detail", R"({"timestamp":"5"})",
       "invalid args `timestamp` for command `get_run_detail`: invalid type: string \"5\", expected u64"},
      {"get_run_detail", R"({"timestamp":-1})",
       "invalid args `timestamp` for command `get_run_detail`: invalid value: integer `-1`, expected u64"},
      {"get_run_detail", R"({"timestamp":1.5})",
       "invalid args `timestamp` for command `get_run_detail`: invalid type: floating point `1.5`, expected u64"},
      {"get_raw_run_data", R"({"timestamp":1.0})",
       "invalid args `timestamp` for command `get_raw_run_data`: invalid type: floating point `1.0`, expected "
       "u64"},
      {"get_raw_run_data", R"({"timestamp":18446744073709551616})",
       "invalid args `timestamp` for command `get_raw_run_data`: invalid type: floating point "
       "`1.8446744073709552e19`, expected u64"},
      {"get_raw_run_data", R"({"timestamp":null})",
       "invalid args `timestamp` for command `get_raw_run_data`: invalid type: null, expected u64"},
      {"get_runs_page", R"({"filter":5})",
       "invalid args `filter` for command `get_runs_page`: invalid type: integer `5`, expected struct StatsFilter"},
      {"get_stats_summary", R"({"filter":"all"})",
       "invalid args `filter` for command `get_stats_summary`: invalid type: string \"all\", expected struct "
       "StatsFilter"},
      {"set_tray_label", R"({"minimizeLabel":"a"})",
       "invalid args `quitLabel` for command `set_tray_label`: command set_tray_label missing required key "
       "quitLabel"},
      {"set_close_behavior", R"({"behavior":1})",
       "invalid args `behavior` for command `set_close_behavior`: invalid type: integer `1`, expected a string"},
      {"set_dismissed_version", R"({"version":null})",
       "invalid args `version` for command `set_dismissed_version`: invalid type: null, expected a string"},
      {"save_local_storage", "{}",
       "invalid args `data` for command `save_local_storage`: command save_local_storage missing required key "
       "data"},
      {"save_local_storage", R"({"data":null})",
       "invalid args `data` for command `save_local_storage`: invalid type: null, expected a map"},
      {"save_local_storage", R"({"data":[["a","b"]]})",
       "invalid args `data` for command `save_local_storage`: invalid type: sequence, expected a map"},
      {"save_local_storage", R"({"data":{"a":"x","b":1}})",
       "invalid args `data` for command `save_local_storage`: invalid type: integer `1`, expected a string"},
      {"write_export_file", R"({"path":"/tmp/x"})",
       "invalid args `content` for command `write_export_file`: command write_export_file missing required key "
       "content"},
  };
  // The arguments are printed on a mismatch because many rows share a command name.
  for (const Case& c : cases) EXPECT_EQ(outcome(c.name, c.args), std::string("err ") + c.error) << c.args;
  // The cases share one fixture, so these three checks after the loop cover every call in it. A
  // body that ran by mistake would show up as a file under the root, an event or a tray menu.
  EXPECT_TRUE(std::filesystem::is_empty(root()));
  EXPECT_TRUE(app->events().empty());
  EXPECT_TRUE(app->main_tray.menu.empty());
}

// With nothing configured, these commands fail on the missing configuration. That error therefore
// proves that the arguments were accepted, since a rejected one would have answered "invalid args"
// first.
TEST_F(Dispatcher, AcceptedArgumentsReachTheBody) {
  const std::string no_config = "err No configuration found. Please run initialization first.";
  struct Case {
    const char* name;
    const char* args;
  };
  // The timestamps include both ends of the u64 range, 0 and 18446744073709551615. A filter may be
  // absent, null or an empty object, and an empty relic id is still a valid string.
  for (const Case& c : {Case{"get_run_detail", R"({"timestamp":0})"},
                        Case{"get_run_detail", R"({"timestamp":18446744073709551615})"},
                        Case{"get_raw_run_data", R"({"timestamp":42})"}, Case{"get_runs_page", "{}"},
                        Case{"get_runs_page", R"({"filter":null,"page":2})"},
                        Case{"get_stats_summary", R"({"filter":{}})"},
                        Case{"get_runs_for_relic", R"({"relicId":""})"}}) {
    EXPECT_EQ(outcome(c.name, c.args), no_config) << c.name << c.args;
  }
  // Optional texts: absent and null mean none.
  EXPECT_EQ(outcome("set_close_behavior", "{}"), "null");
  // This differs from the null `steamId` above, which is an error because that text is required.
  EXPECT_EQ(outcome("set_close_behavior", R"({"behavior":null})"), "null");
  // Neither call left a behavior behind, so reading it back gives null.
  EXPECT_EQ(outcome("get_close_behavior"), "null");
}

// A bytes payload has no keys to look up. A command that requires an argument must say so in its
// own wording, one that takes none runs as usual, and an unknown name is still reported as not
// found. These calls bypass `outcome`, so the errors have no "err " prefix.
TEST_F(Dispatcher, BytesPayload) {
  auto r = dispatch_command_with_bytes(ctx, "get_profiles");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(),
            "invalid args `steamId` for command `get_profiles`: command get_profiles expected a value for key "
            "steamId but the IPC call used a bytes payload");
  EXPECT_EQ(dispatch_command_with_bytes(ctx, "get_close_behavior").value(), "null");
  EXPECT_EQ(dispatch_command_with_bytes(ctx, "nope").error(), "Command nope not found");
}

// The first half checks that labels reach the tray menu and that a tray failure comes back
// unchanged. The second half checks that acknowledging a close and forcing a quit differ in their
// effect on the flags and on exit.
TEST_F(Dispatcher, CloseAndTrayCommands) {
  EXPECT_EQ(outcome("set_tray_label", R"({"minimizeLabel":"Réduire","quitLabel":"Quitter"})"), "null");
  // The labels land at positions 1 and 2, so inserting or reordering menu items breaks these
  // lines.
  EXPECT_EQ(app->main_tray.menu[1].text, "Réduire");
  EXPECT_EQ(app->main_tray.menu[2].text, "Quitter");
  // From here on the fake tray refuses `set_menu`, and its text must become the command's error.
  app->main_tray.fail_with = "failed to create menu item";
  EXPECT_EQ(outcome("set_tray_label", R"({"minimizeLabel":"a","quitLabel":"b"})"), "err failed to create menu item");

  // Set by hand, as no close request takes place in this test; without it the check after the
  // acknowledgement would prove nothing.
  ProcessFlags::set(flags.CLOSE_PENDING);
  EXPECT_EQ(outcome("ack_close_request"), "null");
  EXPECT_FALSE(ProcessFlags::is_set(flags.CLOSE_PENDING));
  // Checked before `force_quit`, so that an exit caused by the acknowledgement cannot be mistaken
  // for the one expected below.
  EXPECT_TRUE(app->exits().empty());
  EXPECT_EQ(outcome("force_quit"), "null");
  EXPECT_TRUE(ProcessFlags::is_set(flags.FORCE_QUIT));
  // Comparing the whole list also catches a second exit request, not just a wrong code.
  EXPECT_EQ(app->exits(), std::vector<int>{0});
}

}  // namespace
}  // namespace varn::testing
