/*
 * Binds JSON keys to record members at compile time, with one RecordTraits specialization per
 * record. The order of a table is the order of the values in array form and the order in which
 * missing required fields are looked for. Only AppConfig and UpdatePrefs also carry the texts and
 * counts that read_value needs; the rest have fields alone and cannot be read with it. Records
 * nest by member type, so a StatsSummary or RunsPage relies on the tables of the records it holds.
 * A member without an entry still compiles, but the reader skips its key as unknown.
 */
#pragma once
// The field tables of the records the native side sends and of the settings records it
// reads and writes (json/fields.hpp). The run-file records have theirs in
// records/run_file_traits.hpp.
#include <string_view>
#include <tuple>

#include "json/fields.hpp"
#include "records/stats_summary.hpp"
#include "records/summary.hpp"

namespace varn {

// --- Settings records
template <>
struct RecordTraits<AppConfig> {
  // Ends the type failure when the value is neither an object nor an array, as in "expected struct
  // AppConfig" for a bare number.
  static constexpr std::string_view expected = "struct AppConfig";
  // Counts leading entries of fields, so steam_id and profile must stay first. The text {} fails
  // with "missing field `steam_id`", while an object lacking only custom_history_path is accepted
  // and keeps that member's default.
  static constexpr std::size_t required = 2;
  // The 3 is plain text and has to be kept equal to the number of entries below. The array ["1"]
  // fails with "invalid length 1, expected struct AppConfig with 3 elements", although two
  // elements are enough.
  static constexpr std::string_view length_text = "struct AppConfig with 3 elements";
  // custom_history_path has to stay behind the required entries: counted among them, a text that
  // omits it could no longer be read.
  static constexpr auto fields =
      std::make_tuple(field("steam_id", &AppConfig::steam_id), field("profile", &AppConfig::profile),
                      field("custom_history_path", &AppConfig::custom_history_path, kOmitEmpty));
};

// OptionalFields takes the place of required and length_text here: no key has to be present, so {}
// leaves both members at their defaults.
template <>
struct RecordTraits<UpdatePrefs> : OptionalFields {
  static constexpr std::string_view expected = "struct UpdatePrefs";
  // In array form the first value goes to dismissed_version, so swapping the entries would change
  // what ["a"] sets. Object form finds its fields by key and does not depend on this order.
  static constexpr auto fields =
      std::make_tuple(field("dismissed_version", &UpdatePrefs::dismissed_version, kOmitEmpty),
                      field("close_behavior", &UpdatePrefs::close_behavior, kOmitEmpty));
};

// --- Command answers
template <>
struct RecordTraits<RunSummary> {
  // acts, acts_reached and last_act are separate entries taken as stored; nothing here derives one
  // from another. first_ascension_clear is the one entry marked kOmitEmpty.
  static constexpr auto fields = std::make_tuple(
      field("timestamp", &RunSummary::timestamp),
      field("character", &RunSummary::character),
      field("characters", &RunSummary::characters),
      field("player_count", &RunSummary::player_count),
      field("ascension", &RunSummary::ascension),
      field("game_mode", &RunSummary::game_mode),
      field("modifiers", &RunSummary::modifiers),
      field("result", &RunSummary::result),
      field("killed_by", &RunSummary::killed_by),
      field("killed_by_type", &RunSummary::killed_by_type),
      field("acts", &RunSummary::acts),
      field("acts_reached", &RunSummary::acts_reached),
      field("last_act", &RunSummary::last_act),
      field("final_hp", &RunSummary::final_hp),
      field("final_max_hp", &RunSummary::final_max_hp),
      field("final_gold", &RunSummary::final_gold),
      field("total_gold_gained", &RunSummary::total_gold_gained),
      field("run_time", &RunSummary::run_time),
      field("seed", &RunSummary::seed),
      field("build_id", &RunSummary::build_id),
      field("win", &RunSummary::win),
      field("first_ascension_clear", &RunSummary::first_ascension_clear, kOmitEmpty));
};

template <>
struct RecordTraits<RunDetail> {
  // players and map_point_history hold run-file records, so converting a RunDetail also needs
  // records/run_file_traits.hpp, which is not included directly here. build_run_detail puts at
  // most one entry in players, yet the value stays a list.
  static constexpr auto fields = std::make_tuple(
      field("summary", &RunDetail::summary),
      field("players", &RunDetail::players),
      field("map_point_history", &RunDetail::map_point_history));
};

template <>
struct RecordTraits<FilterOptions> {
  static constexpr auto fields = std::make_tuple(
      field("characters", &FilterOptions::characters),
      field("ascensions", &FilterOptions::ascensions),
      field("acts", &FilterOptions::acts),
      field("build_versions", &FilterOptions::build_versions));
};

template <>
struct RecordTraits<RunsPage> {
  // total is stored apart from runs, and the table does not tie it to the length of that list.
  static constexpr auto fields = std::make_tuple(
      field("runs", &RunsPage::runs),
      field("total", &RunsPage::total),
      field("filter_options", &RunsPage::filter_options));
};

template <>
struct RecordTraits<RunDirectoryInfo> {
  static constexpr auto fields = std::make_tuple(
      field("path", &RunDirectoryInfo::path),
      field("file_count", &RunDirectoryInfo::file_count));
};

template <>
struct RecordTraits<LocalDataExport> {
  // Both settings records nest through their own tables, so their keys and kOmitEmpty marks hold
  // here too. With fields alone, the export as a whole cannot be read back with read_value.
  static constexpr auto fields = std::make_tuple(
      field("config", &LocalDataExport::config),
      field("update_prefs", &LocalDataExport::update_prefs));
};

// --- Statistics
template <>
struct RecordTraits<CharacterStat> {
  // winrate is taken as stored: the table neither computes nor checks it, so code that changes
  // wins or total has to refresh it as well.
  static constexpr auto fields = std::make_tuple(
      field("character", &CharacterStat::character),
      field("total", &CharacterStat::total),
      field("wins", &CharacterStat::wins),
      field("losses", &CharacterStat::losses),
      field("abandons", &CharacterStat::abandons),
      field("winrate", &CharacterStat::winrate));
};

template <>
struct RecordTraits<AscensionStat> {
  // Unlike CharacterStat, this row has no losses or abandons: from total 10 and wins 4 a consumer
  // learns that 6 were not won, but not how they split.
  static constexpr auto fields = std::make_tuple(
      field("ascension", &AscensionStat::ascension),
      field("total", &AscensionStat::total),
      field("wins", &AscensionStat::wins),
      field("winrate", &AscensionStat::winrate));
};

template <>
struct RecordTraits<CharacterAscensionStat> {
  static constexpr auto fields = std::make_tuple(
      field("character", &CharacterAscensionStat::character),
      field("ascension", &CharacterAscensionStat::ascension),
      field("total", &CharacterAscensionStat::total),
      field("wins", &CharacterAscensionStat::wins),
      field("winrate", &CharacterAscensionStat::winrate));
};

template <>
struct RecordTraits<PeriodStat> {
  // Carries counts without a winrate; a consumer that wants one has to derive it and handle a
  // total of 0.
  static constexpr auto fields = std::make_tuple(
      field("period", &PeriodStat::period),
      field("total", &PeriodStat::total),
      field("wins", &PeriodStat::wins),
      field("losses", &PeriodStat::losses),
      field("abandons", &PeriodStat::abandons));
};

template <>
struct RecordTraits<KillerStat> {
  static constexpr auto fields = std::make_tuple(
      field("name", &KillerStat::name),
      field("encounter_type", &KillerStat::encounter_type),
      field("count", &KillerStat::count),
      field("character", &KillerStat::character),
      field("last_act", &KillerStat::last_act));
};

template <>
struct RecordTraits<EncounterDamageStat> {
  // avg_damage is a stored value beside total_damage and encounter_count, not recomputed from them
  // here, so all three must be filled consistently.
  static constexpr auto fields = std::make_tuple(
      field("name", &EncounterDamageStat::name),
      field("encounter_type", &EncounterDamageStat::encounter_type),
      field("avg_damage", &EncounterDamageStat::avg_damage),
      field("total_damage", &EncounterDamageStat::total_damage),
      field("encounter_count", &EncounterDamageStat::encounter_count),
      field("monster_ids", &EncounterDamageStat::monster_ids));
};

template <>
struct RecordTraits<ActDeathStat> {
  // The key is act, whereas ActHpStat and ActGoldStat use act_index, so one lookup by key does not
  // serve all three.
  static constexpr auto fields = std::make_tuple(
      field("act", &ActDeathStat::act),
      field("encounter_type", &ActDeathStat::encounter_type),
      field("count", &ActDeathStat::count));
};

template <>
struct RecordTraits<DeathHpPoint> {
  static constexpr auto fields = std::make_tuple(
      field("final_max_hp", &DeathHpPoint::final_max_hp),
      field("result", &DeathHpPoint::result));
};

template <>
struct RecordTraits<CardPickStat> {
  // character and upgraded travel with card_id, so a consumer should not take card_id alone as
  // identifying a row.
  static constexpr auto fields = std::make_tuple(
      field("card_id", &CardPickStat::card_id),
      field("character", &CardPickStat::character),
      field("upgraded", &CardPickStat::upgraded),
      field("offered", &CardPickStat::offered),
      field("picked", &CardPickStat::picked),
      field("pick_rate", &CardPickStat::pick_rate));
};

template <>
struct RecordTraits<DeckSizePoint> {
  static constexpr auto fields = std::make_tuple(
      field("size", &DeckSizePoint::size),
      field("result", &DeckSizePoint::result));
};

template <>
struct RecordTraits<DeckCardStat> {
  // The totals sit in the same row as in_wins and in_losses, so a share such as 3 of 12 can be
  // formed without consulting another list.
  static constexpr auto fields = std::make_tuple(
      field("card_id", &DeckCardStat::card_id),
      field("character", &DeckCardStat::character),
      field("upgraded", &DeckCardStat::upgraded),
      field("in_wins", &DeckCardStat::in_wins),
      field("in_losses", &DeckCardStat::in_losses),
      field("total_wins", &DeckCardStat::total_wins),
      field("total_losses", &DeckCardStat::total_losses));
};

template <>
struct RecordTraits<RelicStat> {
  static constexpr auto fields = std::make_tuple(
      field("relic_id", &RelicStat::relic_id),
      field("character", &RelicStat::character),
      field("count", &RelicStat::count),
      field("runs_with", &RelicStat::runs_with),
      field("wins_with", &RelicStat::wins_with));
};

template <>
struct RecordTraits<PotionStat> {
  static constexpr auto fields = std::make_tuple(
      field("potion_id", &PotionStat::potion_id),
      field("obtained", &PotionStat::obtained),
      field("used", &PotionStat::used));
};

template <>
struct RecordTraits<ActHpStat> {
  // run_count lets averages be combined by weight: avg_hp 40 over 1 run and 60 over 3 runs give
  // (40 + 180) / 4 = 55, not 50.
  static constexpr auto fields = std::make_tuple(
      field("act_index", &ActHpStat::act_index),
      field("result", &ActHpStat::result),
      field("avg_hp", &ActHpStat::avg_hp),
      field("run_count", &ActHpStat::run_count));
};

template <>
struct RecordTraits<ActGoldStat> {
  // There is no run_count here, so these averages cannot be weighted from the row alone.
  static constexpr auto fields = std::make_tuple(
      field("act_index", &ActGoldStat::act_index),
      field("result", &ActGoldStat::result),
      field("avg_gained", &ActGoldStat::avg_gained),
      field("avg_spent", &ActGoldStat::avg_spent),
      field("avg_lost", &ActGoldStat::avg_lost),
      field("avg_stolen", &ActGoldStat::avg_stolen));
};

template <>
struct RecordTraits<RunDurationPoint> {
  // The key names its unit, so a change of unit needs a change of key as well.
  static constexpr auto fields = std::make_tuple(
      field("run_time_ms", &RunDurationPoint::run_time_ms),
      field("result", &RunDurationPoint::result));
};

template <>
struct RecordTraits<StatsSummary> {
  // Keys are string literals independent of the member names: renaming a member leaves the JSON
  // alone, while editing a key changes it. The row tables above apply inside these lists, so a key
  // added to a row also changes this answer.
  static constexpr auto fields = std::make_tuple(
      field("total_runs", &StatsSummary::total_runs),
      field("total_wins", &StatsSummary::total_wins),
      field("total_losses", &StatsSummary::total_losses),
      field("total_abandons", &StatsSummary::total_abandons),
      field("winrate", &StatsSummary::winrate),
      field("avg_run_time_ms", &StatsSummary::avg_run_time_ms),
      field("max_ascension", &StatsSummary::max_ascension),
      field("most_played_character", &StatsSummary::most_played_character),
      field("current_win_streak", &StatsSummary::current_win_streak),
      field("best_win_streak", &StatsSummary::best_win_streak),
      field("by_character", &StatsSummary::by_character),
      field("by_ascension", &StatsSummary::by_ascension),
      field("by_character_ascension", &StatsSummary::by_character_ascension),
      field("by_day", &StatsSummary::by_day),
      field("by_week", &StatsSummary::by_week),
      field("by_month", &StatsSummary::by_month),
      field("top_killed_by", &StatsSummary::top_killed_by),
      field("damage_taken_by_encounter", &StatsSummary::damage_taken_by_encounter),
      field("deaths_by_act", &StatsSummary::deaths_by_act),
      field("death_hp", &StatsSummary::death_hp),
      field("card_picks", &StatsSummary::card_picks),
      field("deck_sizes", &StatsSummary::deck_sizes),
      field("deck_cards", &StatsSummary::deck_cards),
      field("relic_stats", &StatsSummary::relic_stats),
      field("potion_stats", &StatsSummary::potion_stats),
      field("hp_by_act", &StatsSummary::hp_by_act),
      field("gold_by_act", &StatsSummary::gold_by_act),
      field("run_durations", &StatsSummary::run_durations));
};

}  // namespace varn
