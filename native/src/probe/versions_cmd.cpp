// versions V...: the build-version order of the run filter's options. The distinct arguments
// are put in byte order, then newest first; each line is the text, a tab, and its parsed
// parts as a JSON array ("v1.10.1\t[1,10,1]", "beta\t[]").
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/log.hpp"
#include "probe/commands.hpp"
#include "records/run_order.hpp"

namespace varn::probe {

int run_versions(int argc, char** argv) {
  if (argc < 1) {
    varn::log_text("usage: varn-probe versions VERSION...\n");
    return 2;
  }
  const std::set<std::string> distinct(argv, argv + argc);
  std::vector<std::string> versions(distinct.begin(), distinct.end());
  sort_versions_newest_first(versions);
  for (const auto& text : versions) {
    std::string parts;
    for (const auto part : parse_version_parts(text)) {
      if (!parts.empty()) parts += ',';
      parts += std::to_string(part);
    }
    std::printf("%s\t[%s]\n", text.c_str(), parts.c_str());
  }
  return 0;
}

}  // namespace varn::probe
