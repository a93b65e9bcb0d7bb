#pragma once
// Binding already-parsed values (command arguments, the run filter inside them) to typed
// fields, failing with the reader's texts: "invalid type: {found}, expected {what}" and
// "invalid value: {found}, expected {what}", without a position suffix. Records bind by
// their field table (json/fields.hpp), in object or array form.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "json/fields.hpp"
#include "json/parse.hpp"
#include "json/value.hpp"

namespace varn::json {

Error invalid_type(const Value& found, std::string_view expected);
Error invalid_value(const Value& found, std::string_view expected);

Result<void> bind(const Value& v, std::string& out);     // "a string"
Result<void> bind(const Value& v, std::int32_t& out);    // "i32"
Result<void> bind(const Value& v, std::uint64_t& out);   // "u64"
Result<void> bind(const Value& v, std::map<std::string, std::string>& out);  // "a map"

// "a sequence" of items; the list is replaced, not appended to.
template <class T>
Result<void> bind(const Value& v, std::vector<T>& out) {
  const Array* items = v.as_array();
  if (items == nullptr) return invalid_type(v, "a sequence");
  out.clear();
  for (const Value& item : *items) {
    if (auto done = bind(item, out.emplace_back()); !done) return done;
  }
  return {};
}

// Null gives none.
template <class T>
Result<void> bind(const Value& v, std::optional<T>& out) {
  if (v.is_null()) {
    out.reset();
    return {};
  }
  T value{};
  if (auto done = bind(v, value); !done) return done;
  out = std::move(value);
  return {};
}

}  // namespace varn::json

namespace varn {

// A record from its object form (keys not in the table are skipped; members are visited
// in key order, so the first failing key in byte order is the one reported) or its array
// form (fields by position; a longer array fails). Absent (nullptr) or null gives the
// record with its defaults.
template <JsonRecord T>
Result<T> bind_record(const json::Value* value) {
  T out{};
  if (value == nullptr || value->is_null()) return out;
  if (const json::Object* members = value->as_object()) {
    for (const auto& entry : *members) {
      Result<void> done;
      for_each_field<T>([&](const auto& f) {
        if (f.key == entry.first) done = json::bind(entry.second, out.*(f.member));
      });
      if (!done) return std::move(done).take_error();
    }
    return out;
  }
  if (const json::Array* items = value->as_array()) {
    std::size_t i = 0;
    Result<void> done;
    for_each_field<T>([&](const auto& f) {
      if (done && i < items->size()) done = json::bind((*items)[i], out.*(f.member));
      ++i;
    });
    if (!done) return std::move(done).take_error();
    if (items->size() > field_count<T>) {
      return make_error("invalid length " + std::to_string(items->size()) + ", expected fewer elements in array");
    }
    return out;
  }
  return json::invalid_type(*value, RecordTraits<T>::expected);
}

}  // namespace varn
