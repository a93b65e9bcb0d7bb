#pragma once
// Single-pass JSON reader over UTF-8 text. Every reading operation takes the reader
// before a value (white space allowed) and leaves it just after that value, or fails.
// Failures are values: an operation returns false and the reader keeps the first
// failure's message and byte offset; the " at line L column C" suffix is worked out only
// when the error text is asked for, so the hot path never tracks lines.
//
// Messages, positions and number classes follow the behaviour of serde_json reading
// serde-derived records, because existing files and tools are judged by those texts:
// - syntax faults point at the offending byte (1-based column);
// - type, value, length, duplicate and missing-field faults report the bytes of the line
//   already read when the fault became known (after a wrong scalar, before a wrong array
//   or object, after the repeated key, after the closing brace or bracket).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "json/value.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace varn::json {

// Syntax messages of the reader.
enum class Syntax : std::uint8_t {
  EofWhileParsingList,
  EofWhileParsingObject,
  EofWhileParsingString,
  EofWhileParsingValue,
  ExpectedColon,
  ExpectedListCommaOrEnd,
  ExpectedObjectCommaOrEnd,
  ExpectedSomeIdent,
  ExpectedSomeValue,
  InvalidEscape,
  InvalidNumber,
  NumberOutOfRange,
  InvalidUnicodeCodePoint,
  ControlCharacterWhileParsingString,
  KeyMustBeAString,
  LoneLeadingSurrogateInHexEscape,
  TrailingComma,
  TrailingCharacters,
  UnexpectedEndOfHexEscape,
  RecursionLimitExceeded,
};
std::string_view syntax_message(Syntax code);

// A number as read: u64 for non-negative integers, i64 for negative ones, double for
// everything else ("-0", fractions, exponents, integers beyond 64 bits).
struct Number {
  enum class Kind : std::uint8_t { U64, I64, F64 } kind = Kind::U64;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  double f = 0;
};

// "integer `5`", "floating point `1.5`": the value-found text of a number.
std::string describe_number(const Number& n);
// "string \"x\"" with the text escaped as a debug string (quotes, backslashes, controls).
std::string describe_string(std::string_view s);
// Shortest round-trip digits laid out as in messages: 3.0, 100.0, 1e16, 1.5e-7, -0.0.
std::string format_float_for_message(double d);

class Reader {
 public:
  static constexpr int kEnd = -1;  // what peek() gives at the end of the text

  explicit Reader(std::string_view text)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // --- Cursor -------------------------------------------------------------------------
  // Skips space, tab, line feed and carriage return; returns the next byte or kEnd.
  [[gnu::always_inline]] int skip_ws() {
    if (end_ - p_ >= 2) {
      const auto c = static_cast<unsigned char>(p_[0]);
      if (c > ' ') return c;
      // The blank after a colon.
      if (c == ' ' && static_cast<unsigned char>(p_[1]) > ' ') return static_cast<unsigned char>(*++p_);
#if defined(__SSE2__)
      // A line break and the next line's indentation: with the files' two-space indentation
      // nearly every run of white space, so found here without a call, up to 31 spaces in
      // one step. The 32 bytes looked at must leave a byte to read after them.
      if (c == '\n' && end_ - p_ > 33) {
        const char* q = p_ + 1;
        const __m128i space = _mm_set1_epi8(' ');
        const std::uint32_t spaces = equal_mask32(q, space, space);
        // Most lines are indented like the line before: taking that as given keeps the next
        // load off the mask's path; the mask only confirms it.
        const std::uint64_t upto = (std::uint64_t{2} << indent_) - 1;
        if ((spaces & upto) != (upto >> 1)) {
          if (spaces == 0xFFFFFFFFu) return skip_ws_run();
          indent_ = static_cast<unsigned>(__builtin_ctz(~spaces));
        }
        const auto next = static_cast<unsigned char>(q[indent_]);
        if (next > ' ') {
          p_ = q + indent_;
          return next;
        }
      }
#endif
    }
    return skip_ws_run();
  }
  int peek() const { return p_ != end_ ? static_cast<unsigned char>(*p_) : kEnd; }
  void advance() { ++p_; }
  std::size_t offset() const { return static_cast<std::size_t>(p_ - begin_); }

  // --- Values -------------------------------------------------------------------------
  // Typed readers; a wrong JSON kind fails with the invalid-type message naming
  // "a string", "a boolean", "u64", "u32", "i32" or "i64", a number outside the range
  // with the invalid-value message.
  bool read_string(std::string& out) {
    if (skip_ws() == '"') {
      const char* q = scan_string(p_ + 1, end_);
      if (q != end_ && *q == '"') {
        out.assign(p_ + 1, q);
        p_ = q + 1;
        return true;
      }
    }
    return read_string_slow(out);
  }
  // The same, as a view valid until the next string is read.
  bool read_string_view(std::string_view& out) {
    if (skip_ws() == '"') {
      ++p_;
      return parse_string_view(out);
    }
    if (peek() == kEnd) return fail_peek(Syntax::EofWhileParsingValue);
    return fail_invalid_type("a string");
  }
  bool read_bool(bool& out) {
    if (skip_ws() == 't' && end_ - p_ >= 4 && std::memcmp(p_, "true", 4) == 0) {
      p_ += 4;
      out = true;
      return true;
    }
    if (peek() == 'f' && end_ - p_ >= 5 && std::memcmp(p_, "false", 5) == 0) {
      p_ += 5;
      out = false;
      return true;
    }
    return read_bool_slow(out);
  }
  bool read_u64(std::uint64_t& out) { return read_integer(out, "u64"); }
  bool read_u32(std::uint32_t& out) { return read_integer(out, "u32"); }
  bool read_i32(std::int32_t& out) { return read_integer(out, "i32"); }
  bool read_i64(std::int64_t& out) { return read_integer(out, "i64"); }
  // Any value as a generic tree (counts nesting like records do).
  bool read_any(Value& out);
  // Skips one well-formed value without storing it: iterative, no nesting limit.
  bool skip_value();
  // After a value that stands alone: only white space may follow ("trailing characters").
  bool end();

  // If the next value is null, consumes it and sets is_null (the optional-value rule).
  bool read_null_if_present(bool& is_null) {
    is_null = skip_ws() == 'n';
    if (!is_null) return true;
    if (end_ - p_ >= 4 && std::memcmp(p_, "null", 4) == 0) {
      p_ += 4;
      return true;
    }
    ++p_;
    return parse_ident("ull");
  }

  // --- Building blocks for record, list and map readers -----------------------------
  // Nesting: enter() before consuming '[' or '{' (fails at the 128th level), leave() after.
  bool enter() {
    if (--remaining_depth_ == 0) return fail_peek(Syntax::RecursionLimitExceeded);
    return true;
  }
  void leave() { ++remaining_depth_; }

  // Inside an array just opened (first=true at its start): true with has=true when an
  // element follows (the reader then stands before it), has=false at the closing
  // bracket (not consumed).
  [[gnu::always_inline]] bool next_element(bool& first, bool& has) {
    int c = skip_ws();
    if (c == ']') {
      has = false;
      return true;
    }
    if (first && c != kEnd) {
      first = false;
      has = true;
      return true;
    }
    if (c != ',') return fail_peek(c == kEnd ? Syntax::EofWhileParsingList : Syntax::ExpectedListCommaOrEnd);
    ++p_;
    c = skip_ws();
    if (c == ']' || c == kEnd) return fail_peek(c == kEnd ? Syntax::EofWhileParsingValue : Syntax::TrailingComma);
    has = true;
    return true;
  }
  // After the last element a record wanted: consumes ']' or fails with
  // "trailing characters" / "trailing comma".
  bool end_seq();
  // Inside an object just opened: true with has=true and key set when a key follows
  // (the reader then stands after the key, before the colon), has=false at '}' (not
  // consumed). The key stays valid until the next read.
  bool next_key(bool& first, bool& has, std::string_view& key) {
    if (!open_key(first, has)) return false;
    return !has || parse_string_view(key);
  }
  // next_key in two steps, for readers that know which key to expect: open_key stops
  // after the key's opening quote; then either take_key(k) consumes exactly k and its
  // closing quote (false, consuming nothing, when the key is another), or
  // parse_string_view reads whatever key it is.
  [[gnu::always_inline]] bool open_key(bool& first, bool& has) {
    int c = skip_ws();
    if (c == '}') {
      has = false;
      return true;
    }
    if (c == ',' && !first) {
      ++p_;
      c = skip_ws();
    } else if (c == kEnd) {
      return fail_peek(Syntax::EofWhileParsingObject);
    } else if (first) {
      first = false;
    } else {
      return fail_peek(Syntax::ExpectedObjectCommaOrEnd);
    }
    if (c == '"') {
      ++p_;
      has = true;
      return true;
    }
    return fail_peek(c == '}' ? Syntax::TrailingComma
                              : c == kEnd ? Syntax::EofWhileParsingValue : Syntax::KeyMustBeAString);
  }
  // The text `"key": ` of an object's member, as take_line_key compares it: at most 32
  // bytes, zero-padded to 32 (size 0 when the key is too long for it).
  struct KeyLine {
    char bytes[32] = {};
    std::uint8_t size = 0;
  };
  // Files write one member per line: its first two spaces deeper than the line that opened
  // the object (first=true), each later one after a "," and indented like the line before.
  // Takes the line break, the indentation and `"key": ` in one step when they are exactly
  // what stands next (false, consuming nothing, otherwise): the bytes that open_key,
  // take_key and parse_colon would take, with the blank that the value's reader skips.
  [[gnu::always_inline]] bool take_line_key(const KeyLine& line, bool first) {
#if defined(__SSE2__)
    const char* q = p_ + (first ? 1 : 2);
    const unsigned depth = first ? indent_ + 2 : indent_;
    if (end_ - p_ < 66 || depth > 31 || line.size == 0 || q[-1] != '\n' || (!first && p_[0] != ',')) return false;
    const __m128i space = _mm_set1_epi8(' ');
    const std::uint32_t spaces = equal_mask32(q, space, space);
    const char* k = q + depth;
    const std::uint32_t same = equal_mask32(k, _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.bytes)),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.bytes + 16)));
    const std::uint32_t indent = (std::uint32_t{1} << depth) - 1;
    const std::uint32_t want = static_cast<std::uint32_t>((std::uint64_t{1} << line.size) - 1);
    if ((spaces & (indent | (indent + 1))) != indent || (same & want) != want) return false;
    indent_ = depth;
    p_ = k + line.size;
    return true;
#else
    static_cast<void>(line);
    static_cast<void>(first);
    return false;
#endif
  }
  // k must hold no quote, backslash or control character.
  [[gnu::always_inline]] bool take_key(std::string_view k) {
    const std::size_t n = k.size();
    if (static_cast<std::size_t>(end_ - p_) <= n || p_[n] != '"') return false;
    if (n >= 8) {
      // Eight-byte blocks, the last one overlapping the one before it.
      for (std::size_t i = 0;; i += 8) {
        if (i + 8 > n) i = n - 8;
        if (load8(p_ + i) != load8(k.data() + i)) return false;
        if (i + 8 == n) break;
      }
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        if (p_[i] != k[i]) return false;
      }
    }
    p_ += n + 1;
    return true;
  }
  static std::uint64_t load8(const char* p) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
  }
  [[gnu::always_inline]] bool parse_colon() {
    int c = skip_ws();
    if (c == ':') {
      ++p_;
      return true;
    }
    return fail_peek(c == kEnd ? Syntax::EofWhileParsingObject : Syntax::ExpectedColon);
  }
  // Consumes the '}' that next_key saw.
  void end_map() { ++p_; }

  // --- Failures -----------------------------------------------------------------------
  // Each returns false so that callers can write `return r.fail_...(...)`.
  bool fail_syntax_at(Syntax code, std::size_t offset);
  bool fail_here(Syntax code) { return fail_syntax_at(code, offset()); }
  bool fail_peek(Syntax code);
  // A reading fault positioned at the bytes read so far.
  bool fail_custom(std::string message);
  // The value at the cursor is of the wrong kind: reads it (scalars are consumed, arrays
  // and objects are not) and fails with "invalid type: {found}, expected {expected}".
  bool fail_invalid_type(std::string_view expected);
  bool fail_invalid_value(const Number& n, std::string_view expected);
  bool fail_duplicate_field(std::string_view key);
  bool fail_missing_field(std::string_view key) {
    return fail_custom("missing field `" + std::string(key) + "`");
  }
  bool fail_invalid_length(std::size_t len, std::string_view expected) {
    return fail_custom("invalid length " + std::to_string(len) + ", expected " + std::string(expected));
  }

  bool failed() const { return failed_; }
  const std::string& message() const { return message_; }
  // The message with " at line {L} column {C}".
  std::string error_text() const;

  // Reads one number token at the cursor (after '-' or a digit was peeked).
  bool parse_number(Number& out);

  // After the opening quote: the text up to the closing quote, escapes decoded (into a
  // buffer that the next string read reuses).
  bool parse_string_view(std::string_view& out) {
    const char* q = scan_string(p_, end_);
    if (q != end_ && *q == '"') {
      out = std::string_view(p_, static_cast<std::size_t>(q - p_));
      p_ = q + 1;
      return true;
    }
    return parse_escaped_string(q, out);
  }
 private:
#if defined(__SSE2__)
  // Bit i set where byte i of the 32 at `at` equals byte i of low (i < 16) or high.
  static std::uint32_t equal_mask32(const char* at, __m128i low, __m128i high) {
    const auto mask = [](const char* a, __m128i b) {
      return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)), b)));
    };
    return mask(at, low) | (mask(at + 16, high) << 16);
  }
#endif
  bool parse_escaped_string(const char* stop, std::string_view& out);
  bool read_bool_slow(bool& out);
  bool read_string_slow(std::string& out);
  int skip_ws_run();
  // First byte at or after p that ends or escapes a string (quote, backslash, control), or end.
  static const char* scan_string(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i control_max = _mm_set1_epi8(0x1F);
    while (end - p >= 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                 _mm_cmpeq_epi8(_mm_min_epu8(v, control_max), v));
      int mask = _mm_movemask_epi8(hit);
      if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
      p += 16;
    }
#endif
    while (p != end) {
      auto c = static_cast<unsigned char>(*p);
      if (c == '"' || c == '\\' || c < 0x20) break;
      ++p;
    }
    return p;
  }
  bool parse_escape(std::string& out);
  bool decode_hex_escape(std::uint16_t& out);
  bool parse_ident(const char* rest);
  bool ignore_str();
  bool ignore_number();
  bool parse_float(const char* start, Number& out, bool exponent_overflow);
  // Plain non-negative integers of up to 18 digits (0 included) are read here; everything else by
  // read_integer_slow.
  template <class T>
  bool read_integer(T& out, std::string_view expected) {
    int c = skip_ws();
    if (c == '0') {  // nearly half the integers in run files
      const char* q = p_ + 1;
      if (q == end_ || (static_cast<unsigned>(*q - '0') >= 10 && *q != '.' && *q != 'e' && *q != 'E')) {
        p_ = q;
        out = 0;
        return true;
      }
    } else if (c >= '1' && c <= '9') {
      const char* q = p_;
      std::uint64_t v = 0;
      const char* stop = end_ - q > 18 ? q + 18 : end_;
      while (q != stop && static_cast<unsigned>(*q - '0') < 10) v = v * 10 + static_cast<std::uint64_t>(*q++ - '0');
      if (q == end_ || (static_cast<unsigned>(*q - '0') >= 10 && *q != '.' && *q != 'e' && *q != 'E')) {
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
          p_ = q;
          out = static_cast<T>(v);
          return true;
        }
      }
    }
    return read_integer_slow(out, expected);
  }
  template <class T>
  bool read_integer_slow(T& out, std::string_view expected);

  const char* begin_;
  const char* p_;
  const char* end_;
  int remaining_depth_ = 128;
  unsigned indent_ = 0;  // spaces after the last line break seen (below 32)
  bool failed_ = false;
  std::size_t error_offset_ = 0;
  std::string message_;
  std::string scratch_;
};

}  // namespace varn::json
