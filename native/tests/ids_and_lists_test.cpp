// Interned ids and the lists of read runs: what every record relies on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/id.hpp"
#include "records/read_run_file.hpp"
#include "records/run_detail.hpp"

namespace varn {
namespace {

TEST(Ids, EachTextIsNumberedOnceAcrossThreads) {
  std::vector<std::uint32_t> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t)
    threads.emplace_back([&seen, t] { seen[t] = IdNames::id("CARD.FX_SHARED_" + std::string(40, 'X')); });
  for (auto& t : threads) t.join();
  for (const std::uint32_t id : seen) EXPECT_EQ(id, seen[0]);
  EXPECT_EQ(IdNames::text(seen[0]), "CARD.FX_SHARED_" + std::string(40, 'X'));
  EXPECT_NE(IdNames::id("CARD.FX_OTHER"), seen[0]);
  EXPECT_EQ(IdNames::id(""), 0u);
  EXPECT_EQ(IdNames::text(0), "");
}

TEST(Ids, TextsSurviveManyNumbersAndOrderByText) {
  // Enough texts to fill several storage chunks and grow every table more than once.
  std::vector<Id> ids;
  for (int i = 0; i < 5000; ++i) ids.emplace_back("RELIC.MANY_" + std::to_string(i));
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(ids[i].view(), "RELIC.MANY_" + std::to_string(i));
  EXPECT_EQ(Id("RELIC.MANY_4999"), ids[4999]);

  const Id later_first("ORDER.B"), earlier_second("ORDER.A");  // numbered B before A
  EXPECT_LT(earlier_second, later_first);
  EXPECT_TRUE(later_first == "ORDER.B" && later_first != std::string("ORDER.A"));
  EXPECT_TRUE(Id().empty());
}

// Texts are hashed and compared in words that overlap differently for each length: a byte
// left out at any length would merge two ids.
TEST(Ids, EveryByteOfEveryLengthTellsTextsApart) {
  for (std::size_t n = 1; n <= 72; ++n) {
    std::string base;
    for (std::size_t i = 0; i < n; ++i) base.push_back(static_cast<char>('A' + (i * 7 + n) % 26));
    const Id id(base);
    EXPECT_EQ(Id(std::string(base)), id);
    for (std::size_t i = 0; i < n; ++i) {
      std::string other = base;
      other[i] = '_';
      SCOPED_TRACE("length " + std::to_string(n) + ", byte " + std::to_string(i));
      EXPECT_NE(hash_text(other), hash_text(base));
      EXPECT_NE(Id(other), id);
      EXPECT_EQ(Id(other).view(), other);
    }
  }
}

// Lists of a read run live in the run's own storage: copies and answers made from it must
// outlive it (the sanitizer builds check every access below).
TEST(RunLists, CopiesAndDetailsOutliveTheReadRun) {
  std::string text = R"({"acts": ["ACT.A"], "map_point_history": [[{"map_point_type": "monster",
    "player_stats": [{"player_id": 7, "card_choices": [{"card": {"id": "CARD.X"}, "was_picked": true}]}],
    "rooms": [{"monster_ids": ["M.1", "M.2"], "room_type": "monster"}]}]],
    "players": [{"character": "CHARACTER.A", "id": 7, "deck": [)";
  for (int i = 0; i < 400; ++i) text += std::string(i ? "," : "") + R"({"id": "CARD.D)" + std::to_string(i) + "\"}";
  text += "]}]}";
  auto read = std::make_unique<RunFile>(parse_run_file(text).value());
  const RunFile copy = *read;
  const RunDetail detail = build_run_detail(*read, 1, "7");
  read.reset();
  ASSERT_EQ(copy.players.at(0).deck.size(), 400u);  // a list bigger than a storage block
  EXPECT_EQ(copy.players[0].deck[399].id, "CARD.D399");
  EXPECT_EQ(copy.map_point_history[0][0].rooms[0].monster_ids, (List<Id>{"M.1", "M.2"}));
  EXPECT_EQ(detail.map_point_history.at(0).at(0).player_stats.at(0).card_choices.at(0).card.id, "CARD.X");
  EXPECT_EQ(detail.players.at(0).deck.size(), 400u);
}

}  // namespace
}  // namespace varn
