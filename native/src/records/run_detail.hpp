#pragma once
// The run detail: the run seen from the local player, other players' data left out.
#include <cstdint>
#include <string_view>
#include <vector>

#include "records/run_file.hpp"
#include "records/summary.hpp"

namespace varn {

RunDetail build_run_detail(const RunFile& run, std::uint64_t run_id, std::string_view steam_id);

// Copies of the act's map points, each keeping only its local statistics entry (or none).
List<MapPoint> keep_local_player_stats(const List<MapPoint>& act,
                                              std::string_view steam_id);

}  // namespace varn
