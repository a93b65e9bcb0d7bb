/*
 * Copies parsed values into typed fields, refusing what does not fit instead of converting it. A
 * wrong kind of value gives the invalid type text, a whole number out of range the invalid value
 * text. On failure the string and integer forms leave the output untouched, while the map form may
 * leave it partly filled.
 */
#include "json/bind.hpp"

#include <limits>
#include <variant>

namespace varn::json {

Error invalid_type(const Value& found, std::string_view expected) {
  return make_error("invalid type: " + describe_unexpected(found) + ", expected " + std::string(expected));
}

Error invalid_value(const Value& found, std::string_view expected) {
  return make_error("invalid value: " + describe_unexpected(found) + ", expected " + std::string(expected));
}

Result<void> bind(const Value& v, std::string& out) {
  const std::string* text = v.as_string();
  if (text == nullptr) return invalid_type(v, "a string");
  out = *text;
  return {};
}

Result<void> bind(const Value& v, std::int32_t& out) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  if (const auto* u = std::get_if<std::uint64_t>(&v.v)) {
    if (*u > static_cast<std::uint64_t>(kMax)) return invalid_value(v, "i32");
    out = static_cast<std::int32_t>(*u);
    return {};
  }
  if (const auto* i = std::get_if<std::int64_t>(&v.v)) {
    if (*i < kMin || *i > kMax) return invalid_value(v, "i32");
    out = static_cast<std::int32_t>(*i);
    return {};
  }
  // Doubles end here even when whole: 5.0 is an invalid type, not a 5.
  return invalid_type(v, "i32");
}

Result<void> bind(const Value& v, std::uint64_t& out) {
  if (const auto* u = std::get_if<std::uint64_t>(&v.v)) {
    out = *u;
    return {};
  }
  if (std::holds_alternative<std::int64_t>(v.v)) return invalid_value(v, "u64");  // negative
  return invalid_type(v, "u64");
}

Result<void> bind(const Value& v, std::map<std::string, std::string>& out) {
  const Object* members = v.as_object();
  if (members == nullptr) return invalid_type(v, "a map");
  out.clear();
  for (const auto& [key, member] : *members) {
    // out[key] creates the entry before its member is bound, so a failing member leaves its entry
    // behind.
    if (auto done = bind(member, out[key]); !done) return done;
  }
  return {};
}

}  // namespace varn::json
