#pragma once
// The one UTF-8 decoder: strict validation, lossy repair and code points of checked text.
#include <cstddef>
#include <string>
#include <string_view>

namespace varn {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// Each maximal invalid byte sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// The code point at s[i] of well-formed UTF-8; `len` receives its byte length.
char32_t decode_utf8_at(std::string_view s, std::size_t i, std::size_t& len);

}  // namespace varn
