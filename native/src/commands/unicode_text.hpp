#pragma once
// White space in the Unicode sense over well-formed UTF-8 text, for the few places that
// split or trim text the way users type it.
#include <cstddef>
#include <string_view>

#include "core/utf8.hpp"

namespace varn {

bool is_unicode_space(char32_t c);

// `s` without leading and trailing white space.
std::string_view trim_unicode_space(std::string_view s);

// The first run of characters without white space, or `s` itself when it has none.
std::string_view first_word(std::string_view s);

}  // namespace varn
