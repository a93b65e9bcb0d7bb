// varn-probe list-runs DIR: the run files of a folder in path order, each with its run id
// ("-" when the name gives none; such files are never cached).
#include <cstdio>

#include "core/read_file.hpp"
#include "library/history.hpp"
#include "probe/library_commands.hpp"

namespace varn::probe {

int list_runs(Args args) {
  if (args.size() != 1) return fail("usage: varn-probe list-runs DIR");
  auto paths = list_run_files(AppConfig{"", "", args[0]});
  if (!paths) return fail(paths.error());
  for (const auto& path : *paths) {
    const auto id = run_id_from_path(path);
    const std::string shown = id && *id != 0 ? std::to_string(*id) : "-";
    std::printf("%s\t%s\n", shown.c_str(), path_text(path).c_str());
  }
  return 0;
}

}  // namespace varn::probe
