// Parsed runs through everything that reads them: summary, detail, filter, runs page,
// statistics and the JSON writers. No crash, no sanitizer report, every answer valid JSON,
// and the runs page and statistics agree with the filter.
//
// Input: a first line with a filter's JSON (anything else means no filter), then up to
// eight run texts separated by lines "--". The first byte's low bit picks the Steam id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "json/parse.hpp"
#include "library/filter.hpp"
#include "library/runs_page.hpp"
#include "records/read_run_file.hpp"
#include "records/run_detail.hpp"
#include "records/run_summary.hpp"
#include "records/serialize.hpp"
#include "stats/compute_stats.hpp"
#include "stats/sort_orders.hpp"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

void require_json(const std::string& text) { require(varn::json::parse_value(text).ok()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string steam_id = size > 0 && (data[0] & 1) ? "76561198000000001" : "";

  varn::StatsFilter filter;
  const auto first_end = input.find('\n');
  if (auto value = varn::json::parse_value(input.substr(0, first_end)); value.ok()) {
    if (auto read = varn::read_stats_filter(&*value); read.ok()) filter = std::move(*read);
  }
  input = first_end == std::string_view::npos ? std::string_view() : input.substr(first_end + 1);

  std::vector<varn::SharedRun> runs;
  std::vector<varn::RunSummary> summaries;
  while (!input.empty() && runs.size() < 8) {
    const auto end = input.find("\n--\n");
    const std::string_view text = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 4);
    auto run = varn::parse_run_file(text);
    if (!run.ok()) continue;
    const std::uint64_t id = 1700000000 + runs.size() * 997;
    auto shared = std::make_shared<const varn::RunFile>(std::move(*run));
    varn::RunSummary summary = varn::build_run_summary(*shared, id, steam_id);
    require_json(varn::to_json(summary));
    require_json(varn::to_json(varn::build_run_detail(*shared, id, steam_id)));
    runs.emplace_back(id, shared);
    summaries.push_back(std::move(summary));
  }

  std::vector<varn::SharedRun> matching_runs;
  std::vector<varn::RunSummary> matching;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (!filter.matches(summaries[i])) continue;
    matching_runs.push_back(runs[i]);
    matching.push_back(summaries[i]);
  }
  std::vector<varn::RunSummary> newest_first = summaries;
  varn::sort_summaries_newest_first(newest_first);
  require_json(varn::to_json(newest_first));
  const varn::RunsPage page = varn::build_runs_page(newest_first, filter);
  require(page.runs.size() == matching.size());
  require_json(varn::to_json(page));
  const varn::StatsSummary stats = varn::compute_stats(matching_runs, matching, steam_id);
  require_json(varn::to_json(stats));
  return 0;
}
