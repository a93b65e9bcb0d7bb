#pragma once
// varn-probe subcommands: each takes the arguments after its name and returns the exit code.

namespace varn::probe {

int run_read(int argc, char** argv);      // read FILE
int run_versions(int argc, char** argv);  // versions VERSION...
int run_summary(int argc, char** argv);   // summary FILE RUN_ID STEAM_ID
int run_detail(int argc, char** argv);    // detail FILE RUN_ID STEAM_ID
int run_steam_ids(int argc, char** argv);  // steam-ids
int run_profiles(int argc, char** argv);   // profiles STEAM_ID
int run_list_runs(int argc, char** argv);  // list-runs DIR
int run_filter(int argc, char** argv);     // filter JSON
int run_stats(int argc, char** argv);      // stats DIR STEAM_ID
int run_session(int argc, char** argv);    // session < "NAME ARGS_JSON" lines

}  // namespace varn::probe
