#pragma once
// Game ids (cards, relics, encounters, rooms, characters) repeat thousands of times across a
// history: records keep each one as a 4-byte handle to one process-wide copy of its text,
// so reading a run allocates nothing per id and a filled cache holds each text once.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace varn {

// Ids are short ASCII texts hashed hundreds of times per run: a word-at-a-time mix is much
// cheaper than the general byte hash and spreads them as well.
std::size_t hash_text(std::string_view text);

// Every distinct text once, numbered in the order first met ("" is 0); numbers never change
// and texts are never freed. Safe from any thread; text() takes no lock.
class IdNames {
 public:
  static std::uint32_t id(std::string_view text);
  static std::string_view text(std::uint32_t id);
};

// A text by its handle: copied, compared for equality and hashed as a number; ordered and
// written as its text.
class Id {
 public:
  constexpr Id() = default;
  Id(std::string_view text) : handle_(IdNames::id(text)) {}         // NOLINT(implicit)
  Id(const char* text) : Id(std::string_view(text)) {}               // NOLINT(implicit)
  Id(const std::string& text) : Id(std::string_view(text)) {}        // NOLINT(implicit)

  static Id from_handle(std::uint32_t handle) {
    Id id;
    id.handle_ = handle;
    return id;
  }
  std::uint32_t handle() const { return handle_; }
  std::string_view view() const { return IdNames::text(handle_); }
  operator std::string_view() const { return view(); }  // NOLINT(implicit)
  std::string str() const { return std::string(view()); }
  bool empty() const { return handle_ == 0; }
  std::size_t size() const { return view().size(); }
  const char* data() const { return view().data(); }
  bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }

  friend bool operator==(Id a, Id b) { return a.handle_ == b.handle_; }
  friend bool operator==(Id a, std::string_view b) { return a.view() == b; }
  friend bool operator==(Id a, const char* b) { return a.view() == b; }
  friend bool operator==(Id a, const std::string& b) { return a.view() == b; }
  friend std::strong_ordering operator<=>(Id a, Id b) {
    if (a.handle_ == b.handle_) return std::strong_ordering::equal;
    return a.view() <=> b.view();
  }
  friend std::strong_ordering operator<=>(Id a, std::string_view b) { return a.view() <=> b; }
  friend std::strong_ordering operator<=>(Id a, const char* b) { return a.view() <=> std::string_view(b); }
  friend std::strong_ordering operator<=>(Id a, const std::string& b) { return a.view() <=> std::string_view(b); }
  friend std::ostream& operator<<(std::ostream& out, Id id);

 private:
  std::uint32_t handle_ = 0;
};

}  // namespace varn

template <>
struct std::hash<varn::Id> {
  std::size_t operator()(varn::Id id) const noexcept { return std::hash<std::uint32_t>{}(id.handle()); }
};
