#include "stats/compute_stats.hpp"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "records/local_player.hpp"
#include "records/run_order.hpp"
#include "records/run_summary.hpp"
#include "stats/calendar.hpp"
#include "stats/sort_orders.hpp"

namespace varn {
namespace {

// Ids are short ASCII texts hashed hundreds of times per run: a word-at-a-time mix is much
// cheaper than the general byte hash and spreads them as well.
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

struct TextHash {
  std::size_t operator()(std::string_view text) const { return hash_text(text); }
};

// Keys are views into the caller's runs and summaries, which outlive the call; texts are
// copied only when the result lists are built.
struct TupleHash {
  template <class... T>
  std::size_t operator()(const std::tuple<T...>& key) const {
    std::size_t seed = 0;
    std::apply([&](const auto&... part) { (mix(seed, part), ...); }, key);
    return seed;
  }
  template <class V>
  static void mix(std::size_t& seed, const V& value) {
    std::size_t h;
    if constexpr (std::is_same_v<V, std::string_view>) h = hash_text(value);
    else h = std::hash<V>{}(value);
    seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  }
};
// A hash map that walks its entries in the order their keys were first met, so every list
// built from it, and every tie its sort leaves, follows the input order: identical inputs give
// identical answers whatever the hash table's history. The deque keeps entries in place.
template <class K, class V, class Hash = std::hash<K>>
class FirstSeenMap {
 public:
  V& operator[](const K& key) {
    const auto [it, inserted] = index_.try_emplace(key, entries_.size());
    if (inserted) entries_.emplace_back(key, V{});
    return entries_[it->second].second;
  }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::unordered_map<K, std::size_t, Hash> index_;
  std::deque<std::pair<K, V>> entries_;
};

template <class V, class... K>
using TupleMap = FirstSeenMap<std::tuple<K...>, V, TupleHash>;
template <class V>
using TextMap = FirstSeenMap<std::string_view, V, TextHash>;

struct ResultCounts {
  std::uint32_t total = 0, wins = 0, losses = 0, abandons = 0;
  void add(RunResult result) {
    ++total;
    if (result == RunResult::Win) ++wins;
    else if (result == RunResult::Loss) ++losses;
    else ++abandons;
  }
  void merge(const ResultCounts& other) {
    total += other.total;
    wins += other.wins;
    losses += other.losses;
    abandons += other.abandons;
  }
};

struct WinCounts {
  std::uint32_t total = 0, wins = 0;
  void add(RunResult result) {
    ++total;
    if (result == RunResult::Win) ++wins;
  }
};

struct EncounterEntry {
  std::uint64_t total = 0;  // signed 64-bit sum kept in unsigned form so it wraps
  std::uint32_t count = 0;
  const std::vector<std::string>* monster_ids = nullptr;
  std::vector<std::pair<std::string_view, std::uint32_t>> type_counts;
};

struct ActHpEntry {
  double sum_of_means = 0;
  std::uint32_t runs = 0;
};
struct GoldSums {
  double gained = 0, spent = 0, lost = 0, stolen = 0;
  void add(const GoldSums& o) {
    gained += o.gained;
    spent += o.spent;
    lost += o.lost;
    stolen += o.stolen;
  }
};
struct ActGoldEntry {
  GoldSums sums;
  std::uint32_t points = 0;
};

struct PickCounts {
  std::uint32_t offered = 0, picked = 0;
};
struct DeckCounts {
  std::uint32_t in_wins = 0, in_losses = 0;
  std::size_t last_run = 0;  // 1 + index of the run that counted this card last
};
struct RelicCounts {
  std::uint32_t count = 0, runs_with = 0, wins_with = 0;
};
struct PotionCounts {
  std::uint32_t obtained = 0, used = 0;
};

template <class Card>
bool upgraded(const Card& card) {
  return card.current_upgrade_level.value_or(0) != 0;
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Everything keyed by the run's character, found once per run.
struct CharacterTables {
  TupleMap<PickCounts, std::string_view, bool> picks;
  TupleMap<DeckCounts, std::string_view, bool> deck;
  TextMap<RelicCounts> relics;
  std::uint32_t won = 0, lost = 0;  // runs with a local player
};

// An encounter name without building it: "ENCOUNTER." + rest when prefixed, else rest.
struct EncounterKey {
  bool prefixed = false;
  std::string_view rest;
  friend bool operator==(const EncounterKey&, const EncounterKey&) = default;
};
struct EncounterKeyHash {
  std::size_t operator()(const EncounterKey& k) const { return hash_text(k.rest) ^ k.prefixed; }
};

std::optional<EncounterKey> encounter_key(const Room& room) {
  constexpr std::string_view kEncounter = "ENCOUNTER.";
  if (room.model_id && !room.model_id->empty()) {
    const std::string_view id = *room.model_id;
    if (starts_with(id, kEncounter)) return EncounterKey{true, id.substr(kEncounter.size())};
    if (starts_with(id, "EVENT.")) return EncounterKey{false, id};
    return EncounterKey{true, id};
  }
  if (room.monster_ids.empty()) return std::nullopt;
  return EncounterKey{true, room.monster_ids.front()};
}

// part / whole * 100, division first (1 / 3 * 100 is 33.33333333333333, not 100 / 3's
// 33.333333333333336); 0 for a zero whole.
double percentage(std::uint32_t part, std::uint32_t whole) {
  if (whole == 0) return 0;
  return static_cast<double>(part) / static_cast<double>(whole) * 100;
}

// Act index and result in one key; act indexes beyond 32 bits do not occur in a run file.
std::uint64_t act_key(std::uint32_t act, RunResult result) {
  return (static_cast<std::uint64_t>(act) << 8) | static_cast<std::uint8_t>(result);
}

class Fold {
 public:
  explicit Fold(std::string_view steam_id) : steam_id_(parse_steam_id(steam_id)) {}

  void add_summary(const RunSummary& s) {
    totals_.add(s.result);
    run_time_sum_ += s.run_time;
    max_ascension_ = std::max(max_ascension_, s.ascension);
    by_character_[s.character].add(s.result);
    by_ascension_[s.ascension].add(s.result);
    by_character_ascension_[{s.character, s.ascension}].add(s.result);
    // Runs of one day share their week and month: count days here, fold them up later.
    const auto day = day_of_timestamp(s.timestamp);
    if (civil_from_days(day)) by_day_[day].add(s.result);

    if (s.result == RunResult::Win) return;
    if (s.result == RunResult::Loss) {
      if (!s.killed_by.empty()) ++killers_[{s.character, s.killed_by, s.killed_by_type, s.last_act}];
      if (!s.last_act.empty()) ++act_deaths_[{s.last_act, s.killed_by_type}];
    }
    out_.death_hp.push_back({s.final_max_hp, s.result});
  }

  void add_run(const RunFile& run) {
    const RunResult result = run_result(run);
    const Player* player = local_player(run, steam_id_);
    const std::string_view character = player ? std::string_view(player->character) : std::string_view();

    CharacterTables& tables = by_run_character_[character];
    ++run_count_;
    if (player) add_deck_and_relics(*player, tables, result);

    std::uint32_t act_index = 0;
    for (const auto& act : run.map_point_history) {
      std::uint32_t points = 0;
      double hp_sum = 0;
      GoldSums gold;
      for (const auto& point : act) {
        const PlayerStats* stats = local_stats(point, steam_id_);
        if (!stats) continue;
        if (point.map_point_type != "shop") add_card_choices(*stats, tables);
        add_damage(point, *stats);
        add_potions(*stats);
        ++points;
        hp_sum += stats->current_hp;
        gold.add({double(stats->gold_gained), double(stats->gold_spent), double(stats->gold_lost),
                  double(stats->gold_stolen)});
      }
      if (result != RunResult::Abandon && points != 0) {
        auto& hp = act_hp_[act_key(act_index, result)];
        hp.sum_of_means += hp_sum / points;
        ++hp.runs;
        auto& g = act_gold_[act_key(act_index, result)];
        g.sums.add(gold);
        g.points += points;
      }
      ++act_index;
    }
    out_.run_durations.push_back({run.run_time, result});
  }

  StatsSummary finish(std::span<const RunSummary> summaries) &&;

 private:
  void add_deck_and_relics(const Player& player, CharacterTables& tables, RunResult result) {
    out_.deck_sizes.push_back({static_cast<std::uint32_t>(player.deck.size()), result});
    if (result != RunResult::Abandon) {
      const bool win = result == RunResult::Win;
      ++(win ? tables.won : tables.lost);
      for (const auto& card : player.deck) {
        // Each distinct (id, upgraded) counts once per run, however many copies the deck holds.
        auto& counts = tables.deck[{card.id, upgraded(card)}];
        if (counts.last_run == run_count_) continue;
        counts.last_run = run_count_;
        ++(win ? counts.in_wins : counts.in_losses);
      }
    }
    for (const auto& relic : player.relics) {
      auto& counts = tables.relics[relic.id];
      ++counts.count;
      ++counts.runs_with;
      if (result == RunResult::Win) ++counts.wins_with;
    }
  }

  static void add_card_choices(const PlayerStats& stats, CharacterTables& tables) {
    for (const auto& choice : stats.card_choices) {
      auto& counts = tables.picks[{choice.card.id, upgraded(choice.card)}];
      ++counts.offered;
      if (choice.was_picked) ++counts.picked;
    }
  }

  void add_damage(const MapPoint& point, const PlayerStats& stats) {
    if (stats.damage_taken <= 0 || point.map_point_type == "ancient" || point.rooms.empty()) return;
    const Room& room = point.rooms.front();
    const auto key = encounter_key(room);
    if (!key) return;
    auto& entry = encounters_[*key];
    if (!entry.monster_ids) entry.monster_ids = &room.monster_ids;
    entry.total += static_cast<std::uint64_t>(static_cast<std::int64_t>(stats.damage_taken));
    ++entry.count;
    const std::string_view type = point.map_point_type;
    auto t = std::find_if(entry.type_counts.begin(), entry.type_counts.end(),
                          [&](const auto& tc) { return tc.first == type; });
    if (t == entry.type_counts.end()) entry.type_counts.emplace_back(type, 1);
    else ++t->second;
  }

  void add_potions(const PlayerStats& stats) {
    for (const auto& choice : stats.potion_choices) ++potions_[choice.choice].obtained;
    for (const auto& used : stats.potion_used) ++potions_[used].used;
  }

  std::optional<std::uint64_t> steam_id_;
  StatsSummary out_;
  std::size_t run_count_ = 0;

  ResultCounts totals_;
  std::uint64_t run_time_sum_ = 0;
  std::int32_t max_ascension_ = 0;
  TextMap<ResultCounts> by_character_;
  FirstSeenMap<std::int32_t, WinCounts> by_ascension_;
  TupleMap<WinCounts, std::string_view, std::int32_t> by_character_ascension_;
  std::unordered_map<std::int64_t, ResultCounts> by_day_;
  TupleMap<std::uint32_t, std::string_view, std::string_view, std::string_view, std::string_view> killers_;
  TupleMap<std::uint32_t, std::string_view, std::string_view> act_deaths_;

  TextMap<CharacterTables> by_run_character_;
  TextMap<PotionCounts> potions_;
  FirstSeenMap<EncounterKey, EncounterEntry, EncounterKeyHash> encounters_;
  FirstSeenMap<std::uint64_t, ActHpEntry> act_hp_;
  FirstSeenMap<std::uint64_t, ActGoldEntry> act_gold_;
};

void add_period(std::unordered_map<std::string, ResultCounts>& map, std::string key, const ResultCounts& counts) {
  map[std::move(key)].merge(counts);
}

std::vector<PeriodStat> period_list(std::unordered_map<std::string, ResultCounts>& map) {
  std::vector<PeriodStat> list;
  list.reserve(map.size());
  for (auto& [period, c] : map) list.push_back({period, c.total, c.wins, c.losses, c.abandons});
  sort_periods(list);
  return list;
}

RunResult result_of_key(std::uint64_t key) { return static_cast<RunResult>(key & 0xff); }
std::uint32_t act_of_key(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 8); }

StatsSummary Fold::finish(std::span<const RunSummary> summaries) && {
  StatsSummary& s = out_;
  const auto n = static_cast<std::uint32_t>(summaries.size());
  s.total_runs = n;
  s.total_wins = totals_.wins;
  s.total_losses = totals_.losses;
  s.total_abandons = totals_.abandons;
  s.winrate = percentage(totals_.wins, n);
  s.avg_run_time_ms = n == 0 ? 0 : run_time_sum_ / n;
  s.max_ascension = max_ascension_;

  // Among equal largest totals the character met first wins, so ties never depend on hashing.
  std::uint32_t best_total = 0;
  for (const auto& [character, c] : by_character_) {
    if (c.total > best_total) {
      best_total = c.total;
      s.most_played_character = character;
    }
  }

  std::vector<const RunSummary*> newest_first;
  newest_first.reserve(summaries.size());
  for (const auto& summary : summaries) newest_first.push_back(&summary);
  sort_runs_newest_first(newest_first);
  bool current_open = true;
  std::uint32_t streak = 0;
  for (const RunSummary* run : newest_first) {
    if (run->result == RunResult::Win) {
      ++streak;
      s.best_win_streak = std::max(s.best_win_streak, streak);
      if (current_open) ++s.current_win_streak;
    } else {
      streak = 0;
      current_open = false;
    }
  }

  for (const auto& [character, c] : by_character_)
    s.by_character.push_back({std::string(character), c.total, c.wins, c.losses, c.abandons, percentage(c.wins, c.total)});
  sort_by_character(s.by_character);
  for (const auto& [ascension, c] : by_ascension_)
    s.by_ascension.push_back({ascension, c.total, c.wins, percentage(c.wins, c.total)});
  sort_by_ascension(s.by_ascension);
  for (const auto& [key, c] : by_character_ascension_)
    s.by_character_ascension.push_back(
        {std::string(std::get<0>(key)), std::get<1>(key), c.total, c.wins, percentage(c.wins, c.total)});
  sort_by_character_ascension(s.by_character_ascension);

  std::unordered_map<std::string, ResultCounts> days, weeks, months;
  for (const auto& [day, c] : by_day_) {
    auto texts = period_texts_of_day(day);
    add_period(days, std::move(texts->day), c);
    add_period(weeks, std::move(texts->week), c);
    add_period(months, std::move(texts->month), c);
  }
  s.by_day = period_list(days);
  s.by_week = period_list(weeks);
  s.by_month = period_list(months);

  for (const auto& [key, count] : killers_) {
    const auto& [character, name, type, act] = key;
    s.top_killed_by.push_back({std::string(name), std::string(type), count, std::string(character), std::string(act)});
  }
  sort_top_killed_by(s.top_killed_by);
  for (const auto& [key, count] : act_deaths_)
    s.deaths_by_act.push_back({std::string(std::get<0>(key)), std::string(std::get<1>(key)), count});
  sort_deaths_by_act(s.deaths_by_act);

  for (const auto& [key, e] : encounters_) {
    // Among equally frequent types the smallest text in byte order: the choice then depends
    // on the runs alone, not on the order they came in.
    std::string_view type;
    std::uint32_t best = 0;
    for (const auto& [t, count] : e.type_counts) {
      if (count > best || (count == best && t < type)) {
        best = count;
        type = t;
      }
    }
    const auto total = static_cast<std::int64_t>(e.total);
    std::string name = key.prefixed ? "ENCOUNTER." : "";
    name += key.rest;
    s.damage_taken_by_encounter.push_back({std::move(name), std::string(type),
                                           e.count == 0 ? 0.0 : static_cast<double>(total) / e.count, total,
                                           e.count, *e.monster_ids});
  }
  sort_damage_taken(s.damage_taken_by_encounter);

  for (const auto& [key, e] : act_hp_)
    s.hp_by_act.push_back({act_of_key(key), result_of_key(key), e.runs == 0 ? 0.0 : e.sum_of_means / e.runs, e.runs});
  sort_hp_by_act(s.hp_by_act);
  for (const auto& [key, e] : act_gold_) {
    const double p = e.points;
    if (e.points == 0) s.gold_by_act.push_back({act_of_key(key), result_of_key(key), 0, 0, 0, 0});
    else
      s.gold_by_act.push_back({act_of_key(key), result_of_key(key), e.sums.gained / p, e.sums.spent / p,
                               e.sums.lost / p, e.sums.stolen / p});
  }
  sort_gold_by_act(s.gold_by_act);

  for (const auto& [character_view, t] : by_run_character_) {
    const std::string character(character_view);
    for (const auto& [key, c] : t.picks) {
      const auto& [id, up] = key;
      s.card_picks.push_back({std::string(id), character, up, c.offered, c.picked, percentage(c.picked, c.offered)});
    }
    for (const auto& [key, c] : t.deck) {
      const auto& [id, up] = key;
      s.deck_cards.push_back({std::string(id), character, up, c.in_wins, c.in_losses, t.won, t.lost});
    }
    for (const auto& [id, c] : t.relics) s.relic_stats.push_back({std::string(id), character, c.count, c.runs_with, c.wins_with});
  }
  sort_card_picks(s.card_picks);
  sort_deck_cards(s.deck_cards);
  sort_relic_stats(s.relic_stats);
  for (const auto& [id, c] : potions_) s.potion_stats.push_back({std::string(id), c.obtained, c.used});
  sort_potion_stats(s.potion_stats);

  return std::move(out_);
}

}  // namespace

StatsSummary compute_stats(std::span<const SharedRun> runs, std::span<const RunSummary> summaries,
                           std::string_view steam_id) {
  Fold fold(steam_id);
  for (const auto& summary : summaries) fold.add_summary(summary);
  for (const auto& [id, run] : runs) fold.add_run(*run);
  return std::move(fold).finish(summaries);
}

}  // namespace varn
