// summary and detail FILE RUN_ID STEAM_ID: one run file's answer as the web interface
// receives it, or the exact error text.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/log.hpp"
#include "probe/commands.hpp"
#include "records/read_run_file.hpp"
#include "records/run_detail.hpp"
#include "records/run_summary.hpp"
#include "records/serialize.hpp"

namespace varn::probe {
namespace {

// Shared body of both subcommands: `build` turns the run, its id and the Steam id into a record,
// whose type selects the to_json to call.
template <class Build>
int answer(const char* name, int argc, char** argv, Build build) {
  std::uint64_t run_id = 0;
  bool usable = argc == 3;
  if (usable) {
    const std::string_view id = argv[1];
    // The whole argument must be a decimal number that fits 64 bits. "12x" parses as 12 but stops
    // before the end, while an empty text, "-1" or a too large number sets ec; each leads to the
    // usage text.
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), run_id);
    usable = ec == std::errc() && end == id.data() + id.size();
  }
  if (!usable) {
    varn::log_text(std::string("usage: varn-probe ") + name + " FILE RUN_ID STEAM_ID\n");
    return 2;
  }
  const Result<RunFile> run = read_run_file(argv[0]);
  if (!run) {
    std::printf("%s\n", run.error().c_str());
    return 1;
  }
  const std::string json = to_json(build(*run, run_id, std::string_view(argv[2])));
  // Written by length, so the output does not depend on a terminating null.
  std::fwrite(json.data(), 1, json.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

}  // namespace

int run_summary(int argc, char** argv) { return answer("summary", argc, argv, build_run_summary); }
int run_detail(int argc, char** argv) { return answer("detail", argc, argv, build_run_detail); }

}  // namespace varn::probe
