// list-runs DIR: the run files of a folder in path order, one a line as "{run id}\t{path}",
// "-" for a name that gives no id or the id 0 (such files are never cached).
#include <cstdio>

#include "core/read_file.hpp"
#include "library/history.hpp"
#include "core/log.hpp"
#include "probe/commands.hpp"

namespace varn::probe {

int run_list_runs(int argc, char** argv) {
  if (argc != 1) {
    varn::log_text("usage: varn-probe list-runs DIR\n");
    return 2;
  }
  auto paths = list_run_files(AppConfig{"", "", argv[0]});
  if (!paths) {
    std::printf("%s\n", paths.error().c_str());
    return 1;
  }
  for (const auto& path : *paths) {
    const auto id = run_id_from_path(path);
    const std::string shown = id && *id != 0 ? std::to_string(*id) : "-";
    std::printf("%s\t%s\n", shown.c_str(), path_text(path).c_str());
  }
  return 0;
}

}  // namespace varn::probe
