// stats DIR STEAM_ID: the statistics summary of every run file in a folder, read as the
// run cache reads them (unreadable files are reported on standard error and skipped).
#include <cstdio>
#include <memory>

#include "library/history.hpp"
#include "core/log.hpp"
#include "probe/commands.hpp"
#include "records/read_run_file.hpp"
#include "records/run_summary.hpp"
#include "records/serialize.hpp"
#include "stats/compute_stats.hpp"

namespace varn::probe {

int run_stats(int argc, char** argv) {
  if (argc != 2) {
    varn::log_text("usage: varn-probe stats DIR STEAM_ID\n");
    return 2;
  }
  const std::string steam_id = argv[1];
  auto paths = list_run_files(AppConfig{"", "", argv[0]});
  if (!paths) {
    std::printf("%s\n", paths.error().c_str());
    return 1;
  }
  std::vector<SharedRun> runs;
  std::vector<RunSummary> summaries;
  for (const auto& path : *paths) {
    const auto id = run_id_from_path(path);
    if (!id || *id == 0) continue;
    auto run = read_run_file(path);
    if (!run) {
      varn::log_text("skip: " + run.error() + "\n");
      continue;
    }
    auto shared = std::make_shared<const RunFile>(std::move(*run));
    summaries.push_back(build_run_summary(*shared, *id, steam_id));
    runs.emplace_back(*id, std::move(shared));
  }
  std::printf("%s\n", to_json(compute_stats(runs, summaries, steam_id)).c_str());
  return 0;
}

}  // namespace varn::probe
