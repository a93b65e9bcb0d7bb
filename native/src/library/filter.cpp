#include "library/filter.hpp"

#include <algorithm>
#include <limits>
#include <string_view>

#include "json/parse.hpp"
#include "records/run_summary.hpp"

namespace varn {

namespace {

bool contains(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

Error invalid_type(const json::Value& found, std::string_view expected) {
  return make_error("invalid type: " + json::describe_unexpected(found) + ", expected " + std::string(expected));
}

Error invalid_value(const json::Value& found, std::string_view expected) {
  return make_error("invalid value: " + json::describe_unexpected(found) + ", expected " + std::string(expected));
}

Result<void> read_texts(const json::Value& v, std::vector<std::string>& out) {
  const json::Array* items = v.as_array();
  if (items == nullptr) return invalid_type(v, "a sequence");
  out.clear();
  for (const json::Value& item : *items) {
    const std::string* text = item.as_string();
    if (text == nullptr) return invalid_type(item, "a string");
    out.push_back(*text);
  }
  return {};
}

Result<void> read_optional_text(const json::Value& v, std::optional<std::string>& out) {
  if (v.is_null()) return out.reset(), Result<void>();
  const std::string* text = v.as_string();
  if (text == nullptr) return invalid_type(v, "a string");
  out = *text;
  return {};
}

Result<void> read_optional_i32(const json::Value& v, std::optional<std::int32_t>& out) {
  if (v.is_null()) return out.reset(), Result<void>();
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
  return invalid_type(v, "i32");
}

Result<void> read_optional_u64(const json::Value& v, std::optional<std::uint64_t>& out) {
  if (v.is_null()) return out.reset(), Result<void>();
  if (const auto* u = std::get_if<std::uint64_t>(&v.v)) {
    out = *u;
    return {};
  }
  if (std::holds_alternative<std::int64_t>(v.v)) return invalid_value(v, "u64");
  return invalid_type(v, "u64");
}

// Field i of the array form, also the reader for key kKeys[i] of the object form.
constexpr std::string_view kKeys[] = {"characters", "ascension_min", "ascension_max", "game_mode",
                                      "player_count", "results", "date_from", "date_to",
                                      "last_act", "build_versions"};
constexpr std::size_t kFieldCount = std::size(kKeys);

Result<void> read_field(std::size_t index, const json::Value& v, StatsFilter& f) {
  switch (index) {
    case 0: return read_texts(v, f.characters);
    case 1: return read_optional_i32(v, f.ascension_min);
    case 2: return read_optional_i32(v, f.ascension_max);
    case 3: return read_texts(v, f.game_mode);
    case 4: return read_optional_text(v, f.player_count);
    case 5: return read_texts(v, f.results);
    case 6: return read_optional_u64(v, f.date_from);
    case 7: return read_optional_u64(v, f.date_to);
    case 8: return read_optional_text(v, f.last_act);
    default: return read_texts(v, f.build_versions);
  }
}

}  // namespace

bool StatsFilter::matches(const RunSummary& run) const {
  if (!characters.empty() && !contains(characters, run.character)) return false;
  if (ascension_min && run.ascension < *ascension_min) return false;
  if (ascension_max && run.ascension > *ascension_max) return false;
  if (!game_mode.empty() && !contains(game_mode, run.game_mode)) return false;
  if (player_count) {
    if (*player_count == "solo" && run.player_count != 1) return false;
    if (*player_count == "multi" && run.player_count < 2) return false;
  }
  if (!results.empty() && !contains(results, run_result_text(run.result))) return false;
  if (date_from && run.timestamp < *date_from) return false;
  if (date_to && run.timestamp > *date_to) return false;
  if (last_act && !last_act->empty() && run.last_act != *last_act) return false;
  if (!build_versions.empty() && !contains(build_versions, run.build_id)) return false;
  return true;
}

Result<StatsFilter> read_stats_filter(const json::Value* value) {
  StatsFilter filter;
  if (value == nullptr || value->is_null()) return filter;
  if (const json::Object* members = value->as_object()) {
    // Keys are sorted, so the first failing key in byte order is the one reported.
    for (const auto& [key, member] : *members) {
      const auto* known = std::find(std::begin(kKeys), std::end(kKeys), key);
      if (known == std::end(kKeys)) continue;
      if (auto read = read_field(static_cast<std::size_t>(known - std::begin(kKeys)), member, filter); !read) {
        return std::move(read).take_error();
      }
    }
    return filter;
  }
  if (const json::Array* items = value->as_array()) {
    const std::size_t n = std::min(items->size(), kFieldCount);
    for (std::size_t i = 0; i < n; ++i) {
      if (auto read = read_field(i, (*items)[i], filter); !read) return std::move(read).take_error();
    }
    if (items->size() > kFieldCount) {
      return make_error("invalid length " + std::to_string(items->size()) +
                        ", expected fewer elements in array");
    }
    return filter;
  }
  return invalid_type(*value, "struct StatsFilter");
}

}  // namespace varn
