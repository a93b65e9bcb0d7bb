/*
 * Ties each record struct of the run file to its JSON keys by pairing every key with a member
 * pointer, all at compile time and without state. RecordTraits is picked by record type, and a
 * nested record is reached through the type of the member, so RunFile leads to MapPoint, then
 * PlayerStats, then CardChoice and its CardRef. Records with a mandatory leading field set
 * required and length_text themselves; the rest derive from OptionalFields. Tuple order is part of
 * the format: moving an entry changes both the position of a value in array form and the order of
 * the written keys.
 */
#pragma once
// The field tables of the .run file's records: their keys in field order (the order of the
// array form and of the written form), required leading fields and texts in failure
// messages. The reader and the run detail's writer both walk them.
#include "json/fields.hpp"
#include "records/run_file.hpp"

namespace varn {

// A card holds its enchantment as an optional, so when writing, this table is walked only if one
// is present; otherwise the card writes null under its own key.
template <>
struct RecordTraits<Enchantment> : OptionalFields {
  static constexpr std::string_view expected = "struct Enchantment";
  static constexpr auto fields = std::make_tuple(field("id", &Enchantment::id), field("amount", &Enchantment::amount));
};

// DeckCard and CardRef read alike; only their names in messages differ.
template <class Card>
struct CardTraits {
  // Counts fields from the front of the tuple, so 1 covers id alone. Placing another entry before
  // id would make that one the required field.
  static constexpr std::size_t required = 1;
  // The member pointers are taken from Card, so an entry added here must exist in both DeckCard
  // and CardRef or the build fails. The three fields after id are optionals: a card with only an
  // id is still written with all four keys, three of them null.
  static constexpr auto fields = std::make_tuple(field("id", &Card::id),
                                                 field("floor_added_to_deck", &Card::floor_added_to_deck),
                                                 field("current_upgrade_level", &Card::current_upgrade_level),
                                                 field("enchantment", &Card::enchantment));
};
// Passing DeckCard itself as Card gives the pointers the right class; r.*(f.member) in
// serialize_record would not compile with pointers into CardRef, despite the equal shape.
template <>
struct RecordTraits<DeckCard> : CardTraits<DeckCard> {
  static constexpr std::string_view expected = "struct DeckCard";
  // The 4 is typed by hand and has to follow the number of entries in CardTraits, here and in the
  // CardRef text.
  static constexpr std::string_view length_text = "struct DeckCard with 4 elements";
};
template <>
struct RecordTraits<CardRef> : CardTraits<CardRef> {
  static constexpr std::string_view expected = "struct CardRef";
  static constexpr std::string_view length_text = "struct CardRef with 4 elements";
};

template <>
struct RecordTraits<PlayerRelic> {
  static constexpr std::string_view expected = "struct PlayerRelic";
  // Only id is mandatory; floor_added_to_deck may be none and is then written as null.
  static constexpr std::size_t required = 1;
  static constexpr std::string_view length_text = "struct PlayerRelic with 2 elements";
  static constexpr auto fields = std::make_tuple(field("id", &PlayerRelic::id),
                                                 field("floor_added_to_deck", &PlayerRelic::floor_added_to_deck));
};

template <>
struct RecordTraits<Player> : OptionalFields {
  static constexpr std::string_view expected = "struct Player";
  // potions holds raw json::Value elements, so they have no table and are written as they stand,
  // while deck and relics go through the tables of their element types.
  static constexpr auto fields = std::make_tuple(
      field("character", &Player::character), field("deck", &Player::deck), field("id", &Player::id),
      field("max_potion_slot_count", &Player::max_potion_slot_count), field("potions", &Player::potions),
      field("relics", &Player::relics));
};

template <>
struct RecordTraits<LocalizedText> : OptionalFields {
  static constexpr std::string_view expected = "struct LocalizedText";
  static constexpr auto fields = std::make_tuple(field("key", &LocalizedText::key), field("table", &LocalizedText::table));
};

template <>
struct RecordTraits<CardChoice> {
  static constexpr std::string_view expected = "struct CardChoice";
  // The required card is a whole CardRef, whose own table in turn requires an id one level down.
  static constexpr std::size_t required = 1;
  static constexpr std::string_view length_text = "struct CardChoice with 2 elements";
  static constexpr auto fields = std::make_tuple(field("card", &CardChoice::card),
                                                 field("was_picked", &CardChoice::was_picked));
};

// RelicChoice and PotionChoice read alike; only their names in messages differ.
template <class Choice>
struct ChoiceTraits {
  // Covers choice, which must therefore stay first; was_picked is false in the struct until
  // something sets it.
  static constexpr std::size_t required = 1;
  static constexpr auto fields = std::make_tuple(field("choice", &Choice::choice),
                                                 field("was_picked", &Choice::was_picked));
};
template <>
struct RecordTraits<RelicChoice> : ChoiceTraits<RelicChoice> {
  static constexpr std::string_view expected = "struct RelicChoice";
  static constexpr std::string_view length_text = "struct RelicChoice with 2 elements";
};
template <>
struct RecordTraits<PotionChoice> : ChoiceTraits<PotionChoice> {
  static constexpr std::string_view expected = "struct PotionChoice";
  static constexpr std::string_view length_text = "struct PotionChoice with 2 elements";
};

template <>
struct RecordTraits<AncientChoice> : OptionalFields {
  static constexpr std::string_view expected = "struct AncientChoice";
  // TextKey keeps its capitals in the key too, unlike its neighbours; changing the case would
  // change the name in the JSON.
  static constexpr auto fields = std::make_tuple(field("TextKey", &AncientChoice::TextKey),
                                                 field("title", &AncientChoice::title),
                                                 field("was_chosen", &AncientChoice::was_chosen));
};

template <>
struct RecordTraits<EventChoice> : OptionalFields {
  static constexpr std::string_view expected = "struct EventChoice";
  // variables is an optional raw value without a table of its own, so its shape is left open.
  static constexpr auto fields = std::make_tuple(field("title", &EventChoice::title),
                                                 field("variables", &EventChoice::variables));
};

template <>
struct RecordTraits<PlayerStats> : OptionalFields {
  static constexpr std::string_view expected = "struct PlayerStats";
  // Position matters most in this long table: card_choices is the 13th of 22 values, and an entry
  // inserted before it would shift it and all that follow in the array form. The counters from
  // current_hp to max_hp_lost share one type, so pairing a key with the wrong one of them still
  // compiles. Lists of plain Id, such as potion_used, become arrays of strings, whereas
  // cards_gained becomes an array of objects.
  static constexpr auto fields = std::make_tuple(
      field("player_id", &PlayerStats::player_id), field("current_hp", &PlayerStats::current_hp),
      field("max_hp", &PlayerStats::max_hp), field("current_gold", &PlayerStats::current_gold),
      field("damage_taken", &PlayerStats::damage_taken), field("hp_healed", &PlayerStats::hp_healed),
      field("gold_gained", &PlayerStats::gold_gained), field("gold_spent", &PlayerStats::gold_spent),
      field("gold_lost", &PlayerStats::gold_lost), field("gold_stolen", &PlayerStats::gold_stolen),
      field("max_hp_gained", &PlayerStats::max_hp_gained), field("max_hp_lost", &PlayerStats::max_hp_lost),
      field("card_choices", &PlayerStats::card_choices), field("cards_gained", &PlayerStats::cards_gained),
      field("relic_choices", &PlayerStats::relic_choices), field("ancient_choice", &PlayerStats::ancient_choice),
      field("event_choices", &PlayerStats::event_choices),
      field("rest_site_choices", &PlayerStats::rest_site_choices),
      field("potion_choices", &PlayerStats::potion_choices), field("potion_used", &PlayerStats::potion_used),
      field("upgraded_cards", &PlayerStats::upgraded_cards), field("cards_removed", &PlayerStats::cards_removed));
};

template <>
struct RecordTraits<Room> : OptionalFields {
  static constexpr std::string_view expected = "struct Room";
  // model_id is an optional and can be null in the output, while room_type is a plain Id and is
  // written as a string.
  static constexpr auto fields = std::make_tuple(field("model_id", &Room::model_id),
                                                 field("monster_ids", &Room::monster_ids),
                                                 field("room_type", &Room::room_type),
                                                 field("turns_taken", &Room::turns_taken));
};

template <>
struct RecordTraits<MapPoint> : OptionalFields {
  static constexpr std::string_view expected = "struct MapPoint";
  // The run detail's trimmed map points use this same table; a point without a local entry has an
  // empty player_stats list and keeps its key.
  static constexpr auto fields = std::make_tuple(field("map_point_type", &MapPoint::map_point_type),
                                                 field("player_stats", &MapPoint::player_stats),
                                                 field("rooms", &MapPoint::rooms));
};

template <>
struct RecordTraits<RunFile> : OptionalFields {
  static constexpr std::string_view expected = "struct RunFile";
  // The struct has 17 members but the table 16 entries: storage is left out because it is no value
  // of the file. map_point_history nests two lists, the outer one by act and the inner one by map
  // point. The writer is not instantiated for RunFile in serialize.cpp, so a whole run file is not
  // written from there.
  static constexpr auto fields = std::make_tuple(
      field("acts", &RunFile::acts), field("ascension", &RunFile::ascension), field("build_id", &RunFile::build_id),
      field("game_mode", &RunFile::game_mode), field("killed_by_encounter", &RunFile::killed_by_encounter),
      field("killed_by_event", &RunFile::killed_by_event), field("map_point_history", &RunFile::map_point_history),
      field("modifiers", &RunFile::modifiers), field("platform_type", &RunFile::platform_type),
      field("players", &RunFile::players), field("run_time", &RunFile::run_time),
      field("schema_version", &RunFile::schema_version), field("seed", &RunFile::seed),
      field("start_time", &RunFile::start_time), field("was_abandoned", &RunFile::was_abandoned),
      field("win", &RunFile::win));
};

}  // namespace varn
