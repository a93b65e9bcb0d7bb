/*
 * Looks up an object member by binary search, which relies on keys in ascending byte order;
 * non-objects and absent keys both give null.
 */
#include "json/value.hpp"

#include <algorithm>

namespace varn::json {

const Value* Value::find(std::string_view key) const {
  const Object* obj = as_object();
  if (obj == nullptr) return nullptr;
  auto it = std::lower_bound(obj->begin(), obj->end(), key,
                             [](const auto& entry, std::string_view k) { return entry.first < k; });
  return (it != obj->end() && it->first == key) ? &it->second : nullptr;
}

}  // namespace varn::json
