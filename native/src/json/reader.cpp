/*
 * Reads JSON with one cursor, p_, that moves forward from begin_ to end_. A failure stores a
 * message and a byte offset and returns false; callers hand the false straight up, and
 * error_text() later turns the offset into a line and column. The typed readers skip white space,
 * look at one byte and pick a parser, or go to fail_invalid_type when another kind of value is
 * there. read_any builds values recursively, while skip_value checks form only and builds nothing.
 * Escaped strings are decoded into the shared scratch_, so a view of one lasts only until the next
 * is decoded.
 */
#include "json/reader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

namespace varn::json {

std::string_view syntax_message(Syntax code) {
  // There is no default case, so a compiler that warns about unhandled enum values points to a
  // code added without a text.
  switch (code) {
    case Syntax::EofWhileParsingList: return "EOF while parsing a list";
    case Syntax::EofWhileParsingObject: return "EOF while parsing an object";
    case Syntax::EofWhileParsingString: return "EOF while parsing a string";
    case Syntax::EofWhileParsingValue: return "EOF while parsing a value";
    case Syntax::ExpectedColon: return "expected `:`";
    case Syntax::ExpectedListCommaOrEnd: return "expected `,` or `]`";
    case Syntax::ExpectedObjectCommaOrEnd: return "expected `,` or `}`";
    case Syntax::ExpectedSomeIdent: return "expected ident";
    case Syntax::ExpectedSomeValue: return "expected value";
    case Syntax::InvalidEscape: return "invalid escape";
    case Syntax::InvalidNumber: return "invalid number";
    case Syntax::NumberOutOfRange: return "number out of range";
    case Syntax::InvalidUnicodeCodePoint: return "invalid unicode code point";
    case Syntax::ControlCharacterWhileParsingString:
      return "control character (\\u0000-\\u001F) found while parsing a string";
    case Syntax::KeyMustBeAString: return "key must be a string";
    case Syntax::LoneLeadingSurrogateInHexEscape: return "lone leading surrogate in hex escape";
    case Syntax::TrailingComma: return "trailing comma";
    case Syntax::TrailingCharacters: return "trailing characters";
    case Syntax::UnexpectedEndOfHexEscape: return "unexpected end of hex escape";
    case Syntax::RecursionLimitExceeded: return "recursion limit exceeded";
  }
  return "";
}

// ---------------------------------------------------------------------------------------
// Texts of values found

std::string format_float_for_message(double d) {
  // These have no exponent part in their printed form, which the digit split below depends on.
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  char buf[64];
  // Gives the shortest digits that read back as the same double, such as 1.2345e+03 for 1234.5.
  // Digits and exponent are then taken apart and laid out anew.
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  std::string out;
  if (!sci.empty() && sci.front() == '-') {
    out.push_back('-');
    sci.remove_prefix(1);
  }
  std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digits.push_back(c);
  }
  int exp10 = 0;
  // from_chars takes a minus but no plus, so a '+' is stepped over first.
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exp10);
  const int length = static_cast<int>(digits.size());
  const int kk = exp10 + 1;  // 10^(kk-1) <= |d| < 10^kk
  const int k = kk - length;  // power of ten of the last digit
  if (k >= 0 && kk <= 16) {
    // 1500 has digits 15, kk 4 and k 2, which gives 1500.0; the added ".0" tells it apart from an
    // integer.
    out += digits;
    out.append(static_cast<std::size_t>(k), '0');
    out += ".0";
  } else if (kk > 0 && kk <= 16) {
    // 1234.5 has digits 12345 and kk 4, so the point goes after the fourth digit.
    out.append(digits, 0, static_cast<std::size_t>(kk));
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(kk));
  } else if (kk > -5 && kk <= 0) {
    // 0.00015 is 1.5e-04, so kk is -3 and three zeros go between the point and 15.
    out += "0.";
    out.append(static_cast<std::size_t>(-kk), '0');
    out += digits;
  } else {
    // Very large and very small numbers keep an exponent: 1e16 has kk 17 and prints as 1e16, and
    // 1.5e-7 has kk -6 and prints as 1.5e-7.
    out.push_back(digits[0]);
    if (length > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    out.push_back('e');
    out += std::to_string(kk - 1);
  }
  return out;
}

std::string describe_number(const Number& n) {
  // Only the member that kind names is read, since parse_number sets no other.
  switch (n.kind) {
    case Number::Kind::U64: return "integer `" + std::to_string(n.u) + "`";
    case Number::Kind::I64: return "integer `" + std::to_string(n.i) + "`";
    case Number::Kind::F64: return "floating point `" + format_float_for_message(n.f) + "`";
  }
  return {};
}

std::string describe_string(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "string \"";
  auto hex_escape = [&](unsigned cp) {
    out += "\\u{";
    int shift = 28;
    while (shift > 0 && ((cp >> shift) & 0xF) == 0) shift -= 4;
    for (; shift >= 0; shift -= 4) out.push_back(kHex[(cp >> shift) & 0xF]);
    out.push_back('}');
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '\0': out += "\\0"; continue;
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      case '\n': out += "\\n"; continue;
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F) {
      hex_escape(c);
    } else if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0) {
      // C2 80 to C2 9F stand for U+0080 to U+009F, where the second byte equals the code point, so
      // it can be escaped as it is; the extra step then passes it.
      hex_escape(static_cast<unsigned char>(s[i + 1]));  // C1 controls
      ++i;
    } else {
      // Other bytes are copied one by one, which carries longer UTF-8 sequences through unchanged.
      out.push_back(static_cast<char>(c));
    }
  }
  out.push_back('"');
  return out;
}

// ---------------------------------------------------------------------------------------
// Failures

bool Reader::fail_syntax_at(Syntax code, std::size_t offset) {
  // The false returned here lets a caller record the failure and leave in one statement.
  failed_ = true;
  message_ = syntax_message(code);
  error_offset_ = offset;
  return false;
}

bool Reader::fail_peek(Syntax code) {
  std::size_t len = static_cast<std::size_t>(end_ - begin_);
  // The peeked byte has not been consumed, so one is added to count it as seen: a bad first byte
  // is reported at column 1. At the end of the text there is no such byte, and the minimum keeps
  // the offset within the text.
  return fail_syntax_at(code, std::min(len, offset() + 1));
}

bool Reader::fail_custom(std::string message) {
  failed_ = true;
  message_ = std::move(message);
  // The position is wherever the cursor stands, so a caller that has already read the offending
  // value gets the place just after it.
  error_offset_ = offset();
  return false;
}

bool Reader::fail_invalid_value(const Number& n, std::string_view expected) {
  return fail_custom("invalid value: " + describe_number(n) + ", expected " + std::string(expected));
}

bool Reader::fail_duplicate_field(std::string_view key) {
  // The record's closing step still runs before the position is taken: it passes white
  // space and a closing brace that directly follows the repeated key.
  if (skip_ws() == '}') ++p_;
  return fail_custom("duplicate field `" + std::string(key) + "`");
}

bool Reader::fail_invalid_type(std::string_view expected) {
  // Expects white space to be skipped already. A scalar is read in full before it is described, so
  // a malformed one fails with its own syntax error and a good one puts the position after itself.
  // Arrays and objects are only named, with the cursor left on the bracket.
  std::string found;
  switch (peek()) {
    case 'n':
      ++p_;
      if (!parse_ident("ull")) return false;
      found = "null";
      break;
    case 't':
      ++p_;
      if (!parse_ident("rue")) return false;
      found = "boolean `true`";
      break;
    case 'f':
      ++p_;
      if (!parse_ident("alse")) return false;
      found = "boolean `false`";
      break;
    case '-': case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9': {
      Number n;
      if (!parse_number(n)) return false;
      found = describe_number(n);
      break;
    }
    case '"': {
      ++p_;
      std::string_view s;
      if (!parse_string_view(s)) return false;
      found = describe_string(s);
      break;
    }
    case '[': found = "sequence"; break;
    case '{': found = "map"; break;
    default: return fail_peek(Syntax::ExpectedSomeValue);
  }
  return fail_custom("invalid type: " + found + ", expected " + std::string(expected));
}

std::string Reader::error_text() const {
  std::string_view before(begin_, error_offset_);
  std::size_t nl = before.rfind('\n');
  std::size_t line_start = nl == std::string_view::npos ? 0 : nl + 1;
  std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(line_start), '\n'));
  return message_ + " at line " + std::to_string(line) + " column " + std::to_string(error_offset_ - line_start);
}

// ---------------------------------------------------------------------------------------
// Strings

namespace {

// Gives -1 for a byte that is no hex digit, which decode_hex_escape tests for.
inline int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Expects a code point that is not a surrogate; parse_escape refuses or joins those before
// calling. U+00E9 takes the two-byte form, C3 A9.
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

bool Reader::parse_escaped_string(const char* stop, std::string_view& out) {
  // The opening quote is already passed, and the bytes from start up to stop are taken as plain.
  // From then on start marks the plain run not yet copied: each escape first flushes that run to
  // scratch_, then appends its decoded form, so the order of the text is kept.
  const char* start = p_;
  const char* q = stop;
  // This ends the life of a view handed out by an earlier call.
  scratch_.clear();
  for (;;) {
    p_ = q;
    if (p_ == end_) return fail_here(Syntax::EofWhileParsingString);
    char c = *p_;
    if (c == '"') {
      scratch_.append(start, p_);
      ++p_;
      // The view points into scratch_, so a caller that keeps the text must copy it before another
      // escaped string is read.
      out = scratch_;
      return true;
    }
    if (c == '\\') {
      scratch_.append(start, p_);
      ++p_;
      if (!parse_escape(scratch_)) return false;
      start = p_;
      q = scan_string(p_, end_);
      continue;
    }
    // The control character is passed first, so the position falls after it, unlike in ignore_str.
    ++p_;
    return fail_here(Syntax::ControlCharacterWhileParsingString);
  }
}

// Only skip_ws calls this, after its own checks for no blank, one blank, and a line break
// with its indentation.
int Reader::skip_ws_run() {
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' ');
  // Any other mix: whole blocks of white space at once.
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'),
                tab = _mm_set1_epi8('\t');
  while (end_ - p_ >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
    __m128i ws = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, lf)),
                              _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, tab)));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ws));
    if (mask != 0xFFFF) {
      // A clear bit marks a byte that is not white space, and the lowest clear bit is the first of
      // them: mask 0x0007 moves the cursor by 3. Since the mask is not full, that byte lies within
      // the 16 just loaded.
      p_ += __builtin_ctz(~mask);
      return static_cast<unsigned char>(*p_);
    }
    p_ += 16;
  }
#endif
  // Handles the fewer than 16 bytes that remain, or the whole run when SSE2 is not available.
  while (p_ != end_) {
    auto c = static_cast<unsigned char>(*p_);
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return c;
    ++p_;
  }
  return kEnd;
}

bool Reader::decode_hex_escape(std::uint16_t& out) {
  // Fewer than four bytes left counts as the end of the text, whatever those bytes are, and the
  // position is moved there to match.
  if (end_ - p_ < 4) {
    p_ = end_;
    return fail_here(Syntax::EofWhileParsingString);
  }
  unsigned n = 0;
  for (int k = 0; k < 4; ++k) {
    // The byte is consumed before it is tested, so a bad digit is counted in the reported
    // position.
    int v = hex_value(*p_++);
    if (v < 0) return fail_here(Syntax::InvalidEscape);
    n = (n << 4) | static_cast<unsigned>(v);
  }
  out = static_cast<std::uint16_t>(n);
  return true;
}

bool Reader::parse_escape(std::string& out) {
  // The caller has already passed the backslash.
  if (p_ == end_) return fail_here(Syntax::EofWhileParsingString);
  switch (*p_++) {
    case '"': out.push_back('"'); return true;
    case '\\': out.push_back('\\'); return true;
    case '/': out.push_back('/'); return true;
    case 'b': out.push_back('\b'); return true;
    case 'f': out.push_back('\f'); return true;
    case 'n': out.push_back('\n'); return true;
    case 'r': out.push_back('\r'); return true;
    case 't': out.push_back('\t'); return true;
    case 'u': break;
    default: return fail_here(Syntax::InvalidEscape);
  }
  std::uint16_t n1 = 0;
  if (!decode_hex_escape(n1)) return false;
  // A trailing surrogate cannot come first.
  if (n1 >= 0xDC00 && n1 <= 0xDFFF) return fail_here(Syntax::LoneLeadingSurrogateInHexEscape);
  // Outside the surrogate range, one escape is a whole code point.
  if (n1 < 0xD800 || n1 > 0xDBFF) {
    append_utf8(out, n1);
    return true;
  }
  // A leading surrogate must be followed by an escaped trailing one.
  for (char want : {'\\', 'u'}) {
    if (p_ == end_) return fail_here(Syntax::EofWhileParsingString);
    if (*p_++ != want) return fail_here(Syntax::UnexpectedEndOfHexEscape);
  }
  std::uint16_t n2 = 0;
  if (!decode_hex_escape(n2)) return false;
  // The second escape has to be a trailing surrogate; a second leading one or an ordinary
  // character fails with the same text.
  if (n2 < 0xDC00 || n2 > 0xDFFF) return fail_here(Syntax::LoneLeadingSurrogateInHexEscape);
  // For D83D DE00, 0x3D << 10 is 0xF400, joined with 0x200 it is 0xF600, and adding 0x10000 gives
  // U+1F600.
  append_utf8(out, ((static_cast<std::uint32_t>(n1 - 0xD800) << 10) | (n2 - 0xDC00u)) + 0x10000u);
  return true;
}

// A skipped string: escapes are checked for form only (a lone surrogate passes), and a
// control character is reported before it rather than after it.
bool Reader::ignore_str() {
  // Starts after the opening quote. Nothing is decoded into scratch_, so a view into it stays good
  // across a skipped string.
  for (;;) {
    p_ = Reader::scan_string(p_, end_);
    if (p_ == end_) return fail_here(Syntax::EofWhileParsingString);
    char c = *p_;
    if (c == '"') {
      ++p_;
      return true;
    }
    if (c != '\\') return fail_here(Syntax::ControlCharacterWhileParsingString);
    ++p_;
    if (p_ == end_) return fail_here(Syntax::EofWhileParsingString);
    switch (*p_++) {
      case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': break;
      case 'u': {
        std::uint16_t ignored = 0;
        if (!decode_hex_escape(ignored)) return false;
        break;
      }
      default: return fail_here(Syntax::InvalidEscape);
    }
  }
}

// rest is the word without its first letter, which the caller has matched and passed. The byte
// after the word is not looked at: "nullx" reads as null here and leaves the x to the next step.
bool Reader::parse_ident(const char* rest) {
  for (; *rest != '\0'; ++rest) {
    if (p_ == end_) return fail_here(Syntax::EofWhileParsingValue);
    if (*p_++ != *rest) return fail_here(Syntax::ExpectedSomeIdent);
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Numbers

bool Reader::parse_number(Number& out) {
  // Needs the cursor on a digit or a minus, since the first byte is read without a test for the
  // end. Whole numbers that fit become U64 or I64; a fraction, an exponent or an overflow sends
  // the text between start and p_ to parse_float.
  const char* start = p_;
  bool negative = false;
  if (*p_ == '-') {
    negative = true;
    ++p_;
  }
  if (p_ == end_) return fail_here(Syntax::EofWhileParsingValue);
  char c = *p_++;
  std::uint64_t sig = 0;
  bool is_float = false;
  if (c == '0') {
    // A leading zero stands alone, so 01 is refused while 0, 0.5 and 0e1 go on.
    if (is_digit(peek())) return fail_peek(Syntax::InvalidNumber);
  } else if (c >= '1' && c <= '9') {
    sig = static_cast<std::uint64_t>(c - '0');
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    while (p_ != end_ && is_digit(*p_)) {
      auto digit = static_cast<std::uint64_t>(*p_ - '0');
      // Tested before multiplying, so sig never wraps. 18446744073709551615 still fits, because
      // its last digit equals kMax % 10, which is 5; with a last digit of 6 it becomes a
      // floating-point number.
      if (sig >= kMax / 10 && (sig > kMax / 10 || digit > kMax % 10)) {
        is_float = true;  // beyond 64 bits: read on as a floating-point number
        while (p_ != end_ && is_digit(*p_)) ++p_;
        break;
      }
      sig = sig * 10 + digit;
      ++p_;
    }
  } else {
    return fail_here(Syntax::InvalidNumber);
  }
  int next = peek();
  if (next != '.' && next != 'e' && next != 'E') {
    if (!is_float) {
      if (!negative) {
        out.kind = Number::Kind::U64;
        out.u = sig;
        return true;
      }
      // The subtraction is unsigned, and the sign of the result tells whether the number fits: 5
      // gives -5 and 2^63 gives the lowest int64, while 2^63 + 1 comes out positive and 0 stays 0.
      auto neg = static_cast<std::int64_t>(0 - sig);
      if (neg < 0) {
        out.kind = Number::Kind::I64;
        out.i = neg;
        return true;
      }
      // "-0" and negatives beyond 64 bits are floating point.
      out.kind = Number::Kind::F64;
      out.f = -static_cast<double>(sig);
      return true;
    }
    return parse_float(start, out, false);
  }
  if (next == '.') {
    ++p_;
    const char* digits = p_;
    while (p_ != end_ && is_digit(*p_)) ++p_;
    // At least one digit must follow the point: "1." at the end of the text is an EOF, "1.x" an
    // invalid number.
    if (p_ == digits) {
      return fail_peek(p_ == end_ ? Syntax::EofWhileParsingValue : Syntax::InvalidNumber);
    }
    next = peek();
  }
  bool exponent_overflow = false;
  if (next == 'e' || next == 'E') {
    ++p_;
    bool positive_exp = true;
    if (peek() == '+') {
      ++p_;
    } else if (peek() == '-') {
      positive_exp = false;
      ++p_;
    }
    if (p_ == end_) return fail_here(Syntax::EofWhileParsingValue);
    char d = *p_++;
    if (!is_digit(d)) return fail_here(Syntax::InvalidNumber);
    std::int32_t exp = d - '0';
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    while (p_ != end_ && is_digit(*p_)) {
      int digit = *p_++ - '0';
      // The same test before multiplying, for 32 bits: 2147483647 is still taken, 2147483648 is
      // not.
      if (exp >= kMax / 10 && (exp > kMax / 10 || digit > kMax % 10)) {
        // An exponent beyond 32 bits: infinity is refused, the rest reads as zero.
        bool zero_significand = true;
        // Looks for a nonzero digit before the exponent: 0e9999999999 is zero and 1e-9999999999
        // reads as zero, but 1e9999999999 is out of range.
        for (const char* s = start; s != p_ && *s != 'e' && *s != 'E'; ++s) {
          if (*s >= '1' && *s <= '9') zero_significand = false;
        }
        if (!zero_significand && positive_exp) return fail_here(Syntax::NumberOutOfRange);
        while (p_ != end_ && is_digit(*p_)) ++p_;
        exponent_overflow = true;
        break;
      }
      exp = exp * 10 + digit;
    }
  }
  return parse_float(start, out, exponent_overflow);
}

bool Reader::parse_float(const char* start, Number& out, bool exponent_overflow) {
  out.kind = Number::Kind::F64;
  bool negative = *start == '-';
  if (exponent_overflow) {
    // The sign is kept even for zero.
    out.f = negative ? -0.0 : 0.0;
    return true;
  }
  double value = 0;
  // The form has been checked by parse_number, so only the range can fail. from_chars reports too
  // large and too small with the same code and leaves value as it was.
  auto res = std::from_chars(start, p_, value);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: find which from the decimal magnitude.
    std::int64_t magnitude = 0;
    const char* s = start + (negative ? 1 : 0);
    // pos numbers the digits of both parts without the point, and first_nonzero is the index of
    // the first one that is not 0.
    std::int64_t int_digits = 0, first_nonzero = -1, pos = 0;
    bool in_fraction = false;
    for (; s != p_ && *s != 'e' && *s != 'E'; ++s) {
      if (*s == '.') {
        in_fraction = true;
        continue;
      }
      if (!in_fraction) ++int_digits;
      if (first_nonzero < 0 && *s != '0') first_nonzero = pos;
      ++pos;
    }
    std::int64_t exp = 0;
    if (s != p_) {
      ++s;
      bool neg_exp = *s == '-';
      if (*s == '+' || *s == '-') ++s;
      // The cap keeps exp * 10 from overflowing, however many digits follow.
      for (; s != p_; ++s) exp = std::min<std::int64_t>(exp * 10 + (*s - '0'), 1'000'000'000'000);
      if (neg_exp) exp = -exp;
    }
    // The number is below 10^magnitude and at least a tenth of it. 1e400 gives 1 - 0 + 400 = 401
    // and is too large; 0.001e-400 gives 1 - 3 - 400 = -402 and becomes zero.
    magnitude = int_digits - first_nonzero + exp;
    if (first_nonzero >= 0 && magnitude > 0) return fail_here(Syntax::NumberOutOfRange);
    value = negative ? -0.0 : 0.0;
  }
  out.f = value;
  return true;
}

template <class T>
bool Reader::read_integer_slow(T& out, std::string_view expected) {
  // The number is parsed in full first and fitted to T afterwards. One out of range is an invalid
  // value, but a fraction or exponent is an invalid type even when whole: 1e3 is refused as
  // floating point `1000.0`, and -0 is refused too.
  int c = skip_ws();
  if (c == kEnd) return fail_peek(Syntax::EofWhileParsingValue);
  if (c != '-' && !is_digit(c)) return fail_invalid_type(expected);
  Number n;
  if (!parse_number(n)) return false;
  switch (n.kind) {
    case Number::Kind::U64:
      if (n.u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return fail_invalid_value(n, expected);
      out = static_cast<T>(n.u);
      return true;
    case Number::Kind::I64:
      if constexpr (std::is_signed_v<T>) {
        // parse_number gives I64 only to negative numbers, so the lower bound is the only one to
        // test.
        if (n.i >= static_cast<std::int64_t>(std::numeric_limits<T>::min())) {
          out = static_cast<T>(n.i);
          return true;
        }
      }
      return fail_invalid_value(n, expected);
    case Number::Kind::F64:
      break;
  }
  // The message is built here because the number is already consumed; fail_invalid_type would look
  // at the byte after it.
  return fail_custom("invalid type: " + describe_number(n) + ", expected " + std::string(expected));
}

// The template's body is in this source, so another integer type needs its own line here before
// other sources can link to it.
template bool Reader::read_integer_slow(std::uint64_t&, std::string_view);
template bool Reader::read_integer_slow(std::uint32_t&, std::string_view);
template bool Reader::read_integer_slow(std::int32_t&, std::string_view);
template bool Reader::read_integer_slow(std::int64_t&, std::string_view);


// A skipped number: form only, never out of range.
bool Reader::ignore_number() {
  // skip_value has already passed a minus. The end of the text reads as 0 and fails as an invalid
  // number, where parse_number would report an EOF for a lone minus.
  int c = p_ != end_ ? static_cast<unsigned char>(*p_++) : 0;
  if (c == '0') {
    if (is_digit(peek())) return fail_peek(Syntax::InvalidNumber);
  } else if (c >= '1' && c <= '9') {
    while (p_ != end_ && is_digit(*p_)) ++p_;
  } else {
    return fail_here(Syntax::InvalidNumber);
  }
  if (peek() == '.') {
    ++p_;
    const char* digits = p_;
    while (p_ != end_ && is_digit(*p_)) ++p_;
    if (p_ == digits) return fail_peek(Syntax::InvalidNumber);
  }
  if (peek() == 'e' || peek() == 'E') {
    ++p_;
    if (peek() == '+' || peek() == '-') ++p_;
    // The size of the exponent is not looked at, so 1e999 can be skipped although read_any refuses
    // it.
    c = p_ != end_ ? static_cast<unsigned char>(*p_++) : 0;
    if (!is_digit(c)) return fail_here(Syntax::InvalidNumber);
    while (p_ != end_ && is_digit(*p_)) ++p_;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Other values

bool Reader::read_string_slow(std::string& out) {
  int c = skip_ws();
  if (c == '"') {
    ++p_;
    std::string_view s;
    if (!parse_string_view(s)) return false;
    // Copied, since the view may point into scratch_, which the next escaped string overwrites.
    out.assign(s.data(), s.size());
    return true;
  }
  if (c == kEnd) return fail_peek(Syntax::EofWhileParsingValue);
  return fail_invalid_type("a string");
}

bool Reader::read_bool_slow(bool& out) {
  int c = skip_ws();
  if (c == 't') {
    ++p_;
    // Set before the rest of the word is checked, so out counts only when the call returns true.
    out = true;
    return parse_ident("rue");
  }
  if (c == 'f') {
    ++p_;
    out = false;
    return parse_ident("alse");
  }
  if (c == kEnd) return fail_peek(Syntax::EofWhileParsingValue);
  return fail_invalid_type("a boolean");
}


// Closes an array after its expected elements have been read, so a further element is an error:
// with two expected, [1,2,3] fails at the 3 with trailing characters, and [1,2,] with a trailing
// comma.
bool Reader::end_seq() {
  int c = skip_ws();
  if (c == ']') {
    ++p_;
    return true;
  }
  if (c == ',') {
    ++p_;
    // skip_ws() runs as part of the argument, before fail_peek takes the position, so the byte
    // after the blanks is the one reported.
    return fail_peek(skip_ws() == ']' ? Syntax::TrailingComma : Syntax::TrailingCharacters);
  }
  return fail_peek(c == kEnd ? Syntax::EofWhileParsingList : Syntax::TrailingCharacters);
}

bool Reader::end() {
  if (skip_ws() == kEnd) return true;
  return fail_peek(Syntax::TrailingCharacters);
}

bool Reader::read_any(Value& out) {
  int c = skip_ws();
  switch (c) {
    case kEnd: return fail_peek(Syntax::EofWhileParsingValue);
    case 'n':
      ++p_;
      // As in read_bool_slow, the value is set before the word is checked and means nothing after
      // a failure.
      out = nullptr;
      return parse_ident("ull");
    case 't':
      ++p_;
      out = true;
      return parse_ident("rue");
    case 'f':
      ++p_;
      out = false;
      return parse_ident("alse");
    case '-': case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9': {
      Number n;
      if (!parse_number(n)) return false;
      switch (n.kind) {
        case Number::Kind::U64: out = n.u; break;
        case Number::Kind::I64: out = n.i; break;
        case Number::Kind::F64: out = n.f; break;
      }
      return true;
    }
    case '"': {
      ++p_;
      std::string_view s;
      if (!parse_string_view(s)) return false;
      out = std::string(s);
      return true;
    }
    case '[': {
      // Pairs with leave() after the closing bracket. A failure in between returns without
      // leave(), and the false ends the whole read.
      if (!enter()) return false;
      ++p_;
      Array items;
      bool first = true, has = false;
      for (;;) {
        if (!next_element(first, has)) return false;
        // The closing bracket is still unread at this point; the step after the loop passes it.
        if (!has) break;
        items.emplace_back();
        if (!read_any(items.back())) return false;
      }
      ++p_;
      leave();
      out = std::move(items);
      return true;
    }
    case '{': {
      if (!enter()) return false;
      ++p_;
      Object entries;
      bool first = true, has = false;
      std::string_view key;
      for (;;) {
        if (!next_key(first, has, key)) return false;
        if (!has) break;
        // The key is copied before its value is read, because that read may reuse the buffer the
        // view points into.
        entries.emplace_back(std::string(key), Value());
        if (!parse_colon() || !read_any(entries.back().second)) return false;
      }
      ++p_;
      leave();
      // Keys in byte order, one entry per key, the last value of a repeated key winning.
      std::stable_sort(entries.begin(), entries.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      // The stable sort leaves equal keys in text order, so the last of each run wins. For a:1,
      // a:2, b:3 the first a is skipped, a:2 moves to slot 0 and b:3 to slot 1, and the erase
      // drops the leftover slot.
      auto keep = entries.begin();
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        auto next = std::next(it);
        if (next != entries.end() && next->first == it->first) continue;
        // An entry already in its place is left alone, as moving it onto itself could lose its
        // content.
        if (keep != it) *keep = std::move(*it);
        ++keep;
      }
      entries.erase(keep, entries.end());
      out = std::move(entries);
      return true;
    }
    default: return fail_peek(Syntax::ExpectedSomeValue);
  }
}

// Iterative so that any depth of nesting is skipped in constant stack space; the open
// brackets live in a byte stack on the heap.
bool Reader::skip_value() {
  // Holds the '[' or '{' of each bracket still open between rounds. A round of the outer loop
  // passes one scalar or opens one bracket, then closes what ends there and stops in front of the
  // next value.
  std::string frames;
  for (;;) {
    int c = skip_ws();
    char frame = 0;
    switch (c) {
      case kEnd: return fail_peek(Syntax::EofWhileParsingValue);
      case 'n': ++p_; if (!parse_ident("ull")) return false; break;
      case 't': ++p_; if (!parse_ident("rue")) return false; break;
      case 'f': ++p_; if (!parse_ident("alse")) return false; break;
      case '-': ++p_; if (!ignore_number()) return false; break;
      case '0': case '1': case '2': case '3': case '4':
      case '5': case '6': case '7': case '8': case '9':
        if (!ignore_number()) return false;
        break;
      case '"': ++p_; if (!ignore_str()) return false; break;
      case '[': case '{': frame = static_cast<char>(c); ++p_; break;
      default: return fail_peek(Syntax::ExpectedSomeValue);
    }
    // False just after an opening bracket, where a close may follow but a comma may not; true once
    // a value is complete.
    bool accept_comma = false;
    if (frame == 0) {
      if (frames.empty()) return true;
      // The scalar belongs to the innermost open bracket, which is taken off the stack while the
      // bytes after the value are judged.
      frame = frames.back();
      frames.pop_back();
      accept_comma = true;
    }
    // Close every bracket that ends here; stop before the next value.
    for (;;) {
      c = skip_ws();
      if (c == ',' && accept_comma) {
        ++p_;
        break;
      }
      bool closes = (c == ']' && frame == '[') || (c == '}' && frame == '{');
      if (!closes) {
        if (c == kEnd) {
          return fail_peek(frame == '[' ? Syntax::EofWhileParsingList : Syntax::EofWhileParsingObject);
        }
        if (accept_comma) {
          return fail_peek(frame == '[' ? Syntax::ExpectedListCommaOrEnd : Syntax::ExpectedObjectCommaOrEnd);
        }
        break;
      }
      ++p_;
      // The outermost bracket has closed, so the value is complete; otherwise the closed one
      // counts as a finished value of its parent.
      if (frames.empty()) return true;
      frame = frames.back();
      frames.pop_back();
      accept_comma = true;
    }
    // In an object the key and colon are passed here, so the next round starts at a value
    // whichever bracket is open. After a comma a '}' fails as a key that is not a string.
    if (frame == '{') {
      c = skip_ws();
      if (c != '"') return fail_peek(c == kEnd ? Syntax::EofWhileParsingObject : Syntax::KeyMustBeAString);
      ++p_;
      if (!ignore_str()) return false;
      c = skip_ws();
      if (c != ':') return fail_peek(c == kEnd ? Syntax::EofWhileParsingObject : Syntax::ExpectedColon);
      ++p_;
    }
    // Put back on the stack, since the bracket is still open while its next value is read.
    frames.push_back(frame);
  }
}

}  // namespace varn::json
