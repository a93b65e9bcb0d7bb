// The run library's varn-probe subcommands, run as a developer runs them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "library_fixture.hpp"

namespace varn::testing {
namespace {

// Starts the built varn-probe through a shell once per command line and compares exit code and
// standard output with what is expected. The test first fills the fixture's history folder with
// runs, then goes through a table of commands, with probe() turning each into a ProbeRun. A
// process that did not exit normally keeps the exit code -1, which matches no expected code.
struct ProbeRun {
  int exit_code = -1;
  std::string out;
};

ProbeRun probe(const std::string& args) {
  const fs::path binary = fs::path(VARN_BIN_DIR) / "varn-probe";
  EXPECT_TRUE(fs::exists(binary)) << "build the varn-probe target first";
  FILE* pipe = ::popen(("'" + binary.string() + "' " + args + " 2>/dev/null").c_str(), "r");
  ProbeRun run;
  char buf[4096];
  // Empties the pipe before pclose waits for the process; a child blocked on a full pipe would
  // otherwise never exit.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) run.out.append(buf, n);
  const int status = ::pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

using ProbeLibrary = AppDataTest;

TEST_F(ProbeLibrary, Subcommands) {
  const fs::path hist = history("10", "profile1");
  write_text(hist / "7.run", run_json("CHARACTER.IRONCLAD", R"("win":true)"));
  write_text(hist / "abc.run", run_json());
  write_text(hist / "8.run", "{");
  fs::create_directories(steam_dir() / "9");
  const std::string dir = "'" + hist.string() + "'";
  struct Case {
    std::string args;
    int exit_code;
    std::string out;
  };
  // Exit code 1 comes with its message on standard output, while the missing filter argument gives
  // 2 and no output there. Ids sort as text, so "10" precedes "9". The unfinished 8.run is still
  // listed, and abc.run, having no number, comes last with "-".
  const Case cases[] = {
      {"steam-ids", 0, "[\"10\",\"9\"]\n"},
      {"profiles 10", 0, "[\"profile1\"]\n"},
      {"profiles ..", 1, "Invalid Steam id: ..\n"},
      {"list-runs " + dir, 0, "7\t" + (hist / "7.run").string() + "\n8\t" + (hist / "8.run").string() + "\n-\t" +
                                  (hist / "abc.run").string() + "\n"},
      {"list-runs /nonexistent", 1, "History directory not found: /nonexistent\n"},
      {"filter '{\"ascension_min\":2,\"results\":[\"win\"]}'", 0,
       R"({"ascension_max":null,"ascension_min":2,"build_versions":[],"characters":[],"date_from":null,)"
       R"("date_to":null,"game_mode":[],"last_act":null,"player_count":null,"results":["win"]})"
       "\n"},
      {"filter '[1]'", 1, "invalid type: integer `1`, expected a sequence\n"},
      {"filter", 2, ""},
  };
  for (const Case& c : cases) {
    const ProbeRun run = probe(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args;
    EXPECT_EQ(run.out, c.out) << c.args;
  }
  const ProbeRun stats = probe("stats " + dir + " 1");
  EXPECT_EQ(stats.exit_code, 0);
  EXPECT_THAT(stats.out, ::testing::StartsWith(R"({"total_runs":1,"total_wins":1,)"));
}

}  // namespace
}  // namespace varn::testing
