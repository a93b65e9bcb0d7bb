#pragma once
// Diagnostic lines of the native side: standard error, prefixed "[varn] ".
#include <string_view>

namespace varn {

// Writes "[varn] {message}" and a line break as one write, safe from any thread.
void log_line(std::string_view message);

}  // namespace varn
