#pragma once
// Reading records from JSON text by one set of rules, shared by every file the
// application reads (run files, config.json, update_prefs.json, local_storage.json).
//
// A record is read from an object (object form) or an array (array form):
// - object form: keys are compared after unescaping, byte for byte; other keys are
//   skipped with their value (any depth, never stored); a key of the record given twice
//   fails with "duplicate field `k`" when the second key is met; a missing required
//   field fails with "missing field `k`" at the closing brace, the first one in field
//   order; absent fields keep the value they had (construct the record with defaults);
// - array form: the values in field order; an array that ends early leaves the later
//   fields alone unless a required one is missing ("invalid length n, expected
//   {length_text}"); an over-long array fails with "trailing characters" (or "trailing
//   comma" for a comma right before the closing bracket);
// - anything else fails with "invalid type: {found}, expected {expected}".
//
// To make a type readable, give it a field table (json/fields.hpp) whose traits also name
// `expected`, its text in type failures (e.g. "struct UpdatePrefs"); a record with
// required fields names `required` (how many leading fields must be present) and
// `length_text` (e.g. "struct CardRef with 4 elements"), else derives from OptionalFields.
// Read it with parse_document<UpdatePrefs>(text), or with read_value(reader, prefs)
// inside a larger reader. Field types may be: std::string or Id ("a string"), bool
// ("a boolean"), std::uint64_t / std::uint32_t / std::int32_t / std::int64_t ("u64",
// "u32", "i32", "i64"), std::vector<T> ("a sequence"), std::optional<T> (null or absent
// gives none), json::Value (any JSON value, kept whole), std::map<std::string, T>
// ("a map", the last value of a repeated key wins) and other records.
// Arrays, objects, records and raw values may nest 127 levels deep.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/id.hpp"
#include "core/result.hpp"
#include "json/fields.hpp"
#include "json/reader.hpp"
#include "json/value.hpp"

namespace varn {

// --- Value readers -------------------------------------------------------------------
inline bool read_value(json::Reader& r, std::string& out) { return r.read_string(out); }
inline bool read_value(json::Reader& r, Id& out) {
  std::string_view text;
  if (!r.read_string_view(text)) return false;
  out = Id(text);
  return true;
}
inline bool read_value(json::Reader& r, bool& out) { return r.read_bool(out); }
inline bool read_value(json::Reader& r, std::uint64_t& out) { return r.read_u64(out); }
inline bool read_value(json::Reader& r, std::uint32_t& out) { return r.read_u32(out); }
inline bool read_value(json::Reader& r, std::int32_t& out) { return r.read_i32(out); }
inline bool read_value(json::Reader& r, std::int64_t& out) { return r.read_i64(out); }
inline bool read_value(json::Reader& r, json::Value& out) { return r.read_any(out); }
template <class T, class A>
bool read_value(json::Reader& r, std::vector<T, A>& out);
template <class T>
bool read_value(json::Reader& r, std::optional<T>& out);
template <class T>
bool read_value(json::Reader& r, std::map<std::string, T>& out);
template <JsonRecord T>
bool read_value(json::Reader& r, T& out);

namespace detail {

// A list's elements are read into a scratch list kept by the thread and then moved into
// the record's list, which is so allocated once, at its final size, instead of growing
// step by step. A list read while the scratch list of its type is in use (a type nested
// in itself) reads into a list of its own.
template <class T>
class ScratchList {
 public:
  ScratchList() : held_(!in_use_), items_(held_ ? kept_ : own_) { in_use_ = true; }
  ~ScratchList() {
    items_.clear();
    if (held_) in_use_ = false;
  }
  ScratchList(const ScratchList&) = delete;
  ScratchList& operator=(const ScratchList&) = delete;
  std::vector<T>& items() { return items_; }

 private:
  static thread_local inline std::vector<T> kept_;
  static thread_local inline bool in_use_ = false;
  bool held_;
  std::vector<T> own_;
  std::vector<T>& items_;
};

}  // namespace detail

template <class T, class A>
bool read_value(json::Reader& r, std::vector<T, A>& out) {
  int c = r.skip_ws();
  if (c != '[') {
    if (c == json::Reader::kEnd) return r.fail_peek(json::Syntax::EofWhileParsingValue);
    return r.fail_invalid_type("a sequence");
  }
  if (!r.enter()) return false;
  r.advance();
  bool first = true, has = false;
  if (!r.next_element(first, has)) return false;
  if (has) {
    detail::ScratchList<T> scratch;
    std::vector<T>& items = scratch.items();
    do {
      if (!read_value(r, items.emplace_back())) return false;
      if (!r.next_element(first, has)) return false;
    } while (has);
    out.reserve(out.size() + items.size());
    out.insert(out.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  }
  r.advance();
  r.leave();
  return true;
}

template <class T>
bool read_value(json::Reader& r, std::optional<T>& out) {
  bool is_null = false;
  if (!r.read_null_if_present(is_null)) return false;
  if (is_null) {
    out.reset();
    return true;
  }
  T value{};
  if (!read_value(r, value)) return false;
  out.emplace(std::move(value));
  return true;
}

template <class T>
bool read_value(json::Reader& r, std::map<std::string, T>& out) {
  int c = r.skip_ws();
  if (c != '{') {
    if (c == json::Reader::kEnd) return r.fail_peek(json::Syntax::EofWhileParsingValue);
    return r.fail_invalid_type("a map");
  }
  if (!r.enter()) return false;
  r.advance();
  bool first = true, has = false;
  std::string_view key;
  for (;;) {
    if (!r.next_key(first, has, key)) return false;
    if (!has) break;
    T& slot = out[std::string(key)];
    slot = T{};
    if (!r.parse_colon() || !read_value(r, slot)) return false;
  }
  r.advance();
  r.leave();
  return true;
}

namespace detail {

template <class T, std::size_t... I>
constexpr auto field_keys(std::index_sequence<I...>) {
  return std::array<std::string_view, sizeof...(I)>{std::get<I>(RecordTraits<T>::fields).key...};
}

template <class T>
inline constexpr auto keys_of = field_keys<T>(std::make_index_sequence<field_count<T>>{});

// Keys are short: compare eight bytes at a time without a library call.
inline bool same_key(std::string_view a, std::string_view b) {
  std::size_t n = a.size();
  if (n != b.size()) return false;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return false;
  }
  for (; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The field with this key, or -1.
template <class T>
inline int find_field(std::string_view key) {
  constexpr auto& keys = keys_of<T>;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (same_key(keys[i], key)) return static_cast<int>(i);
  }
  return -1;
}

// The fields in the byte order of their keys (by_key), and each field's place in it
// (key_rank): files write every object's keys in that order, so the key after the
// previous one is found by trying the keys that sort after it.
template <class T>
constexpr auto sorted_fields() {
  constexpr auto& keys = keys_of<T>;
  std::array<std::uint8_t, keys.size()> order{};
  for (std::size_t i = 0; i < keys.size(); ++i) order[i] = static_cast<std::uint8_t>(i);
  for (std::size_t i = 1; i < keys.size(); ++i) {
    for (std::size_t j = i; j > 0 && keys[order[j]] < keys[order[j - 1]]; --j) std::swap(order[j], order[j - 1]);
  }
  return order;
}
template <class T>
inline constexpr auto by_key = sorted_fields<T>();

template <class T>
constexpr auto rank_fields() {
  std::array<std::uint8_t, by_key<T>.size()> rank{};
  for (std::size_t k = 0; k < rank.size(); ++k) rank[by_key<T>[k]] = static_cast<std::uint8_t>(k);
  return rank;
}
template <class T>
inline constexpr auto key_rank = rank_fields<T>();

// Each field's `"key": ` as json::Reader::take_line_key compares it.
template <class T>
constexpr auto key_lines() {
  std::array<json::Reader::KeyLine, keys_of<T>.size()> lines{};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view key = keys_of<T>[i];
    if (key.size() + 4 > sizeof lines[i].bytes) continue;
    std::size_t at = 0;
    lines[i].bytes[at++] = '"';
    for (const char c : key) lines[i].bytes[at++] = c;
    for (const char c : {'"', ':', ' '}) lines[i].bytes[at++] = c;
    lines[i].size = static_cast<std::uint8_t>(at);
  }
  return lines;
}
template <class T>
inline constexpr auto key_lines_of = key_lines<T>();

template <class T, std::size_t I>
bool read_member(json::Reader& r, T& out) {
  return read_value(r, out.*(std::get<I>(RecordTraits<T>::fields).member));
}

// The field at `index`, read by a branch of its own for each field, so that small fields
// (numbers, empty lists) are read in place instead of through a call.
template <class T, std::size_t... I>
inline bool read_field(json::Reader& r, T& out, std::size_t index, std::index_sequence<I...>) {
  bool ok = false;
  static_cast<void>(((index == I && (ok = read_member<T, I>(r, out), true)) || ...));
  return ok;
}

}  // namespace detail

template <JsonRecord T>
bool read_value(json::Reader& r, T& out) {
  using Traits = RecordTraits<T>;
  constexpr std::size_t n = field_count<T>;
  static_assert(n <= 64 && Traits::required <= n);
  constexpr auto all = std::make_index_sequence<n>{};
  int c = r.skip_ws();
  if (c == '{') {
    if (!r.enter()) return false;
    r.advance();
    std::uint64_t seen = 0;
    std::size_t next = 0;  // place in key order where the next key is looked for first
    bool first = true, has = false;
    std::string_view key;
    for (;;) {
      // The next key in key order, on a line of its own: in one step.
      if (next < n) {
        const std::size_t f = detail::by_key<T>[next];
        const std::uint64_t bit = std::uint64_t{1} << f;
        if ((seen & bit) == 0 && r.take_line_key(detail::key_lines_of<T>[f], first)) {
          first = false;
          seen |= bit;
          ++next;
          if (!detail::read_field(r, out, f, all)) return false;
          continue;
        }
      }
      if (!r.open_key(first, has)) return false;
      if (!has) break;
      int index = -1;
      for (std::size_t k = next; k < n; ++k) {
        const std::size_t f = detail::by_key<T>[k];
        if (r.take_key(detail::keys_of<T>[f])) {
          index = static_cast<int>(f);
          break;
        }
      }
      if (index < 0) {  // a key out of order, escaped or not the record's
        if (!r.parse_string_view(key)) return false;
        index = detail::find_field<T>(key);
      }
      if (index < 0) {
        if (!r.parse_colon() || !r.skip_value()) return false;
        continue;
      }
      const std::uint64_t bit = std::uint64_t{1} << index;
      if ((seen & bit) != 0) return r.fail_duplicate_field(detail::keys_of<T>[static_cast<std::size_t>(index)]);
      seen |= bit;
      next = detail::key_rank<T>[static_cast<std::size_t>(index)] + std::size_t{1};
      if (!r.parse_colon() || !detail::read_field(r, out, static_cast<std::size_t>(index), all)) return false;
    }
    r.end_map();
    r.leave();
    for (std::size_t i = 0; i < Traits::required; ++i) {
      if ((seen & (std::uint64_t{1} << i)) == 0) return r.fail_missing_field(detail::keys_of<T>[i]);
    }
    return true;
  }
  if (c == '[') {
    if (!r.enter()) return false;
    r.advance();
    bool first = true, has = false;
    for (std::size_t i = 0; i < n; ++i) {
      if (!r.next_element(first, has)) return false;
      if (!has) {
        if (i < Traits::required) {
          r.advance();
          return r.fail_invalid_length(i, Traits::length_text);
        }
        break;
      }
      if (!detail::read_field(r, out, i, all)) return false;
    }
    if (!r.end_seq()) return false;
    r.leave();
    return true;
  }
  if (c == json::Reader::kEnd) return r.fail_peek(json::Syntax::EofWhileParsingValue);
  return r.fail_invalid_type(Traits::expected);
}

// The whole text as one T; only white space may follow it. The error is the message with
// its " at line L column C" suffix.
template <class T>
Result<T> parse_document(std::string_view text) {
  json::Reader r(text);
  T out{};
  if (!read_value(r, out) || !r.end()) return make_error(r.error_text());
  return out;
}

}  // namespace varn
