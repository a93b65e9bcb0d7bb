/*
 * Runs a Reader over a whole text to get one value, and words the kind of a parsed value for
 * messages. Numbers are wrapped back into a Number so that both share the reader's wording.
 */
#include "json/parse.hpp"

#include "json/reader.hpp"

namespace varn::json {

Result<Value> parse_value(std::string_view text) {
  Reader r(text);
  Value out;
  // end() runs only after a good value, so the value's own failure is reported before any trailing
  // text.
  if (!r.read_any(out) || !r.end()) return make_error(r.error_text());
  return out;
}

std::string describe_unexpected(const Value& v) {
  struct Visitor {
    std::string operator()(std::nullptr_t) const { return "null"; }
    std::string operator()(bool b) const { return b ? "boolean `true`" : "boolean `false`"; }
    std::string operator()(std::uint64_t u) const { return describe_number({Number::Kind::U64, u, 0, 0}); }
    std::string operator()(std::int64_t i) const { return describe_number({Number::Kind::I64, 0, i, 0}); }
    std::string operator()(double d) const { return describe_number({Number::Kind::F64, 0, 0, d}); }
    std::string operator()(const std::string& s) const { return describe_string(s); }
    std::string operator()(const Array&) const { return "sequence"; }
    std::string operator()(const Object&) const { return "map"; }
  };
  return std::visit(Visitor{}, v.v);
}

}  // namespace varn::json
