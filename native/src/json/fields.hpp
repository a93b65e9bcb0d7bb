#pragma once
// Field tables: how a record maps to JSON. One table per record serves every direction:
// the record reader (records/record_reader.hpp), the writer of answers
// (records/serialize.cpp) and the binder of already-parsed values (json/bind.hpp).
//
//   template <> struct RecordTraits<UpdatePrefs> : OptionalFields {
//     static constexpr std::string_view expected = "struct UpdatePrefs";
//     static constexpr auto fields = std::make_tuple(
//         field("dismissed_version", &UpdatePrefs::dismissed_version, kOmitEmpty),
//         field("close_behavior", &UpdatePrefs::close_behavior, kOmitEmpty));
//   };
//
// The fields are in declaration order, which is the order of the array form and of the
// keys when written. A field marked kOmitEmpty is left out of the written form when it
// holds nothing (none, false, an empty text or list); readers ignore the mark.
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace varn {

enum FieldWriting : bool { kAlwaysWritten = false, kOmitEmpty = true };

template <class T, class M>
struct Field {
  std::string_view key;
  M T::*member;
  FieldWriting writing = kAlwaysWritten;
};

template <class T, class M>
constexpr Field<T, M> field(std::string_view key, M T::*member, FieldWriting writing = kAlwaysWritten) {
  return {key, member, writing};
}

template <class T>
struct RecordTraits;

// Base of the traits of a record whose every field may be absent.
struct OptionalFields {
  static constexpr std::size_t required = 0;
  static constexpr std::string_view length_text = "";
};

template <class T>
concept JsonRecord = requires { RecordTraits<T>::fields; };

template <class T>
constexpr std::size_t field_count = std::tuple_size_v<std::decay_t<decltype(RecordTraits<T>::fields)>>;

// Calls visit(field) for each field of T's table, in order.
template <JsonRecord T, class Visit>
constexpr void for_each_field(Visit&& visit) {
  std::apply([&](const auto&... f) { (visit(f), ...); }, RecordTraits<T>::fields);
}

}  // namespace varn
