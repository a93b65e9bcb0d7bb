/*
 * Turns a JSON value into compact text by appending to the caller's string. write_value dispatches
 * on the stored alternative through ValueWriter, and arrays and objects call write_value again for
 * their contents, so the nesting depth of a value becomes recursion depth. Numbers are formatted
 * in local buffers with std::to_chars, which ignores the locale. The string is not cleared first,
 * so several calls can build one answer.
 */
#include "json/writer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <vector>

namespace varn::json {
namespace {

// 0 = copy unchanged, otherwise the letter of the short escape, or 'u' for \u00xx.
constexpr auto kEscape = [] {
  struct Table {
    char v[256] = {};
  } t;
  // Every control gets 'u' first and the short escapes below overwrite five of them, so this loop
  // has to come first.
  for (int c = 0; c < 0x20; ++c) t.v[c] = 'u';
  t.v[static_cast<unsigned char>('\b')] = 'b';
  t.v[static_cast<unsigned char>('\t')] = 't';
  t.v[static_cast<unsigned char>('\n')] = 'n';
  t.v[static_cast<unsigned char>('\f')] = 'f';
  t.v[static_cast<unsigned char>('\r')] = 'r';
  t.v[static_cast<unsigned char>('"')] = '"';
  t.v[static_cast<unsigned char>('\\')] = '\\';
  return t;
}();

template <class Int>
void append_int(std::string& out, Int n) {
  // The longest 64-bit texts, such as -9223372036854775808, take 20 characters, so to_chars cannot
  // run out of room and its error code is left unread.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

void write_object(std::string& out, const Object& obj);

}  // namespace

void write_string(std::string& out, std::string_view s) {
  out.push_back('"');
  const char* p = s.data();
  const char* end = p + s.size();
  // Start of the bytes not yet copied: a stretch without escapes goes out in one append instead of
  // byte by byte.
  const char* run = p;
  for (; p != end; ++p) {
    // Without the cast, bytes from 0x80 up would be negative indexes where char is signed.
    const char esc = kEscape.v[static_cast<unsigned char>(*p)];
    if (esc == 0) continue;
    out.append(run, p);
    if (esc == 'u') {
      static constexpr char kHex[] = "0123456789abcdef";
      const auto c = static_cast<unsigned char>(*p);
      const char u[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
      out.append(u, 6);
    } else {
      const char two[2] = {'\\', esc};
      out.append(two, 2);
    }
    run = p + 1;
  }
  out.append(run, end);
  out.push_back('"');
}

void write_uint(std::string& out, std::uint64_t n) { append_int(out, n); }
void write_int(std::string& out, std::int64_t n) { append_int(out, n); }
void write_bool(std::string& out, bool b) { b ? out.append("true", 4) : out.append("false", 5); }
void write_null(std::string& out) { out.append("null", 4); }

void write_double(std::string& out, double d) {
  if (!std::isfinite(d)) {
    write_null(out);
    return;
  }
  // Scientific form without a precision gives the shortest round-trip digits:
  // [-]d[.ddd]e(+|-)XX.
  char sci[32];
  const auto r = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
  const char* p = sci;
  if (*p == '-') {
    out.push_back('-');
    ++p;
  }
  // The shortest round-trip form of a double has at most 17 significant digits, so 20 slots are
  // enough. 1234.5 arrives as 1.2345e+03 and leaves digits 12345, n = 5 and e = 3.
  char digits[20];
  int n = 0;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits[n++] = *p;
  ++p;  // 'e'
  const bool negative_exp = *p == '-';
  ++p;
  int e = 0;
  for (; p != r.ptr; ++p) e = e * 10 + (*p - '0');
  if (negative_exp) e = -e;

  if (e >= 0 && e <= 15) {
    // Number of digits before the point. 1234.5 has whole = 4 and splits into 1234 and 5; 50 has
    // the one digit 5 and whole = 2, so a zero is padded before ".0".
    const int whole = e + 1;
    if (n <= whole) {
      out.append(digits, static_cast<std::size_t>(n));
      out.append(static_cast<std::size_t>(whole - n), '0');
      out.append(".0", 2);
    } else {
      out.append(digits, static_cast<std::size_t>(whole));
      out.push_back('.');
      out.append(digits + whole, static_cast<std::size_t>(n - whole));
    }
  } else if (e < 0 && e >= -5) {
    out.append("0.", 2);
    // 0.00012 is 1.2e-04, so -e - 1 = 3 zeros stand between the point and the digits 12.
    out.append(static_cast<std::size_t>(-e - 1), '0');
    out.append(digits, static_cast<std::size_t>(n));
  } else {
    out.push_back(digits[0]);
    if (n > 1) {
      out.push_back('.');
      out.append(digits + 1, static_cast<std::size_t>(n - 1));
    }
    out.push_back('e');
    out.push_back(e < 0 ? '-' : '+');
    // The sign is already written, so only the magnitude follows, without padding: 1.5e-07 comes
    // out as 1.5e-7.
    append_int(out, e < 0 ? -e : e);
  }
}

namespace {

struct ValueWriter {
  std::string& out;
  void operator()(std::nullptr_t) const { write_null(out); }
  void operator()(bool b) const { write_bool(out, b); }
  void operator()(std::uint64_t n) const { write_uint(out, n); }
  void operator()(std::int64_t n) const { write_int(out, n); }
  void operator()(double d) const { write_double(out, d); }
  void operator()(const std::string& s) const { write_string(out, s); }
  void operator()(const Array& a) const {
    write_array(out, a, [](std::string& o, const Value& v) { write_value(o, v); });
  }
  void operator()(const Object& o) const { write_object(out, o); }
};

void write_member(std::string& out, bool first, const std::pair<std::string, Value>& m) {
  if (!first) out.push_back(',');
  write_string(out, m.first);
  out.push_back(':');
  write_value(out, m.second);
}

void write_object(std::string& out, const Object& obj) {
  out.push_back('{');
  const auto key_less = [](const auto& a, const auto& b) { return a.first < b.first; };
  // Objects from the reader are already sorted with unique keys; a hand-built one may
  // not be, so sort a view of it (the last of equal keys wins, as when reading).
  const bool strictly_sorted =
      std::adjacent_find(obj.begin(), obj.end(),
                         [](const auto& a, const auto& b) { return !(a.first < b.first); }) ==
      obj.end();
  if (strictly_sorted) {
    for (std::size_t i = 0; i < obj.size(); ++i) write_member(out, i == 0, obj[i]);
  } else {
    std::vector<const std::pair<std::string, Value>*> view;
    view.reserve(obj.size());
    for (const auto& m : obj) view.push_back(&m);
    // Stability keeps equal keys in their original order, so the last one supplied ends its group.
    std::stable_sort(view.begin(), view.end(),
                     [&](const auto* a, const auto* b) { return key_less(*a, *b); });
    bool first = true;
    for (std::size_t i = 0; i < view.size(); ++i) {
      // Skips each entry followed by an equal key: b:1, a:2, b:3 sorts to a:2, b:1, b:3 and is
      // written as a:2, b:3.
      if (i + 1 < view.size() && view[i]->first == view[i + 1]->first) continue;
      // A separate flag is needed because entry 0 may be skipped; testing the index would then put
      // a comma before the first member written.
      write_member(out, first, *view[i]);
      first = false;
    }
  }
  out.push_back('}');
}

}  // namespace

void write_value(std::string& out, const Value& v) { std::visit(ValueWriter{out}, v.v); }

std::string write_value(const Value& v) {
  std::string out;
  out.reserve(128);
  write_value(out, v);
  return out;
}

}  // namespace varn::json
