#pragma once
// A generic JSON value: the "raw values" a run file carries uninterpreted, the whole
// document of get_raw_run_data, and the already-parsed command arguments.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace varn::json {

struct Value;
using Array = std::vector<Value>;
// One entry per key, keys in ascending byte order (the last value of a repeated key wins).
using Object = std::vector<std::pair<std::string, Value>>;

struct Value {
  // Numbers keep the class they were read as: u64 for non-negative integers, i64 for
  // negative integers, double for everything else ("-0", fractions, exponents).
  using Storage = std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double,
                               std::string, Array, Object>;
  Storage v = nullptr;

  Value() = default;
  Value(std::nullptr_t) {}                                 // NOLINT(implicit)
  Value(bool b) : v(b) {}                                  // NOLINT(implicit)
  Value(std::uint64_t u) : v(u) {}                         // NOLINT(implicit)
  Value(std::int64_t i) : v(i) {}                          // NOLINT(implicit)
  Value(double d) : v(d) {}                                // NOLINT(implicit)
  Value(std::string s) : v(std::move(s)) {}                // NOLINT(implicit)
  Value(const char* s) : v(std::string(s)) {}              // NOLINT(implicit)
  Value(Array a) : v(std::move(a)) {}                      // NOLINT(implicit)
  Value(Object o) : v(std::move(o)) {}                     // NOLINT(implicit)

  bool is_null() const { return std::holds_alternative<std::nullptr_t>(v); }
  bool is_bool() const { return std::holds_alternative<bool>(v); }
  bool is_string() const { return std::holds_alternative<std::string>(v); }
  bool is_array() const { return std::holds_alternative<Array>(v); }
  bool is_object() const { return std::holds_alternative<Object>(v); }
  bool is_number() const {
    return std::holds_alternative<std::uint64_t>(v) || std::holds_alternative<std::int64_t>(v) ||
           std::holds_alternative<double>(v);
  }
  const std::string* as_string() const { return std::get_if<std::string>(&v); }
  const Array* as_array() const { return std::get_if<Array>(&v); }
  const Object* as_object() const { return std::get_if<Object>(&v); }
  // Member lookup on an object (binary search over the sorted keys); null when absent.
  const Value* find(std::string_view key) const;

  friend bool operator==(const Value&, const Value&) = default;
};

}  // namespace varn::json
