// Any bytes through the run-file reader, the generic value reader and the config reader:
// no crash, no sanitizer report, and every failure carries its position suffix.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "json/parse.hpp"
#include "records/app_config_read.hpp"
#include "records/read_run_file.hpp"

namespace {

void check_suffix(const std::string& error) {
  if (error.find(" at line ") == std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  varn::Result<varn::RunFile> run = varn::parse_run_file(text);
  if (!run.ok()) check_suffix(run.error());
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
