/*
 * Checks the order that the sort functions of the statistics give their lists. A list is built
 * unsorted from pairs that fill two fields of each element, and is then sorted in place. The
 * result is compared either by one field, pulled out with ids, or as whole elements against a
 * second list built in the expected order. One test covers lists that ascend by their keys, the
 * other lists that descend by a number and leave ties as they were.
 */
#include "stats/sort_orders.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varn {
namespace {

// Builds a list whose elements differ in one id field and one key field.
template <class T, class Id, class Key>
std::vector<T> build(Id T::*id, Key T::*key, std::vector<std::pair<Id, Key>> entries) {
  // The elements are value-initialized, so fields that are not set here are equal in both lists of
  // a comparison and cannot cause a mismatch.
  std::vector<T> list(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    list[i].*id = entries[i].first;
    list[i].*key = entries[i].second;
  }
  return list;
}
template <class T, class Id>
std::vector<Id> ids(const std::vector<T>& list, Id T::*id) {
  std::vector<Id> out;
  for (const auto& e : list) out.push_back(e.*id);
  return out;
}
using Names = std::vector<std::string>;

TEST(StatsOrder, KeyedListsAscend) {
  // Ascension sorts as a number, not as text: 10 comes after 2, and -1 before 0.
  auto asc = build(&AscensionStat::ascension, &AscensionStat::total, {{10, 0u}, {-1, 0u}, {2, 0u}, {0, 0u}});
  sort_by_ascension(asc);
  EXPECT_EQ(ids(asc, &AscensionStat::ascension), (std::vector<std::int32_t>{-1, 0, 2, 10}));

  // The two REGENT entries tie on character and are settled by ascension, -1 before 5.
  auto pairs = build(&CharacterAscensionStat::character, &CharacterAscensionStat::ascension,
                     {{"CHARACTER.REGENT", 5}, {"CHARACTER.DEFECT", 1}, {"CHARACTER.IRONCLAD", 0}, {"CHARACTER.REGENT", -1}});
  sort_by_character_ascension(pairs);
  EXPECT_EQ(pairs, build(&CharacterAscensionStat::character, &CharacterAscensionStat::ascension,
                         {{"CHARACTER.DEFECT", 1}, {"CHARACTER.IRONCLAD", 0}, {"CHARACTER.REGENT", -1}, {"CHARACTER.REGENT", 5}}));

  // Periods sort as plain text. 10000-01-01 comes first because the character 1 is less than 2,
  // and the week 2024-W52 follows 2024-12-31 because digits come before W.
  auto periods = build(&PeriodStat::period, &PeriodStat::total,
                       {{"2025-01-01", 0u}, {"2024-12-31", 0u}, {"10000-01-01", 0u}, {"2025-W01", 0u}, {"2024-W52", 0u}});
  sort_periods(periods);
  EXPECT_EQ(ids(periods, &PeriodStat::period), (Names{"10000-01-01", "2024-12-31", "2024-W52", "2025-01-01", "2025-W01"}));

  auto deaths = build(&ActDeathStat::act, &ActDeathStat::encounter_type,
                      {{"ACT.B", "monster"}, {"ACT.A", "elite"}, {"ACT.B", "boss"}, {"", "x"}});
  sort_deaths_by_act(deaths);
  EXPECT_EQ(deaths, build(&ActDeathStat::act, &ActDeathStat::encounter_type,
                          {{"", "x"}, {"ACT.A", "elite"}, {"ACT.B", "boss"}, {"ACT.B", "monster"}}));

  // Results in the byte order of their texts: abandon, loss, win.
  using R = RunResult;
  // Act 0 arrives as win, loss, abandon, the reverse of the expected order, so a stable sort on
  // the act alone would fail.
  const std::vector<std::pair<std::uint32_t, R>> unsorted{{1, R::Win}, {0, R::Win}, {1, R::Loss}, {0, R::Loss}, {0, R::Abandon}};
  const std::vector<std::pair<std::uint32_t, R>> sorted{{0, R::Abandon}, {0, R::Loss}, {0, R::Win}, {1, R::Loss}, {1, R::Win}};
  auto hp = build(&ActHpStat::act_index, &ActHpStat::result, unsorted);
  sort_hp_by_act(hp);
  EXPECT_EQ(hp, build(&ActHpStat::act_index, &ActHpStat::result, sorted));
  auto gold = build(&ActGoldStat::act_index, &ActGoldStat::result, unsorted);
  sort_gold_by_act(gold);
  EXPECT_EQ(gold, build(&ActGoldStat::act_index, &ActGoldStat::result, sorted));
}

// Descending counts, stable: equal keys keep the order they were built in.
TEST(StatsOrder, CountedListsDescendStably) {
  auto chars = build(&CharacterStat::character, &CharacterStat::total, {{"a", 3u}, {"b", 5u}, {"c", 3u}});
  sort_by_character(chars);
  EXPECT_EQ(ids(chars, &CharacterStat::character), (Names{"b", "a", "c"}));

  auto killers = build(&KillerStat::name, &KillerStat::count, {{"x", 3u}, {"y", 5u}, {"z", 3u}});
  sort_top_killed_by(killers);
  EXPECT_EQ(ids(killers, &KillerStat::name), (Names{"y", "x", "z"}));

  // The averages differ by half a point, so comparing them as whole numbers would leave low in
  // front.
  auto damage = build(&EncounterDamageStat::name, &EncounterDamageStat::avg_damage, {{"low", 12.0}, {"high", 12.5}});
  sort_damage_taken(damage);
  EXPECT_EQ(ids(damage, &EncounterDamageStat::name), (Names{"high", "low"}));

  auto picks = build(&CardPickStat::card_id, &CardPickStat::offered, {{"a", 1u}, {"b", 4u}, {"c", 1u}});
  sort_card_picks(picks);
  EXPECT_EQ(ids(picks, &CardPickStat::card_id), (Names{"b", "a", "c"}));

  auto relics = build(&RelicStat::relic_id, &RelicStat::count, {{"a", 1u}, {"b", 2u}});
  sort_relic_stats(relics);
  EXPECT_EQ(ids(relics, &RelicStat::relic_id), (Names{"b", "a"}));

  // Sorted by obtained, not used.
  auto potions = build(&PotionStat::potion_id, &PotionStat::obtained, {{"a", 0u}, {"b", 1u}});
  potions[0].used = 9;
  sort_potion_stats(potions);
  EXPECT_EQ(ids(potions, &PotionStat::potion_id), (Names{"b", "a"}));

  // Keyed by the number of runs, in wins plus in losses.
  auto deck = build(&DeckCardStat::card_id, &DeckCardStat::in_wins, {{"c02", 0u}, {"c21", 2u}, {"c11", 1u}, {"c20", 2u}});
  // The totals become 2, 3, 2 and 2 in build order. c21 leads with 3 and the rest stay as they
  // were; sorting by wins alone would put c20 second.
  for (auto [i, losses] : {std::pair{0, 2u}, {1, 1u}, {2, 1u}, {3, 0u}}) deck[i].in_losses = losses;
  sort_deck_cards(deck);
  EXPECT_EQ(ids(deck, &DeckCardStat::card_id), (Names{"c21", "c02", "c11", "c20"}));
}

}  // namespace
}  // namespace varn
