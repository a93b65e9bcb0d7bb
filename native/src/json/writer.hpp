#pragma once
// Compact JSON writing: every function appends to one growing text, so an answer is
// written in a single pass with no intermediate document.
#include <cstdint>
#include <string>
#include <string_view>

#include "json/value.hpp"

namespace varn::json {

// Quotation mark, backslash and the controls escaped (\b \t \n \f \r or \u00xx);
// everything else, the solidus, U+007F and non-ASCII included, copied unchanged.
void write_string(std::string& out, std::string_view s);
void write_uint(std::string& out, std::uint64_t n);
void write_int(std::string& out, std::int64_t n);
void write_bool(std::string& out, bool b);
void write_null(std::string& out);
// Shortest round-trip digits; plain notation with at least one fraction digit for decimal
// exponents -5..15 (50.0, 0.00001), else d[.ddd]e+NN / e-NN; NaN and infinities as null.
void write_double(std::string& out, double d);

// Numbers by the class they were read as; object members in ascending byte order of their
// keys at every depth, arrays in order.
void write_value(std::string& out, const Value& v);
std::string write_value(const Value& v);

// An array of the items, each written by write_item(out, item).
template <class Range, class WriteItem>
void write_array(std::string& out, const Range& items, WriteItem&& write_item) {
  out.push_back('[');
  bool first = true;
  for (const auto& item : items) {
    if (!first) out.push_back(',');
    first = false;
    write_item(out, item);
  }
  out.push_back(']');
}

// Writes the braces and the separators of one object whose keys are fixed ASCII texts
// needing no escapes. Usage: ObjectWriter o(out); o.key("a"); write_uint(out, 1); o.end();
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : out_(out) { out_.push_back('{'); }
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;

  std::string& key(std::string_view k) {
    if (!first_) out_.push_back(',');
    first_ = false;
    out_.push_back('"');
    out_.append(k);
    out_.append("\":", 2);
    return out_;
  }
  void end() { out_.push_back('}'); }

 private:
  std::string& out_;
  bool first_ = true;
};

}  // namespace varn::json
