/*
 * Turns one parsed run into the compact lists and sums that the statistics fold reads. The local
 * player's result, deck and relics come first, then one pass over the map history collects picks,
 * damage and potions and adds up each act. Card choices and deck cards go through the same key
 * function, so their numbers can be compared directly. The damage entries keep pointers into the
 * run instead of copies.
 */
#include "stats/fold_input.hpp"

#include <algorithm>
#include <string>

#include "records/local_player.hpp"
#include "records/run_summary.hpp"

namespace varn {

namespace {

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The low bit tells upgraded from plain: handle 7 gives 14, or 15 at upgrade level 2. A missing
// level and level 0 count as the same plain card.
template <class Card>
std::uint32_t card_key(const Card& card) {
  return card.id.handle() << 1 | (card.current_upgrade_level.value_or(0) != 0 ? 1U : 0U);
}

// The encounter's name: a model id keeps or gains the "ENCOUNTER." prefix (an "EVENT." one
// stays as it is); without one, the first monster id with the prefix; null without either.
std::optional<std::uint32_t> encounter_name(const Room& room) {
  constexpr std::string_view kEncounter = "ENCOUNTER.";
  // An empty model id counts as missing and falls through to the monsters.
  if (room.model_id && !room.model_id->empty()) {
    const std::string_view id = *room.model_id;
    if (starts_with(id, kEncounter) || starts_with(id, "EVENT.")) return room.model_id->handle();
    return IdNames::id(std::string(kEncounter) + std::string(id));
  }
  if (room.monster_ids.empty()) return std::nullopt;
  return IdNames::id(std::string(kEncounter) + room.monster_ids.front().str());
}

}  // namespace

RunFoldInput make_fold_input(const RunFile& run, std::optional<std::uint64_t> steam_id) {
  RunFoldInput in;
  in.steam_id = steam_id;
  in.result = run_result(run);
  in.run_time = run.run_time;
  const Player* player = local_player(run, steam_id);
  in.has_player = player != nullptr;
  in.character = player ? player->character.handle() : 0;
  if (player) {
    in.deck_size = static_cast<std::uint32_t>(player->deck.size());
    // An abandoned run still reports its deck size and relics; only the card list stays empty.
    if (in.result != RunResult::Abandon) {
      for (const auto& card : player->deck) {
        const std::uint32_t key = card_key(card);
        // The linear search keeps first-met order, which sorting would lose. Two plain copies and
        // an upgraded one leave two keys.
        if (std::find(in.deck_cards.begin(), in.deck_cards.end(), key) == in.deck_cards.end())
          in.deck_cards.push_back(key);
      }
    }
    in.relics.reserve(player->relics.size());
    for (const auto& relic : player->relics) in.relics.push_back(relic.id.handle());
  }

  in.acts.reserve(run.map_point_history.size());
  for (const auto& act : run.map_point_history) {
    RunFoldInput::Act sums;
    for (const auto& point : act) {
      const PlayerStats* stats = local_stats(point, steam_id);
      // A point without a local entry adds nothing, not even to the point count.
      if (!stats) continue;
      if (point.map_point_type != "shop") {
        for (const auto& choice : stats->card_choices) in.picks.push_back({card_key(choice.card), choice.was_picked});
      }
      // The check for rooms must come before front(), which needs a non-empty list.
      if (stats->damage_taken > 0 && point.map_point_type != "ancient" && !point.rooms.empty()) {
        const Room& room = point.rooms.front();
        if (const auto name = encounter_name(room))
          in.damage.push_back({*name, point.map_point_type.handle(), stats->damage_taken, &room.monster_ids});
      }
      for (const auto& choice : stats->potion_choices) in.potions.push_back({choice.choice.handle(), false});
      for (const auto& used : stats->potion_used) in.potions.push_back({used.handle(), true});
      ++sums.points;
      sums.hp_sum += stats->current_hp;
      sums.gained += double(stats->gold_gained);
      sums.spent += double(stats->gold_spent);
      sums.lost += double(stats->gold_lost);
      sums.stolen += double(stats->gold_stolen);
    }
    // Pushed even when no point counted, so positions in acts match those in the map history.
    in.acts.push_back(sums);
  }
  // Kept as long as the run: no spare capacity.
  in.deck_cards.shrink_to_fit();
  in.picks.shrink_to_fit();
  in.damage.shrink_to_fit();
  in.potions.shrink_to_fit();
  return in;
}

}  // namespace varn
