/*
 * Checks how a newest-first list of run summaries becomes one page of runs plus the choices for
 * the filter controls. First-clear marks, the total and the filter options are worked out over the
 * whole list, and the filter decides only which runs are shown. The helpers build short summaries
 * and reduce a page to pairs of timestamp and mark, so a failure shows just the order and the
 * marks.
 */
#include <gtest/gtest.h>

#include "library/runs_page.hpp"

namespace varn {
namespace {

// The result follows from win, so these runs are either wins or losses, never abandoned.
RunSummary summary(std::uint64_t timestamp, std::string character, std::int32_t ascension, std::uint64_t players,
                   bool win, std::string last_act = "ACT.ONE", std::string build = "0.9.2") {
  RunSummary s;
  s.timestamp = timestamp;
  s.character = std::move(character);
  s.ascension = ascension;
  s.player_count = players;
  s.win = win;
  s.result = win ? RunResult::Win : RunResult::Loss;
  s.last_act = std::move(last_act);
  s.build_id = std::move(build);
  return s;
}

// Keeps the page's order, so comparing the pairs also checks the order of the runs.
std::vector<std::pair<std::uint64_t, bool>> marks(const RunsPage& page) {
  std::vector<std::pair<std::uint64_t, bool>> out;
  for (const RunSummary& s : page.runs) out.emplace_back(s.timestamp, s.first_ascension_clear);
  return out;
}

// Newest first, as the cache gives them.
std::vector<RunSummary> cache_list() {
  return {
      summary(60, "CHARACTER.SILENT", 3, 1, true),       // later solo win: not marked
      summary(50, "CHARACTER.SILENT", 3, 2, true),       // oldest two-player win: marked
      summary(40, "CHARACTER.SILENT", 3, 1, false),      // a loss is never marked
      summary(30, "CHARACTER.SILENT", 3, 1, true),       // oldest solo win: marked
      summary(20, "CHARACTER.IRONCLAD", 3, 1, true),     // other character: marked
      summary(10, "CHARACTER.SILENT", 4, 1, false),
  };
}

TEST(RunsPage, FirstClearMarksOverAllRuns) {
  const RunsPage page = build_runs_page(cache_list(), StatsFilter{});
  EXPECT_EQ(page.total, 6u);
  EXPECT_EQ(marks(page), (std::vector<std::pair<std::uint64_t, bool>>{
                             {60, false}, {50, true}, {40, false}, {30, true}, {20, true}, {10, false}}));
}

TEST(RunsPage, FilterHidesRunsButNotMarksOrOptions) {
  StatsFilter newer_only;
  // Only the run at 60 passes. It stays unmarked because the hidden run at 30 is an older solo win
  // with the same character and ascension; marks computed after filtering would have marked it.
  newer_only.date_from = 55;
  const RunsPage page = build_runs_page(cache_list(), newer_only);
  EXPECT_EQ(page.total, 6u);
  EXPECT_EQ(marks(page), (std::vector<std::pair<std::uint64_t, bool>>{{60, false}}));
  EXPECT_EQ(page.filter_options.characters, (std::vector<std::string>{"CHARACTER.IRONCLAD", "CHARACTER.SILENT"}));
  EXPECT_EQ(page.filter_options.ascensions, (std::vector<std::int32_t>{3, 4}));
}

TEST(RunsPage, OptionsSkipEmptyTextsAndSortVersionsNewestFirst) {
  const std::vector<RunSummary> runs = {
      summary(4, "", 0, 1, false, "", "0.9.2"),
      summary(3, "CHARACTER.B", -1, 1, false, "ACT.B", "0.10.0"),
      summary(2, "CHARACTER.A", 0, 1, false, "ACT.A", ""),
      summary(1, "CHARACTER.A", 10, 1, false, "ACT.A", "0.10.0"),
  };
  const RunsPage page = build_runs_page(runs, StatsFilter{});
  // Repeated values appear once and empty texts are left out, but ascensions 0 and -1 are real
  // choices and stay.
  const FilterOptions expected{{"CHARACTER.A", "CHARACTER.B"}, {-1, 0, 10}, {"ACT.A", "ACT.B"}, {"0.10.0", "0.9.2"}};
  EXPECT_EQ(page.filter_options, expected);
  // Equal versions stay in byte order.
  const RunsPage equal = build_runs_page(
      {summary(1, "C", 0, 1, false, "A", "v1.2"), summary(2, "C", 0, 1, false, "A", "1.2"),
       summary(3, "C", 0, 1, false, "A", "01.2"), summary(4, "C", 0, 1, false, "A", "1..2")},
      StatsFilter{});
  // All four texts parse to {1, 2}, so the version comparison cannot separate them, and the result
  // does not follow the order of the runs.
  EXPECT_EQ(equal.filter_options.build_versions, (std::vector<std::string>{"01.2", "1..2", "1.2", "v1.2"}));
}

TEST(RunsPage, EmptyCache) {
  const RunsPage page = build_runs_page({}, StatsFilter{});
  EXPECT_EQ(page, RunsPage{});
}

}  // namespace
}  // namespace varn
