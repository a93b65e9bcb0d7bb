/*
 * Trims and splits UTF-8 text one decoded character at a time, with len as the step to the next;
 * results are views into the caller's text, which must outlive them.
 */
#include "commands/unicode_text.hpp"

namespace varn {

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_unicode_space(std::string_view s) {
  std::size_t begin = 0, end = 0, len = 0;
  for (std::size_t i = 0; i < s.size(); i += len) {
    if (!is_unicode_space(decode_utf8_at(s, i, len))) {
      // end is 0 only until the first non-space character: " a b " gives begin 1 and end 4, blank
      // text an empty view.
      if (end == 0) begin = i;
      end = i + len;
    }
  }
  return s.substr(begin, end - begin);
}

std::string_view first_word(std::string_view s) {
  std::size_t start = std::string_view::npos, len = 0;
  for (std::size_t i = 0; i < s.size(); i += len) {
    const bool space = is_unicode_space(decode_utf8_at(s, i, len));
    if (start == std::string_view::npos) {
      if (!space) start = i;
    } else if (space) {
      return s.substr(start, i - start);
    }
  }
  return start == std::string_view::npos ? s : s.substr(start);
}

}  // namespace varn
