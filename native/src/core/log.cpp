#include "core/log.hpp"

#include <cstdio>
#include <string>

namespace varn {

void log_line(std::string_view message) {
  std::string line = "[varn] ";
  line += message;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace varn
