#pragma once
// varn-probe subcommands: each takes the arguments after its name and returns the exit code.

namespace varn::probe {

int run_read(int argc, char** argv);  // read FILE
int run_versions(int argc, char** argv);  // versions VERSION...

}  // namespace varn::probe
