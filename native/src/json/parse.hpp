#pragma once
// Whole texts as generic JSON values, and the value-found texts of reading messages.
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "json/value.hpp"

namespace varn::json {

// The whole text as one value; only white space may follow it. Objects keep one entry
// per key (the last wins), keys in byte order. The error is the reading message with its
// " at line L column C" suffix.
Result<Value> parse_value(std::string_view text);

// How a reading message names a value found where another was expected: "null",
// "boolean `true`", "integer `5`", "floating point `1.5`", "string \"x\"", "sequence",
// "map". For decoding already-parsed arguments:
//   "invalid type: " + describe_unexpected(v) + ", expected struct StatsFilter"
std::string describe_unexpected(const Value& v);

}  // namespace varn::json
