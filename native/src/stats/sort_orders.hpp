#pragma once
// The program's sort orders and the version comparison. Every sort is stable and reorders
// the list in place; texts compare by their UTF-8 bytes (std::string_view comparison on
// char is unsigned byte order), case-sensitive, no locale.
#include <compare>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/stats_summary.hpp"
#include "records/summary.hpp"

namespace varn {

// The unsigned numbers of a version text: one leading "v" dropped, split at every ".",
// each part kept when it reads as an unsigned 64-bit decimal ("+" allowed), else skipped.
// "v1.10.1" -> {1, 10, 1}; "V1.2" -> {2}; "1.2-beta" -> {1}; "beta" -> {}.
std::vector<std::uint64_t> parse_version_parts(std::string_view text);

// less: a is the newer version (comes first); equivalent: equal part lists.
std::weak_ordering compare_versions_desc(std::string_view a, std::string_view b);

// Run lists: timestamp (run id) descending.
void sort_summaries_newest_first(std::span<RunSummary> runs);
void sort_runs_newest_first(std::span<const RunSummary*> runs);

// Folder listings: paths component by component, names in byte order, ascending.
void sort_paths(std::span<std::filesystem::path> paths);
void sort_names(std::span<std::string> names);

// Newest version first; versions with equal part lists keep their order. The filter options
// gather characters, acts and versions in a std::set<std::string> (already byte order) and
// ascensions in a std::set<std::int32_t>; only the version list is sorted again, with this.
void sort_versions_newest_first(std::span<std::string> versions);

// Statistics lists.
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
