// The dispatcher as the developer tool drives it: `varn-probe session` over standard input.
#include <gtest/gtest.h>

#include <cstdio>

#include "library_fixture.hpp"

namespace varn::testing {
namespace {

using Session = AppDataTest;

// Runs the tool as a child process on a file of commands and returns its whole standard output.
// The shell redirects `input.txt` into it, and the single quotes keep paths with spaces in one
// piece, so neither path may itself hold a single quote.
std::string run_session(const fs::path& dir, const std::string& input) {
  const fs::path probe = fs::path(VARN_BIN_DIR) / "varn-probe";
  EXPECT_TRUE(fs::exists(probe)) << "build the varn-probe target first";
  write_text(dir / "input.txt", input);
  const std::string command = "'" + probe.string() + "' session < '" + (dir / "input.txt").string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buf[4096];
  // Appends by the count read, so a short last block brings no stale bytes along. Reading to the
  // end before `pclose` lets the child finish writing, where an early close could end it with a
  // broken pipe.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  // Error answers are ordinary output: the session below gives four of them and must still exit
  // with status 0.
  EXPECT_EQ(::pclose(pipe), 0);
  return out;
}

TEST_F(Session, LinesRunThroughTheDispatcherAndTheRunCache) {
  const fs::path hist = root() / "hist";
  write_text(hist / "1.run", run_json("CHARACTER.IRONCLAD", R"("win":true)"));
  const std::string input = "get_all_runs\n"
                            "save_custom_path {\"path\":\"" + hist.string() + "\"}\n"
                            "get_runs_for_relic {\"relicId\":\"RELIC.NOPE\"}\n"
                            "get_run_detail {\"timestamp\":\"1\"}\n"
                            "\n"
                            "wait 1\n"
                            "set_close_behavior {\"behavior\":\"quit\"}\n"
                            "Get_close_behavior\n"
                            "export_local_data {}\n"
                            "get_profiles {\n";
  const std::string config = R"({"steam_id":"","profile":"","custom_history_path":")" + hist.string() + R"("})";
  // Ten lines go in and eight answers come out, in order, since the blank line and `wait 1` print
  // nothing.
  EXPECT_EQ(run_session(root(), input),
            "err No configuration found. Please run initialization first.\n"
            "ok " + config + "\n"
            "ok []\n"
            "err invalid args `timestamp` for command `get_run_detail`: invalid type: string \"1\", expected u64\n"
            "ok null\n"
            "err Command Get_close_behavior not found\n"
            "ok {\"config\":" + config + ",\"update_prefs\":{\"close_behavior\":\"quit\"}}\n"
            "err EOF while parsing an object at line 1 column 1\n");
}

}  // namespace
}  // namespace varn::testing
