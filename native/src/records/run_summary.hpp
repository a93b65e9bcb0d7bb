#pragma once
// Building the RunSummary of one run, and the RunResult words.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"
#include "records/run_file.hpp"
#include "records/summary.hpp"

namespace varn {

// Win when `win`, else abandon when `was_abandoned`, else loss.
RunResult run_result(const RunFile& run);
// "win", "loss" or "abandon".
std::string_view run_result_text(RunResult result);

RunSummary build_run_summary(const RunFile& run, std::uint64_t run_id, std::string_view steam_id);

std::vector<std::string> collect_player_characters(const List<Player>& players);
// The "id" string of every object that has one, in order; other values are passed over.
std::vector<std::string> collect_modifier_ids(const List<json::Value>& modifiers);
// Gold spent, lost and stolen by the local statistics entries of all map points, in
// wrapping 32-bit arithmetic.
std::int32_t total_gold_outflow(const List<List<MapPoint>>& map_point_history,
                                std::string_view steam_id);

}  // namespace varn
