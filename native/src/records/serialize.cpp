#include "records/serialize.hpp"

#include <optional>
#include <variant>

#include "json/writer.hpp"
#include "records/run_summary.hpp"

namespace varn {
namespace {

using json::ObjectWriter;

void put(std::string& out, const std::string& s) { json::write_string(out, s); }
void put(std::string& out, bool b) { json::write_bool(out, b); }
void put(std::string& out, std::uint32_t n) { json::write_uint(out, n); }
void put(std::string& out, std::uint64_t n) { json::write_uint(out, n); }
void put(std::string& out, std::int32_t n) { json::write_int(out, n); }
void put(std::string& out, std::int64_t n) { json::write_int(out, n); }
void put(std::string& out, double d) { json::write_double(out, d); }
void put(std::string& out, RunResult r) { json::write_string(out, run_result_text(r)); }
void put(std::string& out, const json::Value& v) { json::write_value(out, v); }

template <class T>
  requires requires(std::string& out, const T& r) { serialize_record(out, r); }
void put(std::string& out, const T& record);
template <class T>
void put(std::string& out, const std::optional<T>& value);
template <class T>
void put(std::string& out, const std::vector<T>& list);

template <class T>
  requires requires(std::string& out, const T& r) { serialize_record(out, r); }
void put(std::string& out, const T& record) {
  serialize_record(out, record);
}

// Absent optional fields of the run-file records are written null, the key kept.
template <class T>
void put(std::string& out, const std::optional<T>& value) {
  if (value) {
    put(out, *value);
  } else {
    json::write_null(out);
  }
}

template <class T>
void put(std::string& out, const std::vector<T>& list) {
  json::write_array(out, list, [](std::string& o, const T& element) { put(o, element); });
}

template <class Card>
void card(std::string& out, const Card& r) {
  ObjectWriter o(out);
  put(o.key("id"), r.id);
  put(o.key("floor_added_to_deck"), r.floor_added_to_deck);
  put(o.key("current_upgrade_level"), r.current_upgrade_level);
  put(o.key("enchantment"), r.enchantment);
  o.end();
}

template <class Choice>
void choice(std::string& out, const Choice& r) {
  ObjectWriter o(out);
  put(o.key("choice"), r.choice);
  put(o.key("was_picked"), r.was_picked);
  o.end();
}

}  // namespace

void serialize_record(std::string& out, const Enchantment& r) {
  ObjectWriter o(out);
  put(o.key("id"), r.id);
  put(o.key("amount"), r.amount);
  o.end();
}

void serialize_record(std::string& out, const DeckCard& r) { card(out, r); }
void serialize_record(std::string& out, const CardRef& r) { card(out, r); }

void serialize_record(std::string& out, const PlayerRelic& r) {
  ObjectWriter o(out);
  put(o.key("id"), r.id);
  put(o.key("floor_added_to_deck"), r.floor_added_to_deck);
  o.end();
}

void serialize_record(std::string& out, const Player& r) {
  ObjectWriter o(out);
  put(o.key("character"), r.character);
  put(o.key("deck"), r.deck);
  put(o.key("id"), r.id);
  put(o.key("max_potion_slot_count"), r.max_potion_slot_count);
  put(o.key("potions"), r.potions);
  put(o.key("relics"), r.relics);
  o.end();
}

void serialize_record(std::string& out, const LocalizedText& r) {
  ObjectWriter o(out);
  put(o.key("key"), r.key);
  put(o.key("table"), r.table);
  o.end();
}

void serialize_record(std::string& out, const CardChoice& r) {
  ObjectWriter o(out);
  put(o.key("card"), r.card);
  put(o.key("was_picked"), r.was_picked);
  o.end();
}

void serialize_record(std::string& out, const RelicChoice& r) { choice(out, r); }
void serialize_record(std::string& out, const PotionChoice& r) { choice(out, r); }

void serialize_record(std::string& out, const AncientChoice& r) {
  ObjectWriter o(out);
  put(o.key("TextKey"), r.TextKey);
  put(o.key("title"), r.title);
  put(o.key("was_chosen"), r.was_chosen);
  o.end();
}

void serialize_record(std::string& out, const EventChoice& r) {
  ObjectWriter o(out);
  put(o.key("title"), r.title);
  put(o.key("variables"), r.variables);
  o.end();
}

void serialize_record(std::string& out, const PlayerStats& r) {
  ObjectWriter o(out);
  put(o.key("player_id"), r.player_id);
  put(o.key("current_hp"), r.current_hp);
  put(o.key("max_hp"), r.max_hp);
  put(o.key("current_gold"), r.current_gold);
  put(o.key("damage_taken"), r.damage_taken);
  put(o.key("hp_healed"), r.hp_healed);
  put(o.key("gold_gained"), r.gold_gained);
  put(o.key("gold_spent"), r.gold_spent);
  put(o.key("gold_lost"), r.gold_lost);
  put(o.key("gold_stolen"), r.gold_stolen);
  put(o.key("max_hp_gained"), r.max_hp_gained);
  put(o.key("max_hp_lost"), r.max_hp_lost);
  put(o.key("card_choices"), r.card_choices);
  put(o.key("cards_gained"), r.cards_gained);
  put(o.key("relic_choices"), r.relic_choices);
  put(o.key("ancient_choice"), r.ancient_choice);
  put(o.key("event_choices"), r.event_choices);
  put(o.key("rest_site_choices"), r.rest_site_choices);
  put(o.key("potion_choices"), r.potion_choices);
  put(o.key("potion_used"), r.potion_used);
  put(o.key("upgraded_cards"), r.upgraded_cards);
  put(o.key("cards_removed"), r.cards_removed);
  o.end();
}

void serialize_record(std::string& out, const Room& r) {
  ObjectWriter o(out);
  put(o.key("model_id"), r.model_id);
  put(o.key("monster_ids"), r.monster_ids);
  put(o.key("room_type"), r.room_type);
  put(o.key("turns_taken"), r.turns_taken);
  o.end();
}

void serialize_record(std::string& out, const MapPoint& r) {
  ObjectWriter o(out);
  put(o.key("map_point_type"), r.map_point_type);
  put(o.key("player_stats"), r.player_stats);
  put(o.key("rooms"), r.rooms);
  o.end();
}

void serialize_record(std::string& out, const RunSummary& r) {
  ObjectWriter o(out);
  put(o.key("timestamp"), r.timestamp);
  put(o.key("character"), r.character);
  put(o.key("characters"), r.characters);
  put(o.key("player_count"), r.player_count);
  put(o.key("ascension"), r.ascension);
  put(o.key("game_mode"), r.game_mode);
  put(o.key("modifiers"), r.modifiers);
  put(o.key("result"), r.result);
  put(o.key("killed_by"), r.killed_by);
  put(o.key("killed_by_type"), r.killed_by_type);
  put(o.key("acts"), r.acts);
  put(o.key("acts_reached"), r.acts_reached);
  put(o.key("last_act"), r.last_act);
  put(o.key("final_hp"), r.final_hp);
  put(o.key("final_max_hp"), r.final_max_hp);
  put(o.key("final_gold"), r.final_gold);
  put(o.key("total_gold_gained"), r.total_gold_gained);
  put(o.key("run_time"), r.run_time);
  put(o.key("seed"), r.seed);
  put(o.key("build_id"), r.build_id);
  put(o.key("win"), r.win);
  if (r.first_ascension_clear) put(o.key("first_ascension_clear"), true);
  o.end();
}

void serialize_record(std::string& out, const RunDetail& r) {
  ObjectWriter o(out);
  put(o.key("summary"), r.summary);
  put(o.key("players"), r.players);
  put(o.key("map_point_history"), r.map_point_history);
  o.end();
}

void serialize_record(std::string& out, const FilterOptions& r) {
  ObjectWriter o(out);
  put(o.key("characters"), r.characters);
  put(o.key("ascensions"), r.ascensions);
  put(o.key("acts"), r.acts);
  put(o.key("build_versions"), r.build_versions);
  o.end();
}

void serialize_record(std::string& out, const RunsPage& r) {
  ObjectWriter o(out);
  put(o.key("runs"), r.runs);
  put(o.key("total"), r.total);
  put(o.key("filter_options"), r.filter_options);
  o.end();
}

void serialize_record(std::string& out, const RunDirectoryInfo& r) {
  ObjectWriter o(out);
  put(o.key("path"), r.path);
  put(o.key("file_count"), r.file_count);
  o.end();
}

void serialize_record(std::string& out, const AppConfig& r) {
  ObjectWriter o(out);
  put(o.key("steam_id"), r.steam_id);
  put(o.key("profile"), r.profile);
  if (r.custom_history_path) put(o.key("custom_history_path"), *r.custom_history_path);
  o.end();
}

void serialize_record(std::string& out, const UpdatePrefs& r) {
  ObjectWriter o(out);
  if (r.dismissed_version) put(o.key("dismissed_version"), *r.dismissed_version);
  if (r.close_behavior) put(o.key("close_behavior"), *r.close_behavior);
  o.end();
}

void serialize_record(std::string& out, const LocalDataExport& r) {
  ObjectWriter o(out);
  put(o.key("config"), r.config);
  put(o.key("update_prefs"), r.update_prefs);
  o.end();
}

void serialize_record(std::string& out, const InitStatus& r) {
  ObjectWriter o(out);
  struct States {
    ObjectWriter& o;
    void operator()(const InitReady& s) const {
      json::write_string(o.key("status"), "ready");
      put(o.key("config"), s.config);
    }
    void operator()(const InitChooseSteamId& s) const {
      json::write_string(o.key("status"), "choose_steam_id");
      put(o.key("steam_ids"), s.steam_ids);
    }
    void operator()(const InitChooseProfile& s) const {
      json::write_string(o.key("status"), "choose_profile");
      put(o.key("steam_id"), s.steam_id);
      put(o.key("profiles"), s.profiles);
    }
    void operator()(const InitNoSteamIds&) const {
      json::write_string(o.key("status"), "no_steam_ids");
    }
  };
  std::visit(States{o}, r);
  o.end();
}

void serialize_record(std::string& out, const CharacterStat& r) {
  ObjectWriter o(out);
  put(o.key("character"), r.character);
  put(o.key("total"), r.total);
  put(o.key("wins"), r.wins);
  put(o.key("losses"), r.losses);
  put(o.key("abandons"), r.abandons);
  put(o.key("winrate"), r.winrate);
  o.end();
}

void serialize_record(std::string& out, const AscensionStat& r) {
  ObjectWriter o(out);
  put(o.key("ascension"), r.ascension);
  put(o.key("total"), r.total);
  put(o.key("wins"), r.wins);
  put(o.key("winrate"), r.winrate);
  o.end();
}

void serialize_record(std::string& out, const CharacterAscensionStat& r) {
  ObjectWriter o(out);
  put(o.key("character"), r.character);
  put(o.key("ascension"), r.ascension);
  put(o.key("total"), r.total);
  put(o.key("wins"), r.wins);
  put(o.key("winrate"), r.winrate);
  o.end();
}

void serialize_record(std::string& out, const PeriodStat& r) {
  ObjectWriter o(out);
  put(o.key("period"), r.period);
  put(o.key("total"), r.total);
  put(o.key("wins"), r.wins);
  put(o.key("losses"), r.losses);
  put(o.key("abandons"), r.abandons);
  o.end();
}

void serialize_record(std::string& out, const KillerStat& r) {
  ObjectWriter o(out);
  put(o.key("name"), r.name);
  put(o.key("encounter_type"), r.encounter_type);
  put(o.key("count"), r.count);
  put(o.key("character"), r.character);
  put(o.key("last_act"), r.last_act);
  o.end();
}

void serialize_record(std::string& out, const EncounterDamageStat& r) {
  ObjectWriter o(out);
  put(o.key("name"), r.name);
  put(o.key("encounter_type"), r.encounter_type);
  put(o.key("avg_damage"), r.avg_damage);
  put(o.key("total_damage"), r.total_damage);
  put(o.key("encounter_count"), r.encounter_count);
  put(o.key("monster_ids"), r.monster_ids);
  o.end();
}

void serialize_record(std::string& out, const ActDeathStat& r) {
  ObjectWriter o(out);
  put(o.key("act"), r.act);
  put(o.key("encounter_type"), r.encounter_type);
  put(o.key("count"), r.count);
  o.end();
}

void serialize_record(std::string& out, const DeathHpPoint& r) {
  ObjectWriter o(out);
  put(o.key("final_max_hp"), r.final_max_hp);
  put(o.key("result"), r.result);
  o.end();
}

void serialize_record(std::string& out, const CardPickStat& r) {
  ObjectWriter o(out);
  put(o.key("card_id"), r.card_id);
  put(o.key("character"), r.character);
  put(o.key("upgraded"), r.upgraded);
  put(o.key("offered"), r.offered);
  put(o.key("picked"), r.picked);
  put(o.key("pick_rate"), r.pick_rate);
  o.end();
}

void serialize_record(std::string& out, const DeckSizePoint& r) {
  ObjectWriter o(out);
  put(o.key("size"), r.size);
  put(o.key("result"), r.result);
  o.end();
}

void serialize_record(std::string& out, const DeckCardStat& r) {
  ObjectWriter o(out);
  put(o.key("card_id"), r.card_id);
  put(o.key("character"), r.character);
  put(o.key("upgraded"), r.upgraded);
  put(o.key("in_wins"), r.in_wins);
  put(o.key("in_losses"), r.in_losses);
  put(o.key("total_wins"), r.total_wins);
  put(o.key("total_losses"), r.total_losses);
  o.end();
}

void serialize_record(std::string& out, const RelicStat& r) {
  ObjectWriter o(out);
  put(o.key("relic_id"), r.relic_id);
  put(o.key("character"), r.character);
  put(o.key("count"), r.count);
  put(o.key("runs_with"), r.runs_with);
  put(o.key("wins_with"), r.wins_with);
  o.end();
}

void serialize_record(std::string& out, const PotionStat& r) {
  ObjectWriter o(out);
  put(o.key("potion_id"), r.potion_id);
  put(o.key("obtained"), r.obtained);
  put(o.key("used"), r.used);
  o.end();
}

void serialize_record(std::string& out, const ActHpStat& r) {
  ObjectWriter o(out);
  put(o.key("act_index"), r.act_index);
  put(o.key("result"), r.result);
  put(o.key("avg_hp"), r.avg_hp);
  put(o.key("run_count"), r.run_count);
  o.end();
}

void serialize_record(std::string& out, const ActGoldStat& r) {
  ObjectWriter o(out);
  put(o.key("act_index"), r.act_index);
  put(o.key("result"), r.result);
  put(o.key("avg_gained"), r.avg_gained);
  put(o.key("avg_spent"), r.avg_spent);
  put(o.key("avg_lost"), r.avg_lost);
  put(o.key("avg_stolen"), r.avg_stolen);
  o.end();
}

void serialize_record(std::string& out, const RunDurationPoint& r) {
  ObjectWriter o(out);
  put(o.key("run_time_ms"), r.run_time_ms);
  put(o.key("result"), r.result);
  o.end();
}

void serialize_record(std::string& out, const StatsSummary& r) {
  ObjectWriter o(out);
  put(o.key("total_runs"), r.total_runs);
  put(o.key("total_wins"), r.total_wins);
  put(o.key("total_losses"), r.total_losses);
  put(o.key("total_abandons"), r.total_abandons);
  put(o.key("winrate"), r.winrate);
  put(o.key("avg_run_time_ms"), r.avg_run_time_ms);
  put(o.key("max_ascension"), r.max_ascension);
  put(o.key("most_played_character"), r.most_played_character);
  put(o.key("current_win_streak"), r.current_win_streak);
  put(o.key("best_win_streak"), r.best_win_streak);
  put(o.key("by_character"), r.by_character);
  put(o.key("by_ascension"), r.by_ascension);
  put(o.key("by_character_ascension"), r.by_character_ascension);
  put(o.key("by_day"), r.by_day);
  put(o.key("by_week"), r.by_week);
  put(o.key("by_month"), r.by_month);
  put(o.key("top_killed_by"), r.top_killed_by);
  put(o.key("damage_taken_by_encounter"), r.damage_taken_by_encounter);
  put(o.key("deaths_by_act"), r.deaths_by_act);
  put(o.key("death_hp"), r.death_hp);
  put(o.key("card_picks"), r.card_picks);
  put(o.key("deck_sizes"), r.deck_sizes);
  put(o.key("deck_cards"), r.deck_cards);
  put(o.key("relic_stats"), r.relic_stats);
  put(o.key("potion_stats"), r.potion_stats);
  put(o.key("hp_by_act"), r.hp_by_act);
  put(o.key("gold_by_act"), r.gold_by_act);
  put(o.key("run_durations"), r.run_durations);
  o.end();
}

void serialize_record(std::string& out, const std::vector<RunSummary>& list) { put(out, list); }
void serialize_record(std::string& out, const std::vector<std::string>& list) { put(out, list); }

std::string app_config_pretty(const AppConfig& config) {
  std::string out;
  out.reserve(128);
  out.append("{\n  \"steam_id\": ");
  json::write_string(out, config.steam_id);
  out.append(",\n  \"profile\": ");
  json::write_string(out, config.profile);
  if (config.custom_history_path) {
    out.append(",\n  \"custom_history_path\": ");
    json::write_string(out, *config.custom_history_path);
  }
  out.append("\n}");
  return out;
}

}  // namespace varn
