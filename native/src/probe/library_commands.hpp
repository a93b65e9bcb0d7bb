#pragma once
// varn-probe subcommands over the run library; each returns the process exit code.
#include <span>
#include <string_view>

namespace varn::probe {

using Args = std::span<char* const>;  // the arguments after the subcommand's name

int steam_ids(Args args);
int profiles(Args args);
int list_runs(Args args);
int filter(Args args);
int stats(Args args);

// Prints "error: {message}" to standard error and returns 1.
int fail(std::string_view message);

}  // namespace varn::probe
