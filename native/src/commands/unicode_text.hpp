#pragma once
// White space in the Unicode sense over well-formed UTF-8 text, for the few places that
// split or trim text the way users type it.
#include <cstddef>
#include <string_view>

namespace varn {

// The code point at s[i] of well-formed UTF-8; `len` receives its byte length.
char32_t decode_utf8_at(std::string_view s, std::size_t i, std::size_t& len);

bool is_unicode_space(char32_t c);

// `s` without leading and trailing white space.
std::string_view trim_unicode_space(std::string_view s);

// The first run of characters without white space, or `s` itself when it has none.
std::string_view first_word(std::string_view s);

}  // namespace varn
