/*
 * Plain records that hold the statistics as rows, gathered by StatsSummary into single totals and
 * one list per breakdown. They do no arithmetic: the code that fills them sets counts, rates and
 * averages side by side, so a change to one count leaves the rate next to it stale. The serializer
 * walks a field table kept apart from these types, so a new field needs an entry there too.
 * Equality compares lists element by element, so the same rows in another order make two summaries
 * unequal.
 */
#pragma once
// The answer of get_stats_summary. Every field is always written, in declaration order.
#include <cstdint>
#include <string>
#include <vector>

#include "records/summary.hpp"

namespace varn {

struct CharacterStat {
  std::string character;
  std::uint32_t total = 0, wins = 0, losses = 0, abandons = 0;
  // Stored, not computed from the counts beside it. Code that fills it has to convert before
  // dividing: 3 wins of 4 as integers give 0, as doubles 0.75. A total of 0 needs its own branch,
  // for which the default 0 is ready.
  double winrate = 0;
  friend bool operator==(const CharacterStat&, const CharacterStat&) = default;
};
// Holds no losses or abandons, so total minus wins lumps both together. The subtraction is
// unsigned and wraps if wins ever exceeds total.
struct AscensionStat {
  std::int32_t ascension = 0;
  std::uint32_t total = 0, wins = 0;
  double winrate = 0;
  friend bool operator==(const AscensionStat&, const AscensionStat&) = default;
};
struct CharacterAscensionStat {
  std::string character;
  std::int32_t ascension = 0;
  std::uint32_t total = 0, wins = 0;
  double winrate = 0;
  friend bool operator==(const CharacterAscensionStat&, const CharacterAscensionStat&) = default;
};
// One row type for days, weeks and months. The row does not say which kind its period is; the list
// of StatsSummary it stands in does.
struct PeriodStat {
  std::string period;
  std::uint32_t total = 0, wins = 0, losses = 0, abandons = 0;
  friend bool operator==(const PeriodStat&, const PeriodStat&) = default;
};
struct KillerStat {
  std::string name;
  std::string encounter_type;
  std::uint32_t count = 0;
  std::string character;
  std::string last_act;
  friend bool operator==(const KillerStat&, const KillerStat&) = default;
};
struct EncounterDamageStat {
  std::string name;
  std::string encounter_type;
  // A double, so that a fraction survives: 7 damage over 2 encounters is 3.5, where integer
  // division gives 3.
  double avg_damage = 0;
  std::int64_t total_damage = 0;
  std::uint32_t encounter_count = 0;
  std::vector<std::string> monster_ids;
  friend bool operator==(const EncounterDamageStat&, const EncounterDamageStat&) = default;
};
struct ActDeathStat {
  std::string act;
  std::string encounter_type;
  std::uint32_t count = 0;
  friend bool operator==(const ActDeathStat&, const ActDeathStat&) = default;
};
// The result travels with the point, so the type admits won and abandoned runs as well as lost
// ones. A reader who wants deaths alone has to check it.
struct DeathHpPoint {
  std::int32_t final_max_hp = 0;
  // Named outright because a zeroed RunResult would read as Win, the first enumerator.
  RunResult result = RunResult::Loss;
  friend bool operator==(const DeathHpPoint&, const DeathHpPoint&) = default;
};
struct CardPickStat {
  std::string card_id;
  std::string character;
  bool upgraded = false;
  std::uint32_t offered = 0, picked = 0;
  double pick_rate = 0;
  friend bool operator==(const CardPickStat&, const CardPickStat&) = default;
};
struct DeckSizePoint {
  std::uint32_t size = 0;
  RunResult result = RunResult::Loss;
  friend bool operator==(const DeckSizePoint&, const DeckSizePoint&) = default;
};
struct DeckCardStat {
  std::string card_id;
  std::string character;
  // Keeps the upgraded and the plain form of one card_id apart, so matching rows on the id alone
  // would mix the two.
  bool upgraded = false;
  std::uint32_t in_wins = 0, in_losses = 0, total_wins = 0, total_losses = 0;
  friend bool operator==(const DeckCardStat&, const DeckCardStat&) = default;
};
struct RelicStat {
  std::string relic_id;
  std::string character;
  std::uint32_t count = 0, runs_with = 0, wins_with = 0;
  friend bool operator==(const RelicStat&, const RelicStat&) = default;
};
struct PotionStat {
  std::string potion_id;
  std::uint32_t obtained = 0, used = 0;
  friend bool operator==(const PotionStat&, const PotionStat&) = default;
};
struct ActHpStat {
  std::uint32_t act_index = 0;
  RunResult result = RunResult::Loss;
  double avg_hp = 0;
  // The weight of avg_hp, needed to merge rows: 50 over 1 run and 20 over 2 runs make (50 + 40) /
  // 3 = 30, not 35.
  std::uint32_t run_count = 0;
  friend bool operator==(const ActHpStat&, const ActHpStat&) = default;
};
struct ActGoldStat {
  std::uint32_t act_index = 0;
  RunResult result = RunResult::Loss;
  // No run count stands beside these averages, so two rows cannot be merged with the right
  // weights.
  double avg_gained = 0, avg_spent = 0, avg_lost = 0, avg_stolen = 0;
  friend bool operator==(const ActGoldStat&, const ActGoldStat&) = default;
};
struct RunDurationPoint {
  std::uint64_t run_time_ms = 0;
  RunResult result = RunResult::Loss;
  friend bool operator==(const RunDurationPoint&, const RunDurationPoint&) = default;
};

struct StatsSummary {
  std::uint32_t total_runs = 0;
  std::uint32_t total_wins = 0;
  std::uint32_t total_losses = 0;
  std::uint32_t total_abandons = 0;
  double winrate = 0;
  // Whole milliseconds: an average of 1000.5 has to lose its fraction here.
  std::uint64_t avg_run_time_ms = 0;
  // 0 is also the value without runs; total_runs tells the two cases apart.
  std::int32_t max_ascension = 0;
  std::string most_played_character;
  std::uint32_t current_win_streak = 0;
  std::uint32_t best_win_streak = 0;
  std::vector<CharacterStat> by_character;
  std::vector<AscensionStat> by_ascension;
  std::vector<CharacterAscensionStat> by_character_ascension;
  std::vector<PeriodStat> by_day;
  std::vector<PeriodStat> by_week;
  std::vector<PeriodStat> by_month;
  std::vector<KillerStat> top_killed_by;
  std::vector<EncounterDamageStat> damage_taken_by_encounter;
  std::vector<ActDeathStat> deaths_by_act;
  std::vector<DeathHpPoint> death_hp;
  std::vector<CardPickStat> card_picks;
  std::vector<DeckSizePoint> deck_sizes;
  std::vector<DeckCardStat> deck_cards;
  std::vector<RelicStat> relic_stats;
  std::vector<PotionStat> potion_stats;
  std::vector<ActHpStat> hp_by_act;
  std::vector<ActGoldStat> gold_by_act;
  std::vector<RunDurationPoint> run_durations;
  friend bool operator==(const StatsSummary&, const StatsSummary&) = default;
};

}  // namespace varn
