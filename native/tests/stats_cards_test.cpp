/*
 * Checks the card, deck, relic and potion figures that are computed from a set of runs. Small
 * helpers build players, decks and the entries of single rooms, and test::stats_of_runs turns the
 * finished runs into one summary. Where rows may tie on their count, the tests sort them by id
 * before comparing and check the leading row separately. The last two tests cover which player of
 * a shared run is counted, and that inputs prepared ahead do not change the answer.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "records/local_player.hpp"
#include "stats_fixture.hpp"

namespace varn {
namespace {

using namespace test;

CardChoice offer(std::string id, bool picked, std::optional<std::uint32_t> level = std::nullopt) {
  CardChoice c;
  c.card.id = std::move(id);
  c.card.current_upgrade_level = level;
  c.was_picked = picked;
  return c;
}

PlayerStats choices(List<CardChoice> cards, std::uint64_t player_id = 0) {
  auto e = stats(player_id);
  e.card_choices = std::move(cards);
  return e;
}

// Works on a copy, so a test can still check afterwards which row the summary itself puts first.
template <class T, class Less>
std::vector<T> sorted(std::vector<T> list, Less less) {
  std::sort(list.begin(), list.end(), less);
  return list;
}

TEST(StatsCards, PicksCountEveryOfferOutsideShops) {
  const auto s = test::stats_of_runs({
      run(W, {player(1, "C.A")},
          {{point("monster", {choices({offer("STRIKE", true), offer("STRIKE", false), offer("BASH", false, 0)})}),
            point("shop", {choices({offer("STRIKE", true)})})},
           {point("elite", {choices({offer("BASH", true)})}), point("event", {choices({offer("BASH", true, 2)})})}}),
      // A run without players still counts through the first entry, under the empty character.
      run(A, {}, {{point("monster", {choices({offer("STRIKE", false)})})}}),
  });
  const auto by_id = [](const CardPickStat& a, const CardPickStat& b) {
    return std::tie(a.card_id, a.character, a.upgraded) < std::tie(b.card_id, b.character, b.upgraded);
  };
  // Plain BASH was offered at level 0, which counts as not upgraded, and again in the elite room,
  // where it was picked: 2 offers, 1 pick, 50 percent. The level 2 offer has its own row. STRIKE
  // for C.A stays at 2 because the shop offer is left out.
  EXPECT_EQ(sorted(s.card_picks, by_id), (std::vector<CardPickStat>{{"BASH", "C.A", false, 2, 1, 50.0},
                                                                     {"BASH", "C.A", true, 1, 1, 100.0},
                                                                     {"STRIKE", "", false, 1, 0, 0.0},
                                                                     {"STRIKE", "C.A", false, 2, 1, 50.0}}));
  EXPECT_EQ(s.card_picks.front().offered, 2u);
}

DeckCard card(std::string id, std::optional<std::uint32_t> level = std::nullopt) {
  DeckCard c;
  c.id = std::move(id);
  c.current_upgrade_level = level;
  return c;
}

Player with_deck(std::string character, List<DeckCard> deck, std::vector<std::string> relics = {},
                 std::uint64_t id = 0) {
  auto p = player(id, std::move(character));
  p.deck = std::move(deck);
  for (auto& r : relics) p.relics.push_back({std::move(r), std::nullopt});
  return p;
}

TEST(StatsCards, DeckCardsCountOncePerRunAndCarryCharacterTotals) {
  const auto s = test::stats_of_runs({
      run(W, {with_deck("C.A", {card("S"), card("S"), card("S"), card("S", 1), card("S", 0)})}),
      run(W, {with_deck("C.A", {card("D"), card("S")})}),
      run(L, {with_deck("C.A", {card("S")})}),
      run(A, {with_deck("C.A", {card("S"), card("X")})}),  // abandons: deck size only
      run(L, {}),                                          // no players: nothing
      run(L, {with_deck("C.B", {})}),
  });
  const auto by_id = [](const DeckCardStat& a, const DeckCardStat& b) {
    return std::tie(a.card_id, a.upgraded) < std::tie(b.card_id, b.upgraded);
  };
  // S is in both W runs and one L run, so its row starts 2, 1, although the first deck holds four
  // plain copies, level 0 included. The last two numbers are the W and L runs of C.A, the same in
  // each row. X gets no row, as it was only in the A run.
  EXPECT_EQ(sorted(s.deck_cards, by_id), (std::vector<DeckCardStat>{{"D", "C.A", false, 1, 0, 2, 1},
                                                                     {"S", "C.A", false, 2, 1, 2, 1},
                                                                     {"S", "C.A", true, 1, 0, 2, 1}}));
  EXPECT_EQ(s.deck_cards.front().card_id, "S");
  EXPECT_FALSE(s.deck_cards.front().upgraded);
  // Sizes count each copy, so the first deck gives 5. The points keep the order of the runs. The
  // run without players adds none, while an empty deck adds a 0.
  EXPECT_EQ(s.deck_sizes, (std::vector<DeckSizePoint>{{5, W}, {2, W}, {1, L}, {2, A}, {0, L}}));
}

TEST(StatsCards, RelicsAndPotions) {
  auto potions = stats();
  potions.potion_choices = {{"P.FIRE", true}, {"P.FIRE", false}, {"P.BLOCK", false}};
  potions.potion_used = {"P.FIRE", "P.GHOST"};
  const auto s = test::stats_of_runs({
      run(W, {with_deck("C.A", {}, {"R.BURN", "R.BURN", "R.ANCHOR"})}, {{point("monster", {potions})}}),
      run(A, {with_deck("C.A", {}, {"R.BURN"})}, {{point("shop", {potions})}}),
      run(L, {with_deck("C.B", {}, {"R.BURN"})}),
  });
  // Unlike deck cards, relics count per copy, and the A run is included: 2 copies from the W run
  // and 1 from the A run make 3. The final 2 takes the W run alone.
  EXPECT_EQ(s.relic_stats.front(), (RelicStat{"R.BURN", "C.A", 3, 3, 2}));
  const auto by_id = [](const RelicStat& a, const RelicStat& b) {
    return std::tie(a.relic_id, a.character) < std::tie(b.relic_id, b.character);
  };
  EXPECT_EQ(sorted(s.relic_stats, by_id),
            (std::vector<RelicStat>{{"R.ANCHOR", "C.A", 1, 1, 1}, {"R.BURN", "C.A", 3, 3, 2}, {"R.BURN", "C.B", 1, 1, 0}}));
  // Both runs hold the same entries, and the shop is not left out here. P.FIRE is listed twice in
  // each, which makes 4 whatever its flag, and used once in each, which makes 2. P.GHOST was used
  // without being listed and still gets a row. The list is not sorted first, so its descending
  // order is checked too.
  EXPECT_EQ(s.potion_stats, (std::vector<PotionStat>{{"P.FIRE", 4, 2}, {"P.BLOCK", 2, 0}, {"P.GHOST", 0, 2}}));
}

TEST(StatsCards, LocalPlayerFollowsTheSteamId) {
  const auto both = run(W, {with_deck("C.A", {card("A")}, {}, 5), with_deck("C.B", {card("B1"), card("B2")}, {}, 1001)},
                        {{point("monster", {choices({offer("A", true)}, 5), choices({offer("B", true)}, 1001)})}});
  struct Case {
    const char* steam_id;
    const char* character;
    std::uint32_t deck_size;
    const char* picked;
  };
  // 1001 selects the second player, with or without a plus sign. An empty id, -1, and 99, which no
  // player has, fall back to the first player.
  for (const Case& c : {Case{"1001", "C.B", 2, "B"}, Case{"+1001", "C.B", 2, "B"}, Case{"", "C.A", 1, "A"},
                        Case{"-1", "C.A", 1, "A"}, Case{"99", "C.A", 1, "A"}}) {
    const auto s = test::stats_of_runs({both}, c.steam_id);
    EXPECT_EQ(s.deck_sizes, (std::vector<DeckSizePoint>{{c.deck_size, W}})) << c.steam_id;
    ASSERT_EQ(s.card_picks.size(), 1u);
    EXPECT_EQ(s.card_picks[0].card_id, c.picked) << c.steam_id;
    EXPECT_EQ(s.card_picks[0].character, c.character) << c.steam_id;
  }
}

// Inputs made ahead (as the cache does) give the answer made from the runs; one made for
// another Steam id is not used.
TEST(StatsCards, InputsMadeAheadGiveTheSameAnswer) {
  auto runs = share({run(W, {with_deck("C.A", {card("A")}, {}, 5), with_deck("C.B", {card("B")}, {}, 1001)},
                         {{point("monster", {choices({offer("A", true)}, 5), choices({offer("B", false)}, 1001)},
                                 {room("ENCOUNTER.X")})}}),
                     run(L, {with_deck("C.B", {card("B"), card("B")}, {}, 1001)})});
  const std::vector<SharedSummary> summaries{std::make_shared<const RunSummary>(summary(2, "C.B", L)),
                                             std::make_shared<const RunSummary>(summary(1, "C.A", W))};
  const std::vector<RunSummary> values{*summaries[0], *summaries[1]};
  const auto inputs_for = [&](std::optional<std::uint64_t> steam) {
    std::vector<SharedFoldInput> out;
    for (const auto& [id, r] : runs) out.push_back(std::make_shared<const RunFoldInput>(make_fold_input(*r, steam)));
    return out;
  };
  for (const char* steam_id : {"1001", "5", ""}) {
    const StatsSummary expected = compute_stats(runs, values, steam_id);
    EXPECT_EQ(compute_stats(runs, inputs_for(parse_steam_id(steam_id)), summaries, steam_id), expected) << steam_id;
    // For 5 and the empty id these inputs hold the wrong player: in the first run C.B with card B,
    // where the answer needs C.A with card A. Using them would change the result.
    EXPECT_EQ(compute_stats(runs, inputs_for(1001), summaries, steam_id), expected) << steam_id;
    // With no inputs at all, the answer has to come from the runs themselves.
    EXPECT_EQ(compute_stats(runs, {}, summaries, steam_id), expected) << steam_id;
  }
}

}  // namespace
}  // namespace varn
