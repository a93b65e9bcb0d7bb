// Every file the run generator writes reads back: the valid ones with the counts the
// generator recorded, the broken ones with the failure their fault calls for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "records/read_run_file.hpp"

namespace {

namespace fs = std::filesystem;

// One run of the generator. `args` goes into the shell command unquoted so that it splits into
// separate options.
struct Corpus {
  const char* name;
  const char* args;
  bool every_fault = false;  // the seed is known to produce each kind of fault
};

// GoogleTest finds this overload by argument type and prints the short name for a parameter.
void PrintTo(const Corpus& corpus, std::ostream* os) { *os << corpus.name; }

// Gives each test its own directory, named after the corpus and the process id, so that corpora
// running at the same time do not share files.
class GeneratedCorpus : public ::testing::TestWithParam<Corpus> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("varn-corpus-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(GeneratedCorpus, EveryFileReadsAsWritten) {
  const fs::path out = dir_ / "runs";
  const fs::path manifest = dir_ / "manifest";
  const std::string cmd = "python3 '" + std::string(VARN_SOURCE_ROOT) + "/tools/gen_runs.py' --out '" +
                          out.string() + "' --manifest '" + manifest.string() + "' " +
                          GetParam().args + " > /dev/null";
  // Nothing below makes sense without the generated files and manifest, so a failed generator ends
  // the test.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  // What each kind of fault must fail with (besides the common prefix and position).
  const std::map<std::string, std::vector<std::string>> fault_messages = {
      {"truncated", {"EOF while parsing"}},
      {"wrong_type", {"invalid type: ", "invalid value: "}},
      {"duplicate_key", {"duplicate field `"}},
      {"missing_field", {"missing field `id`"}},
  };

  std::ifstream lines(manifest);
  std::string line;
  int files = 0;
  std::set<std::string> faults_seen;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string name, kind;
    std::size_t players = 0, points = 0, deck = 0;
    // A manifest line holds five fields separated by whitespace: file name, kind, players, map
    // points and deck size. Counts that are absent stay 0.
    fields >> name >> kind >> players >> points >> deck;
    const std::string path = (out / name).string();
    SCOPED_TRACE(path + " (" + kind + ")");
    ++files;
    auto run = varn::read_run_file(path);
    if (kind == "ok") {
      ASSERT_TRUE(run.ok()) << run.error();
      ASSERT_EQ(run->players.size(), players);
      std::size_t read_points = 0;
      for (const auto& act : run->map_point_history) read_points += act.size();
      // The manifest gives one total, so the points are summed over all acts first.
      EXPECT_EQ(read_points, points);
      EXPECT_EQ(run->players.front().deck.size(), deck);
      EXPECT_EQ(run->acts.size(), 3u);
      // The file name comes from the start time: a run started at 1700 must be in `1700.run`.
      EXPECT_EQ(std::to_string(run->start_time) + ".run", name);
      continue;
    }
    ASSERT_FALSE(run.ok());
    faults_seen.insert(kind);
    const std::string& error = run.error();
    // `rfind` with position 0 matches only at the start, which makes this a prefix check.
    EXPECT_EQ(error.rfind("Failed to parse " + path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(" at line "), std::string::npos) << error;
    // Guards the `at` below, which would throw for a kind that has no entry in the table.
    ASSERT_TRUE(fault_messages.count(kind)) << kind;
    bool expected = false;
    for (const auto& message : fault_messages.at(kind)) {
      // One matching message is enough; `wrong_type` has two because the wording depends on the
      // value.
      expected = expected || error.find(message) != std::string::npos;
    }
    EXPECT_TRUE(expected) << error;
  }
  // Without this, an empty manifest would pass with nothing checked.
  EXPECT_GT(files, 0);
  if (GetParam().every_fault) {
    // Comparing sizes is enough, because each kind in the set was found in the table above.
    EXPECT_EQ(faults_seen.size(), fault_messages.size());
  }
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
// The fixed seeds ask for the same corpus on each run.
INSTANTIATE_TEST_SUITE_P(
    Generator, GeneratedCorpus,
    ::testing::Values(
        Corpus{"solo_and_multiplayer", "--count 40 --seed 11 --multiplayer-share 0.4"},
        Corpus{"unknown_keys", "--count 8 --seed 12 --unknown-keys --deep-nesting 5000"},
        Corpus{"faults", "--count 80 --seed 13 --malformed-share 0.6", true}),
    [](const ::testing::TestParamInfo<Corpus>& p) { return std::string(p.param.name); });

}  // namespace
