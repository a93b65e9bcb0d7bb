// varn-probe stats DIR STEAM_ID: the statistics summary of every run file in a folder, read
// as the run cache reads them (unreadable files are reported and skipped).
#include <cstdio>
#include <memory>

#include "library/history.hpp"
#include "probe/library_commands.hpp"
#include "records/read_run_file.hpp"
#include "records/run_summary.hpp"
#include "records/serialize.hpp"
#include "stats/compute_stats.hpp"

namespace varn::probe {

int stats(Args args) {
  if (args.size() != 2) return fail("usage: varn-probe stats DIR STEAM_ID");
  const std::string steam_id = args[1];
  auto paths = list_run_files(AppConfig{"", "", args[0]});
  if (!paths) return fail(paths.error());
  std::vector<SharedRun> runs;
  std::vector<RunSummary> summaries;
  for (const auto& path : *paths) {
    const auto id = run_id_from_path(path);
    if (!id || *id == 0) continue;
    auto run = read_run_file(path);
    if (!run) {
      std::fprintf(stderr, "skip: %s\n", run.error().c_str());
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
