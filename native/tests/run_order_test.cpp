/*
 * Pins down the order of version texts, names, paths and runs. A version text becomes a list of
 * numbers, and versions are compared through those lists, so the parsing cases explain the sorting
 * ones. The sorts work in place, and each test compares the outcome with the full expected order.
 */
#include "records/run_order.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/summary.hpp"

namespace varn {
namespace {

using Parts = std::vector<std::uint64_t>;

// A part that is not an unsigned 64-bit number is skipped, while later parts still count: "-3.1"
// gives {1}. One leading plus is accepted. 18446744073709551616 is one past the maximum, so it is
// dropped, not clamped.
TEST(VersionParts, ReadsEachDottedPart) {
  struct Case {
    std::string text;
    Parts parts;
  };
  const Case cases[] = {
      {"1.2", {1, 2}},
      {"v1.2", {1, 2}},
      {"01.2", {1, 2}},
      {"1..2", {1, 2}},
      {"V1.2", {2}},          // only a lower-case v is dropped
      {"vv1.2", {2}},         // and only one
      {"1.2-beta", {1}},
      {"+3.1", {3, 1}},
      {"-3.1", {1}},
      {"++3.1", {1}},
      {"+.1", {1}},
      {"1. 2", {1}},
      {"", {}},
      {"v", {}},
      {"beta", {}},
      {".", {}},
      {"18446744073709551615.1", {18446744073709551615ULL, 1}},
      {"1.18446744073709551616", {1}},
      {"1.99999999999999999999", {1}},
      {"v1.10.1", {1, 10, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_version_parts(c.text), c.parts) << c.text;
}

TEST(VersionOrder, NewestFirstAndEqualListsKeepTheirOrder) {
  struct Case {
    std::vector<std::string> in, out;
  };
  const Case cases[] = {
      {{"1.9", "v1.10.1", "1.10", "1.10.0"}, {"v1.10.1", "1.10.0", "1.10", "1.9"}},
      // Byte-ordered set input: equal part lists stay in byte order.
      {{"01.2", "1..2", "1.2", "v1.2"}, {"01.2", "1..2", "1.2", "v1.2"}},
      {{"1.9", "V1.2"}, {"V1.2", "1.9"}},
      {{"1.2-beta", "1.0"}, {"1.0", "1.2-beta"}},
      {{"beta", "1", "v", "0"}, {"1", "0", "beta", "v"}},
      {{"1", "1.99999999999999999999"}, {"1", "1.99999999999999999999"}},
      {{}, {}},
      {{"x"}, {"x"}},
  };
  for (const auto& c : cases) {
    auto list = c.in;
    sort_versions_newest_first(list);
    EXPECT_EQ(list, c.out);
  }
  // Here less means "comes earlier": "2" against "10" is greater, so 2 lands after 10. With a
  // shared prefix the longer list goes first, which puts "1.0" before "1".
  EXPECT_EQ(compare_versions_desc("1.2", "v1.2"), std::weak_ordering::equivalent);
  EXPECT_EQ(compare_versions_desc("2", "10"), std::weak_ordering::greater);
  EXPECT_EQ(compare_versions_desc("1.0", "1"), std::weak_ordering::less);
}

TEST(ByteOrder, NamesAndPaths) {
  // Bytes compare as unsigned values, so the lead byte 0xc3 sorts after every ASCII letter.
  std::vector<std::string> names{"9", "a", "10", "B", "A", "\xc3\xa9", "ab"};
  sort_names(names);
  EXPECT_EQ(names, (std::vector<std::string>{"10", "9", "A", "B", "a", "ab", "\xc3\xa9"}));

  std::vector<std::filesystem::path> paths{"/h/9.run", "/h/a.run", "/h/10.run", "/h/A.run", "/h/x/1.run", "/h"};
  sort_paths(paths);
  EXPECT_EQ(paths, (std::vector<std::filesystem::path>{"/h", "/h/10.run", "/h/9.run", "/h/A.run", "/h/a.run",
                                                       "/h/x/1.run"}));
}

TEST(RunOrder, NewestFirst) {
  std::vector<RunSummary> runs(3);
  runs[0].timestamp = 5;
  runs[1].timestamp = 18446744073709551615ULL;
  runs[2].timestamp = 7;
  std::vector<const RunSummary*> refs{&runs[0], &runs[1], &runs[2]};
  sort_runs_newest_first(refs);
  EXPECT_EQ(refs, (std::vector<const RunSummary*>{&runs[1], &runs[2], &runs[0]}));
  // This must follow the pointer check: sorting the summaries in place changes which run each
  // pointer in refs refers to.
  sort_summaries_newest_first(runs);
  EXPECT_EQ(runs[0].timestamp, 18446744073709551615ULL);
  EXPECT_EQ(runs[1].timestamp, 7u);
  EXPECT_EQ(runs[2].timestamp, 5u);
}

}  // namespace
}  // namespace varn
