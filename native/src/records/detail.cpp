/*
 * Cuts a run down to the user's share: the summary, the local player's record, and the map points
 * with at most one statistics entry apiece. build_run_detail parses the Steam id once and uses
 * that number for both the player and, through keep_local, the statistics.
 */
#include <optional>

#include "records/local_player.hpp"
#include "records/run_detail.hpp"
#include "records/run_summary.hpp"

namespace varn {
namespace {

List<MapPoint> keep_local(const List<MapPoint>& act,
                                 std::optional<std::uint64_t> id) {
  List<MapPoint> out;
  out.reserve(act.size());
  for (const MapPoint& point : act) {
    MapPoint& kept = out.emplace_back();
    kept.map_point_type = point.map_point_type;
    // Null only when the point has no entries; the point is kept regardless, with its rooms.
    if (const PlayerStats* s = local_stats(point, id)) kept.player_stats.push_back(*s);
    kept.rooms = point.rooms;
  }
  return out;
}

}  // namespace

List<MapPoint> keep_local_player_stats(const List<MapPoint>& act,
                                              std::string_view steam_id) {
  return keep_local(act, parse_steam_id(steam_id));
}

RunDetail build_run_detail(const RunFile& run, std::uint64_t run_id, std::string_view steam_id) {
  const std::optional<std::uint64_t> id = parse_steam_id(steam_id);
  RunDetail d;
  d.summary = build_run_summary(run, run_id, steam_id);
  if (const Player* local = local_player(run, id)) d.players.push_back(*local);
  d.map_point_history.reserve(run.map_point_history.size());
  // An act without points is still pushed, so act indexes match those of the run.
  for (const auto& act : run.map_point_history) d.map_point_history.push_back(keep_local(act, id));
  return d;
}

}  // namespace varn
