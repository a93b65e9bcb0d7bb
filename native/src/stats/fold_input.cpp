#include "stats/fold_input.hpp"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "records/local_player.hpp"
#include "records/run_summary.hpp"

namespace varn {

std::size_t hash_text(std::string_view text) {
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ text.size();
  const char* p = text.data();
  std::size_t n = text.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 31;
  }
  std::uint64_t tail = 0;
  for (std::size_t i = 0; i < n; ++i) tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  h = (h ^ tail) * 0x94d049bb133111ebULL;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

namespace {

struct TextHash {
  std::size_t operator()(std::string_view text) const { return hash_text(text); }
};

// The shared table; keys and texts view the deque's strings, which never move.
struct NameTable {
  std::shared_mutex lock;
  std::deque<std::string> texts;
  std::vector<std::string_view> views;
  std::unordered_map<std::string_view, std::uint32_t, TextHash> ids;
};

NameTable& table() {
  static NameTable* names = new NameTable;  // never destroyed: other threads may still ask at exit
  return *names;
}

// Each thread keeps what it has already asked for, so the reading threads of a fill seldom
// meet at the shared lock.
struct LocalNames {
  std::unordered_map<std::string_view, std::uint32_t, TextHash> ids;
  std::vector<std::string_view> views;
};
thread_local LocalNames local;

}  // namespace

std::uint32_t IdNames::id(std::string_view text) {
  if (const auto it = local.ids.find(text); it != local.ids.end()) return it->second;
  NameTable& names = table();
  std::uint32_t id = 0;
  std::string_view stored;
  {
    std::shared_lock read(names.lock);
    if (const auto it = names.ids.find(text); it != names.ids.end()) {
      id = it->second;
      stored = it->first;
    }
  }
  if (stored.data() == nullptr) {
    std::unique_lock write(names.lock);
    if (const auto it = names.ids.find(text); it != names.ids.end()) {
      id = it->second;
      stored = it->first;
    } else {
      id = static_cast<std::uint32_t>(names.texts.size());
      stored = names.texts.emplace_back(text);
      names.views.push_back(stored);
      names.ids.emplace(stored, id);
    }
  }
  local.ids.emplace(stored, id);
  return id;
}

std::string_view IdNames::text(std::uint32_t id) {
  if (id < local.views.size()) return local.views[id];
  NameTable& names = table();
  std::shared_lock read(names.lock);
  local.views = names.views;
  return local.views.at(id);
}

namespace {

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

template <class Card>
std::uint32_t card_key(const Card& card) {
  return IdNames::id(card.id) << 1 | (card.current_upgrade_level.value_or(0) != 0 ? 1U : 0U);
}

// The encounter's name: a model id keeps or gains the "ENCOUNTER." prefix (an "EVENT." one
// stays as it is); without one, the first monster id with the prefix; null without either.
std::optional<std::uint32_t> encounter_name(const Room& room) {
  constexpr std::string_view kEncounter = "ENCOUNTER.";
  if (room.model_id && !room.model_id->empty()) {
    const std::string_view id = *room.model_id;
    if (starts_with(id, kEncounter) || starts_with(id, "EVENT.")) return IdNames::id(id);
    return IdNames::id(std::string(kEncounter) + std::string(id));
  }
  if (room.monster_ids.empty()) return std::nullopt;
  return IdNames::id(std::string(kEncounter) + room.monster_ids.front());
}

}  // namespace

RunFoldInput make_fold_input(const RunFile& run, std::optional<std::uint64_t> steam_id) {
  RunFoldInput in;
  in.steam_id = steam_id;
  in.result = run_result(run);
  in.run_time = run.run_time;
  const Player* player = local_player(run, steam_id);
  in.has_player = player != nullptr;
  in.character = IdNames::id(player ? std::string_view(player->character) : std::string_view());
  if (player) {
    in.deck_size = static_cast<std::uint32_t>(player->deck.size());
    if (in.result != RunResult::Abandon) {
      for (const auto& card : player->deck) {
        const std::uint32_t key = card_key(card);
        if (std::find(in.deck_cards.begin(), in.deck_cards.end(), key) == in.deck_cards.end())
          in.deck_cards.push_back(key);
      }
    }
    in.relics.reserve(player->relics.size());
    for (const auto& relic : player->relics) in.relics.push_back(IdNames::id(relic.id));
  }

  in.acts.reserve(run.map_point_history.size());
  for (const auto& act : run.map_point_history) {
    RunFoldInput::Act sums;
    for (const auto& point : act) {
      const PlayerStats* stats = local_stats(point, steam_id);
      if (!stats) continue;
      if (point.map_point_type != "shop") {
        for (const auto& choice : stats->card_choices) in.picks.push_back({card_key(choice.card), choice.was_picked});
      }
      if (stats->damage_taken > 0 && point.map_point_type != "ancient" && !point.rooms.empty()) {
        const Room& room = point.rooms.front();
        if (const auto name = encounter_name(room))
          in.damage.push_back({*name, IdNames::id(point.map_point_type), stats->damage_taken, &room.monster_ids});
      }
      for (const auto& choice : stats->potion_choices) in.potions.push_back({IdNames::id(choice.choice), false});
      for (const auto& used : stats->potion_used) in.potions.push_back({IdNames::id(used), true});
      ++sums.points;
      sums.hp_sum += stats->current_hp;
      sums.gained += double(stats->gold_gained);
      sums.spent += double(stats->gold_spent);
      sums.lost += double(stats->gold_lost);
      sums.stolen += double(stats->gold_stolen);
    }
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
