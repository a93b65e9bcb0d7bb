// varn-probe: headless developer tool over the platform-free layers (never shipped).
#include <string>
#include <string_view>

#include "core/log.hpp"
#include "probe/commands.hpp"

namespace {

struct Command {
  std::string_view name;
  int (*run)(int argc, char** argv);
};

// A subcommand can be reached only through a row here; names must match exactly, including case.
constexpr Command kCommands[] = {
    {"read", varn::probe::run_read},
    {"versions", varn::probe::run_versions},
    {"summary", varn::probe::run_summary},
    {"detail", varn::probe::run_detail},
    {"steam-ids", varn::probe::run_steam_ids},
    {"profiles", varn::probe::run_profiles},
    {"list-runs", varn::probe::run_list_runs},
    {"filter", varn::probe::run_filter},
    {"stats", varn::probe::run_stats},
    {"session", varn::probe::run_session},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    varn::log_text("usage: varn-probe COMMAND ...\n");
    return 2;
  }
  for (const Command& command : kCommands) {
    // Skips the program and subcommand names: "varn-probe read a.run" calls run_read with argc 1
    // and argv[0] "a.run". The subcommand's result becomes the exit code.
    if (command.name == argv[1]) return command.run(argc - 2, argv + 2);
  }
  varn::log_text(std::string("varn-probe: unknown command ") + argv[1] + "\n");
  return 2;
}
