#pragma once
// varn-probe subcommands: each takes the arguments after its name and returns the exit code.

namespace varn::probe {

int run_read(int argc, char** argv);      // read FILE
int run_versions(int argc, char** argv);  // versions VERSION...
int run_summary(int argc, char** argv);   // summary FILE RUN_ID STEAM_ID
int run_detail(int argc, char** argv);    // detail FILE RUN_ID STEAM_ID

}  // namespace varn::probe
