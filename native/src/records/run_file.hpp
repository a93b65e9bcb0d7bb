#pragma once
// The record tree of one .run file. Texts that name things of the game (ids, types, keys,
// versions) are interned handles; only the seed, unique to a run, keeps a text of its own.
// Lists are records/list.hpp's. Field order is declaration order: it is the order of the
// values in a record's array form and of the keys when a record is written.
#include <cstdint>
#include <optional>
#include <string>

#include "core/id.hpp"
#include "json/value.hpp"
#include "records/list.hpp"

namespace varn {

struct Enchantment {
  Id id;
  std::int32_t amount = 0;
  friend bool operator==(const Enchantment&, const Enchantment&) = default;
};

// DeckCard (a player's deck) and CardRef (the choice side) share one shape but stay two
// types: their failure texts name their own record.
struct DeckCard {
  Id id;  // required
  std::optional<std::uint32_t> floor_added_to_deck;
  std::optional<std::uint32_t> current_upgrade_level;
  std::optional<Enchantment> enchantment;
  friend bool operator==(const DeckCard&, const DeckCard&) = default;
};

struct CardRef {
  Id id;  // required
  std::optional<std::uint32_t> floor_added_to_deck;
  std::optional<std::uint32_t> current_upgrade_level;
  std::optional<Enchantment> enchantment;
  friend bool operator==(const CardRef&, const CardRef&) = default;
};

struct PlayerRelic {
  Id id;  // required
  std::optional<std::uint32_t> floor_added_to_deck;
  friend bool operator==(const PlayerRelic&, const PlayerRelic&) = default;
};

struct Player {
  Id character;
  List<DeckCard> deck;
  std::uint64_t id = 0;
  std::uint32_t max_potion_slot_count = 0;
  List<json::Value> potions;
  List<PlayerRelic> relics;
  friend bool operator==(const Player&, const Player&) = default;
};

struct LocalizedText {
  Id key;
  Id table;
  friend bool operator==(const LocalizedText&, const LocalizedText&) = default;
};

struct CardChoice {
  CardRef card;  // required
  bool was_picked = false;
  friend bool operator==(const CardChoice&, const CardChoice&) = default;
};

struct RelicChoice {
  Id choice;  // required
  bool was_picked = false;
  friend bool operator==(const RelicChoice&, const RelicChoice&) = default;
};

struct PotionChoice {
  Id choice;  // required
  bool was_picked = false;
  friend bool operator==(const PotionChoice&, const PotionChoice&) = default;
};

struct AncientChoice {
  Id TextKey;  // NOLINT(readability-identifier-naming): the file's own spelling
  std::optional<LocalizedText> title;
  bool was_chosen = false;
  friend bool operator==(const AncientChoice&, const AncientChoice&) = default;
};

struct EventChoice {
  std::optional<LocalizedText> title;
  std::optional<json::Value> variables;
  friend bool operator==(const EventChoice&, const EventChoice&) = default;
};

struct PlayerStats {
  std::uint64_t player_id = 0;
  std::int32_t current_hp = 0;
  std::int32_t max_hp = 0;
  std::int32_t current_gold = 0;
  std::int32_t damage_taken = 0;
  std::int32_t hp_healed = 0;
  std::int32_t gold_gained = 0;
  std::int32_t gold_spent = 0;
  std::int32_t gold_lost = 0;
  std::int32_t gold_stolen = 0;
  std::int32_t max_hp_gained = 0;
  std::int32_t max_hp_lost = 0;
  List<CardChoice> card_choices;
  List<CardRef> cards_gained;
  List<RelicChoice> relic_choices;
  List<AncientChoice> ancient_choice;
  List<EventChoice> event_choices;
  List<Id> rest_site_choices;
  List<PotionChoice> potion_choices;
  List<Id> potion_used;
  List<Id> upgraded_cards;
  List<CardRef> cards_removed;
  friend bool operator==(const PlayerStats&, const PlayerStats&) = default;
};

struct Room {
  std::optional<Id> model_id;
  List<Id> monster_ids;
  Id room_type;
  std::uint32_t turns_taken = 0;
  friend bool operator==(const Room&, const Room&) = default;
};

struct MapPoint {
  Id map_point_type;
  List<PlayerStats> player_stats;
  List<Room> rooms;
  friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

struct RunFile {
  RecordStorage storage;  // first, so that it goes last
  List<Id> acts;
  std::int32_t ascension = 0;
  Id build_id;
  Id game_mode;
  Id killed_by_encounter;
  Id killed_by_event;
  List<List<MapPoint>> map_point_history;
  List<json::Value> modifiers;
  Id platform_type;
  List<Player> players;
  std::uint64_t run_time = 0;
  std::uint32_t schema_version = 0;
  std::string seed;
  std::uint64_t start_time = 0;
  bool was_abandoned = false;
  bool win = false;
  friend bool operator==(const RunFile&, const RunFile&) = default;
};

}  // namespace varn
