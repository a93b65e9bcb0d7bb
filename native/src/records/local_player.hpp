#pragma once
// The local-player rule: which player of a run is the user, and which statistics entry of a
// map point is the user's. The run summary, the run detail and the statistics all use it.
#include <cstdint>
#include <optional>
#include <string_view>

#include "records/run_file.hpp"

namespace varn {

// The configured Steam id read as an unsigned 64-bit number: an optional single "+" then
// one or more ASCII digits, nothing else, at most 18446744073709551615.
std::optional<std::uint64_t> parse_steam_id(std::string_view text);

// First player whose id equals the number, else the first player; null without players.
const Player* local_player(const RunFile& run, std::optional<std::uint64_t> steam_id);

// First entry whose player_id equals the number, else the first entry; null when empty.
const PlayerStats* local_stats(const MapPoint& point, std::optional<std::uint64_t> steam_id);

}  // namespace varn
