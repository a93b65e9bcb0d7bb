#pragma once
// UTF-8 checks for names and texts that come from the operating system.
#include <string>
#include <string_view>

namespace varn {

bool is_valid_utf8(std::string_view bytes);

// Every maximal ill-formed subsequence becomes one U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace varn
