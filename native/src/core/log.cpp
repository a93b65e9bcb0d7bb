/*
 * Puts the prefix, message and line break together first, so that one fwrite carries the whole
 * line.
 */
#include "core/log.hpp"

#include <cstdio>
#include <string>

namespace varn {

void log_line(std::string_view message) {
  std::string line = "[varn] ";
  line += message;
  line += '\n';
  log_text(line);
}

void log_text(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

}  // namespace varn
