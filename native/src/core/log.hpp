#pragma once
// The native side's one logger: every diagnostic line goes to standard error through here.
#include <string_view>

namespace varn {

// Writes "[varn] {message}" and a line break as one write, safe from any thread.
void log_line(std::string_view message);

// Writes text that carries its own form (whole lines, each ending in a line break: the
// start-up failures' bare texts, lines already prefixed) as one write, safe from any thread.
void log_text(std::string_view text);

}  // namespace varn
