/*
 * Finds the user's entry in a list: the Steam id text becomes an optional number, and one shared
 * search returns the match or the first entry. The returned pointers refer into the run or map
 * point passed in and must not outlive it.
 */
#include "records/local_player.hpp"

#include <limits>
#include <vector>

namespace varn {
namespace {

template <class T>
const T* first_match_or_front(const List<T>& entries, std::optional<std::uint64_t> id,
                              std::uint64_t T::*id_field) {
  if (entries.empty()) return nullptr;
  if (id) {
    for (const T& e : entries)
      if (e.*id_field == *id) return &e;
  }
  return &entries.front();
}

}  // namespace

std::optional<std::uint64_t> parse_steam_id(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Checked before multiplying, so the value cannot wrap: at 1844674407370955161 a digit 5
    // passes and gives kMax, while for 6 the limit is 1844674407370955160 and the text is
    // rejected.
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

const Player* local_player(const RunFile& run, std::optional<std::uint64_t> steam_id) {
  return first_match_or_front(run.players, steam_id, &Player::id);
}

const PlayerStats* local_stats(const MapPoint& point, std::optional<std::uint64_t> steam_id) {
  return first_match_or_front(point.player_stats, steam_id, &PlayerStats::player_id);
}

}  // namespace varn
