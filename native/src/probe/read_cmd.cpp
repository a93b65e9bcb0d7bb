// read FILE: prints "ok" when the run file reads, else the exact error text.
#include <cstdio>

#include "core/log.hpp"
#include "probe/commands.hpp"
#include "records/read_run_file.hpp"

namespace varn::probe {

int run_read(int argc, char** argv) {
  if (argc != 1) {
    varn::log_text("usage: varn-probe read FILE\n");
    return 2;
  }
  Result<RunFile> run = read_run_file(argv[0]);
  if (!run) {
    std::printf("%s\n", run.error().c_str());
    return 1;
  }
  std::printf("ok\n");
  return 0;
}

}  // namespace varn::probe
