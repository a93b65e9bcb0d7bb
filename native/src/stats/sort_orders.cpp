/*
 * Puts each statistics list into its display order through one shared stable sort, which differs
 * between lists only in the comparison passed. Counts and averages run from high to low, while
 * ascensions, periods and acts run upwards. The functions share no state, so they can be called in
 * any order once the lists are filled.
 */
#include "stats/sort_orders.hpp"

#include "records/run_order.hpp"
#include "records/run_summary.hpp"

namespace varn {

void sort_by_character(std::span<CharacterStat> list) {
  // The comparison must be strict, so that equal totals count as ties: totals 5, 9, 5 become 9,
  // then the first 5, then the second.
  stable_sort_in_place(list, [](const CharacterStat& a, const CharacterStat& b) { return a.total > b.total; });
}

void sort_by_ascension(std::span<AscensionStat> list) {
  stable_sort_in_place(list, [](const AscensionStat& a, const AscensionStat& b) { return a.ascension < b.ascension; });
}

void sort_by_character_ascension(std::span<CharacterAscensionStat> list) {
  stable_sort_in_place(list, [](const CharacterAscensionStat& a, const CharacterAscensionStat& b) {
    // Ascension decides only within one character, so a character's rows end up next to each
    // other.
    if (a.character != b.character) return a.character < b.character;
    return a.ascension < b.ascension;
  });
}

void sort_periods(std::span<PeriodStat> list) {
  stable_sort_in_place(list, [](const PeriodStat& a, const PeriodStat& b) { return a.period < b.period; });
}

void sort_top_killed_by(std::span<KillerStat> list) {
  stable_sort_in_place(list, [](const KillerStat& a, const KillerStat& b) { return a.count > b.count; });
}

void sort_damage_taken(std::span<EncounterDamageStat> list) {
  stable_sort_in_place(list, [](const EncounterDamageStat& a, const EncounterDamageStat& b) {
    return a.avg_damage > b.avg_damage;
  });
}

void sort_deaths_by_act(std::span<ActDeathStat> list) {
  stable_sort_in_place(list, [](const ActDeathStat& a, const ActDeathStat& b) {
    // The encounter type matters only between rows of the same act.
    if (a.act != b.act) return a.act < b.act;
    return a.encounter_type < b.encounter_type;
  });
}

void sort_card_picks(std::span<CardPickStat> list) {
  stable_sort_in_place(list, [](const CardPickStat& a, const CardPickStat& b) { return a.offered > b.offered; });
}

void sort_deck_cards(std::span<DeckCardStat> list) {
  // The sum is an unsigned 32-bit count and wraps like every other counter.
  const auto runs = [](const DeckCardStat& s) { return static_cast<std::uint32_t>(s.in_wins + s.in_losses); };
  // A card in 3 wins and 4 losses ranks by 7, ahead of one in 6 wins and no losses.
  stable_sort_in_place(list, [&](const DeckCardStat& a, const DeckCardStat& b) { return runs(a) > runs(b); });
}

void sort_relic_stats(std::span<RelicStat> list) {
  stable_sort_in_place(list, [](const RelicStat& a, const RelicStat& b) { return a.count > b.count; });
}

void sort_potion_stats(std::span<PotionStat> list) {
  stable_sort_in_place(list, [](const PotionStat& a, const PotionStat& b) { return a.obtained > b.obtained; });
}

namespace {
// Works for any row with act_index and result. Results compare by their text, so the order of the
// enum's values has no effect here.
template <class T>
bool act_then_result(const T& a, const T& b) {
  if (a.act_index != b.act_index) return a.act_index < b.act_index;
  return run_result_text(a.result) < run_result_text(b.result);
}
}  // namespace

// The template argument is spelled out because a bare template name is not a value that can be
// passed.
void sort_hp_by_act(std::span<ActHpStat> list) { stable_sort_in_place(list, act_then_result<ActHpStat>); }

void sort_gold_by_act(std::span<ActGoldStat> list) { stable_sort_in_place(list, act_then_result<ActGoldStat>); }

}  // namespace varn
