#include "records/local_player.hpp"

#include <limits>

namespace varn {

std::optional<std::uint64_t> parse_steam_id(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

const Player* local_player(const RunFile& run, std::optional<std::uint64_t> steam_id) {
  if (run.players.empty()) return nullptr;
  if (steam_id) {
    for (const Player& p : run.players)
      if (p.id == *steam_id) return &p;
  }
  return &run.players.front();
}

const PlayerStats* local_stats(const MapPoint& point, std::optional<std::uint64_t> steam_id) {
  if (point.player_stats.empty()) return nullptr;
  if (steam_id) {
    for (const PlayerStats& s : point.player_stats)
      if (s.player_id == *steam_id) return &s;
  }
  return &point.player_stats.front();
}

}  // namespace varn
