/*
 * Checks and repairs UTF-8 by alternating two steps: skip_ascii jumps over plain bytes, then
 * utf8_sequence judges the one sequence found there. Validation stops at the first bad sequence,
 * while the lossy form writes a replacement and goes on. decode_utf8_at checks nothing and needs
 * text that is already well formed.
 */
#include "core/utf8.hpp"

#include <cstdint>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varn {

namespace {

// Length of the valid sequence starting at s[i] (a non-ASCII lead byte), or 0 when invalid.
// For an invalid one, *bad_len is the length of its maximal invalid subpart.
std::size_t utf8_sequence(const unsigned char* s, std::size_t n, std::size_t i, std::size_t* bad_len) {
  unsigned char c = s[i];
  std::size_t need;
  // Range allowed for the second byte; four lead bytes narrow it below.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2;
    // E0 A0 80 is U+0800, the first code point that needs three bytes; a lower second byte would
    // be overlong.
    if (c == 0xE0) lo = 0xA0;
    // ED A0 80 would be U+D800, the first surrogate.
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3;
    // F0 90 80 80 is U+10000; anything lower would be overlong.
    if (c == 0xF0) lo = 0x90;
    // F4 8F BF BF is U+10FFFF, the last code point.
    if (c == 0xF4) hi = 0x8F;
  } else {
    *bad_len = 1;
    return 0;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= n) {
      *bad_len = k;
      return 0;
    }
    unsigned char b = s[i + k];
    unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
    // The offending byte is not counted, so it is looked at afresh: E2 41 gives a bad length of 1
    // and the "A" survives.
    if (b < l || b > h) {
      *bad_len = k;
      return 0;
    }
  }
  return need + 1;
}

// Index of the first non-ASCII byte at or after i.
inline std::size_t skip_ascii(const unsigned char* s, std::size_t n, std::size_t i) {
#if defined(__SSE2__)
  // Files are nearly all ASCII: 64 bytes per step until a high bit shows up.
  while (i + 64 <= n) {
    const auto* p = reinterpret_cast<const __m128i*>(s + i);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                                     _mm_or_si128(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
    if (_mm_movemask_epi8(any) != 0) break;
    i += 64;
  }
  while (i + 16 <= n) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    int mask = _mm_movemask_epi8(v);
    // The lowest set bit belongs to the first non-ASCII byte of the block.
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    i += 16;
  }
#endif
  while (i < n && s[i] < 0x80) ++i;
  return i;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size(), i = 0;
  for (;;) {
    i = skip_ascii(s, n, i);
    if (i >= n) return true;
    std::size_t bad = 0;
    std::size_t len = utf8_sequence(s, n, i, &bad);
    if (len == 0) return false;
    i += len;
  }
}

std::string lossy_utf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size(), i = 0;
  std::string out;
  out.reserve(n);
  while (i < n) {
    std::size_t j = skip_ascii(s, n, i);
    out.append(bytes.substr(i, j - i));
    i = j;
    if (i >= n) break;
    std::size_t bad = 0;
    std::size_t len = utf8_sequence(s, n, i, &bad);
    if (len != 0) {
      out.append(bytes.substr(i, len));
      i += len;
    } else {
      out.append("\xEF\xBF\xBD");
      // bad is at least 1 here, so the loop moves on.
      i += bad;
    }
  }
  return out;
}

char32_t decode_utf8_at(std::string_view s, std::size_t i, std::size_t& len) {
  auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
  const char32_t c = b(0);
  if (c < 0x80) {
    len = 1;
    return c;
  }
  if (c < 0xE0) {
    len = 2;
    // C3 A9 gives (3 << 6) | 0x29, which is U+00E9.
    return ((c & 0x1F) << 6) | (b(1) & 0x3F);
  }
  if (c < 0xF0) {
    len = 3;
    return ((c & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  }
  len = 4;
  return ((c & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

}  // namespace varn
