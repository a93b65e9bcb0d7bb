#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "records/local_player.hpp"

namespace varn {
namespace {

Player player(std::string character, std::uint64_t id) {
  Player p;
  p.character = std::move(character);
  p.id = id;
  return p;
}

PlayerStats stats(std::uint64_t player_id) {
  PlayerStats s;
  s.player_id = player_id;
  return s;
}

TEST(SteamId, ParsesOnlyPlainUnsignedDecimal) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> want;
  };
  const Case cases[] = {
      {"1001", 1001},
      {"+1001", 1001},
      {"+007", 7},
      {"0", 0},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},
      {"123456789012345678901", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"++1", std::nullopt},
      {"-1", std::nullopt},
      {" 1001", std::nullopt},
      {"1001 ", std::nullopt},
      {"10 01", std::nullopt},
      {"1a", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_steam_id(c.text), c.want) << '"' << c.text << '"';
}

TEST(LocalPlayer, MatchesIdElseFallsBackToFirst) {
  RunFile run;
  EXPECT_EQ(local_player(run, 5), nullptr);
  run.players = {player("A", 5), player("B", 1001), player("C", 1001)};
  EXPECT_EQ(local_player(run, 1001), &run.players[1]);
  EXPECT_EQ(local_player(run, 77), &run.players[0]);
  EXPECT_EQ(local_player(run, std::nullopt), &run.players[0]);
}

TEST(LocalStats, MatchesPlayerIdElseFallsBackToFirst) {
  MapPoint point;
  EXPECT_EQ(local_stats(point, 2), nullptr);
  point.player_stats = {stats(1), stats(2)};
  EXPECT_EQ(local_stats(point, 2), &point.player_stats[1]);
  EXPECT_EQ(local_stats(point, 3), &point.player_stats[0]);
  EXPECT_EQ(local_stats(point, std::nullopt), &point.player_stats[0]);
}

}  // namespace
}  // namespace varn
