#pragma once
// The statistics lists' sort orders. Every sort is stable (ties keep the order the fold met
// them in) and reorders the list in place; texts compare by their UTF-8 bytes, no locale.
#include <span>

#include "records/stats_summary.hpp"

namespace varn {

void sort_by_character(std::span<CharacterStat> list);                     // total desc
void sort_by_ascension(std::span<AscensionStat> list);                     // ascension asc
void sort_by_character_ascension(std::span<CharacterAscensionStat> list);  // character, ascension
void sort_periods(std::span<PeriodStat> list);                             // period text asc
void sort_top_killed_by(std::span<KillerStat> list);                       // count desc
void sort_damage_taken(std::span<EncounterDamageStat> list);               // avg_damage desc
void sort_deaths_by_act(std::span<ActDeathStat> list);                     // act, encounter_type
void sort_card_picks(std::span<CardPickStat> list);                        // offered desc
void sort_deck_cards(std::span<DeckCardStat> list);                        // in_wins + in_losses desc
void sort_relic_stats(std::span<RelicStat> list);                          // count desc
void sort_potion_stats(std::span<PotionStat> list);                        // obtained desc
void sort_hp_by_act(std::span<ActHpStat> list);                            // act_index, result text
void sort_gold_by_act(std::span<ActGoldStat> list);                        // act_index, result text

}  // namespace varn
