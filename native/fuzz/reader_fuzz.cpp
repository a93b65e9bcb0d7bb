// Any bytes through the run-file reader, the generic value reader and the config reader:
// no crash, no sanitizer report, and every failure carries its position suffix. The run-file
// reader also reads the text with a blank between every "," or "{" and a line break that
// follows it: that turns off its one-step path over member lines and moves no token's line
// or column, so both readings must agree. (Inside a string such a blank moves the line
// break, which fails there as a control character: those failures are not compared.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/parse.hpp"
#include "records/app_config_read.hpp"
#include "records/read_run_file.hpp"

namespace {

void check_suffix(const std::string& error) {
  if (error.find(" at line ") == std::string::npos) std::abort();
}

std::string with_blank_line_ends(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && i > 0 && (text[i - 1] == ',' || text[i - 1] == '{')) out.push_back(' ');
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  varn::Result<varn::RunFile> run = varn::parse_run_file(text);
  if (!run.ok()) check_suffix(run.error());
  const varn::Result<varn::RunFile> twin = varn::parse_run_file(with_blank_line_ends(text));
  if (run.ok() != twin.ok()) std::abort();
  if (run.ok() ? !(*run == *twin) : !run.error().starts_with("control character") && run.error() != twin.error()) std::abort();
  varn::Result<varn::json::Value> value = varn::json::parse_value(text);
  if (value.ok()) {
    (void)varn::json::describe_unexpected(*value);
  } else {
    check_suffix(value.error());
  }
  varn::Result<varn::AppConfig> config = varn::parse_app_config(text);
  if (!config.ok()) check_suffix(config.error());
  return 0;
}
