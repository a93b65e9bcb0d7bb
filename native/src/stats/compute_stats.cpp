/*
 * Folds runs and their summaries into one StatsSummary. Both compute_stats overloads reduce the
 * summaries to pointers and call fold_runs, which feeds the summaries to a Fold, then the runs,
 * and last calls finish. Totals, streaks, periods and deaths come from the summaries; cards,
 * relics, potions, encounters and acts come from the runs. While folding, the tables hold interned
 * ids and views; finish turns them into sorted lists of owned texts and moves the result out, so a
 * Fold serves one calculation.
 */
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

struct TextHash {
  std::size_t operator()(std::string_view text) const { return hash_text(text); }
};

// Keys are views into the caller's runs and summaries, which outlive the call; texts are
// copied only when the result lists are built.
struct TupleHash {
  template <class... T>
  std::size_t operator()(const std::tuple<T...>& key) const {
    // The parts are mixed in from left to right, each step depending on the seed so far, so the
    // same texts in another order usually hash differently.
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
    // The position offered is the one a new entry would get; it is stored only if the key is new,
    // so one lookup serves both cases. A new value is value-initialized, so counters start at 0.
    // References stay valid through later inserts, as a deque does not move its elements when
    // growing at the end.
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

// The same for keys that are small numbers (interned ids): a plain index instead of hashing.
template <class V>
class DenseFirstSeenMap {
 public:
  V& operator[](std::uint32_t key) {
    // Memory grows with the largest key, not with the number of keys. If key 7 comes first, slot_
    // grows to 8 places and slot_[7] becomes 1; key 2 then gets slot_[2] = 2, and the walk still
    // yields 7 before 2.
    if (key >= slot_.size()) slot_.resize(std::size_t{key} + 1, 0);
    std::uint32_t& slot = slot_[key];
    if (slot == 0) {
      entries_.emplace_back(key, V{});
      slot = static_cast<std::uint32_t>(entries_.size());
    }
    return entries_[slot - 1].second;
  }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<std::uint32_t> slot_;  // 1 + entry index, 0 when absent
  std::vector<std::pair<std::uint32_t, V>> entries_;  // callers never keep a reference across inserts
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
  // Borrowed from the first damage record of the encounter and copied only in finish. The list
  // must live until then, so it must not be part of the temporary input that fold_runs may build
  // for a run.
  const List<Id>* monster_ids = nullptr;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> type_counts;  // (type name, count)
};

// Averages in two steps, so each run weighs the same however many points its act had. Means of 40
// over 10 points and 60 over 30 points give 50, not 55.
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
// Unlike the hit points, gold is averaged over all points of all runs together, so longer acts
// weigh more.
struct ActGoldEntry {
  GoldSums sums;
  std::uint32_t points = 0;
};

struct PickCounts {
  std::uint32_t offered = 0, picked = 0;
};
struct DeckCounts {
  std::uint32_t in_wins = 0, in_losses = 0;
};
struct RelicCounts {
  std::uint32_t count = 0, runs_with = 0, wins_with = 0;
};
struct PotionCounts {
  std::uint32_t obtained = 0, used = 0;
};

// Everything keyed by the run's character, found once per run.
// Cards are keyed by (card id << 1 | upgraded).
struct CharacterTables {
  DenseFirstSeenMap<PickCounts> picks;
  DenseFirstSeenMap<DeckCounts> deck;
  DenseFirstSeenMap<RelicCounts> relics;
  std::uint32_t won = 0, lost = 0;  // runs with a local player
};

// part / whole * 100, division first (1 / 3 * 100 is 33.33333333333333, not 100 / 3's
// 33.333333333333336); 0 for a zero whole.
double percentage(std::uint32_t part, std::uint32_t whole) {
  if (whole == 0) return 0;
  return static_cast<double>(part) / static_cast<double>(whole) * 100;
}

// Act index and result in one key; act indexes beyond 32 bits do not occur in a run file.
std::uint64_t act_key(std::uint32_t act, RunResult result) {
  // The result takes the low 8 bits, and result_of_key and act_of_key undo the packing. Act 2
  // gives 512 plus the result's number.
  return (static_cast<std::uint64_t>(act) << 8) | static_cast<std::uint8_t>(result);
}

class Fold {
 public:
  Fold() = default;

  void add_summary(const RunSummary& s) {
    totals_.add(s.result);
    run_time_sum_ += s.run_time;
    max_ascension_ = std::max(max_ascension_, s.ascension);
    by_character_[s.character].add(s.result);
    by_ascension_[s.ascension].add(s.result);
    by_character_ascension_[{s.character, s.ascension}].add(s.result);
    // Runs of one day share their week and month: count days here, fold them up later.
    const auto day = day_of_timestamp(s.timestamp);
    // Days without a supported date are dropped here, and finish relies on that when it uses the
    // period texts unchecked. The run still counts in the totals.
    if (civil_from_days(day)) by_day_[day].add(s.result);

    // Below this point come only runs that were not won. Losses feed the killer and act tables,
    // while death_hp takes abandoned runs as well.
    if (s.result == RunResult::Win) return;
    if (s.result == RunResult::Loss) {
      // The order of the key's parts must match the unpacking in finish; all four are string
      // views, so the compiler would not notice a swap.
      if (!s.killed_by.empty()) ++killers_[{s.character, s.killed_by, s.killed_by_type, s.last_act}];
      if (!s.last_act.empty()) ++act_deaths_[{s.last_act, s.killed_by_type}];
    }
    out_.death_hp.push_back({s.final_max_hp, s.result});
  }

  void add_run(const RunFoldInput& run) {
    const RunResult result = run.result;
    // This reference is into a vector and would dangle if by_run_character_ grew. It holds because
    // nothing else in this method inserts into that map.
    CharacterTables& tables = by_run_character_[run.character];
    ++run_count_;
    if (run.has_player) add_deck_and_relics(run, tables);

    for (const auto& pick : run.picks) {
      // The key carries the upgraded bit, so a card and its upgraded form have separate counts. An
      // offer counts whether or not it was taken, so picked never exceeds offered.
      auto& counts = tables.picks[pick.card];
      ++counts.offered;
      if (pick.picked) ++counts.picked;
    }
    for (const auto& damage : run.damage) add_damage(damage);
    for (const auto& potion : run.potions) {
      auto& counts = potions_[potion.potion];
      ++(potion.used ? counts.used : counts.obtained);
    }
    // Abandoned runs stay out of the act averages, but their picks, damage, potions and duration
    // are counted.
    if (result != RunResult::Abandon) {
      std::uint32_t act_index = 0;
      for (const auto& act : run.acts) {
        // Keeps the division below from a zero divisor. The index still moves on, so with points
        // of 10, 0 and 5 the entries are for acts 0 and 2.
        if (act.points != 0) {
          auto& hp = act_hp_[act_key(act_index, result)];
          hp.sum_of_means += act.hp_sum / act.points;
          ++hp.runs;
          auto& g = act_gold_[act_key(act_index, result)];
          g.sums.add({act.gained, act.spent, act.lost, act.stolen});
          g.points += act.points;
        }
        ++act_index;
      }
    }
    out_.run_durations.push_back({run.run_time, result});
  }

  // Callable on an expiring Fold only, because it moves the result out of it.
  StatsSummary finish(std::span<const RunSummary* const> summaries) &&;

 private:
  void add_deck_and_relics(const RunFoldInput& run, CharacterTables& tables) {
    const RunResult result = run.result;
    out_.deck_sizes.push_back({run.deck_size, result});
    if (result != RunResult::Abandon) {
      const bool win = result == RunResult::Win;
      // Rises once per finished run with a player, even if the deck is empty, so it can serve as
      // the base for the counts of the single cards.
      ++(win ? tables.won : tables.lost);
      // Each distinct (id, upgraded) counts once per run, however many copies the deck holds.
      for (const std::uint32_t card : run.deck_cards) {
        auto& counts = tables.deck[card];
        ++(win ? counts.in_wins : counts.in_losses);
      }
    }
    for (const std::uint32_t relic : run.relics) {
      auto& counts = tables.relics[relic];
      ++counts.count;
      ++counts.runs_with;
      if (result == RunResult::Win) ++counts.wins_with;
    }
  }

  void add_damage(const RunFoldInput::Damage& damage) {
    auto& entry = encounters_[damage.encounter];
    if (!entry.monster_ids) entry.monster_ids = damage.monster_ids;
    // Widened with its sign first, then added as unsigned, where overflow wraps instead of being
    // undefined. 10 plus an amount of -3 gives 7, and finish casts the sum back to signed.
    entry.total += static_cast<std::uint64_t>(static_cast<std::int64_t>(damage.amount));
    ++entry.count;
    auto t = std::find_if(entry.type_counts.begin(), entry.type_counts.end(),
                          [&](const auto& tc) { return tc.first == damage.type; });
    if (t == entry.type_counts.end()) entry.type_counts.emplace_back(damage.type, 1);
    else ++t->second;
  }

  StatsSummary out_;
  std::size_t run_count_ = 0;

  ResultCounts totals_;
  std::uint64_t run_time_sum_ = 0;
  std::int32_t max_ascension_ = 0;
  TextMap<ResultCounts> by_character_;
  FirstSeenMap<std::int32_t, WinCounts> by_ascension_;
  TupleMap<WinCounts, std::string_view, std::int32_t> by_character_ascension_;
  // A plain hash map is enough here: the days are only summed into periods, so their order does
  // not show in the result.
  std::unordered_map<std::int64_t, ResultCounts> by_day_;
  TupleMap<std::uint32_t, std::string_view, std::string_view, std::string_view, std::string_view> killers_;
  TupleMap<std::uint32_t, std::string_view, std::string_view> act_deaths_;

  DenseFirstSeenMap<CharacterTables> by_run_character_;
  DenseFirstSeenMap<PotionCounts> potions_;
  DenseFirstSeenMap<EncounterEntry> encounters_;
  FirstSeenMap<std::uint64_t, ActHpEntry> act_hp_;
  FirstSeenMap<std::uint64_t, ActGoldEntry> act_gold_;
};

void add_period(std::unordered_map<std::string, ResultCounts>& map, std::string key, const ResultCounts& counts) {
  // A period not seen before starts from zero counts.
  map[std::move(key)].merge(counts);
}

std::vector<PeriodStat> period_list(std::unordered_map<std::string, ResultCounts>& map) {
  std::vector<PeriodStat> list;
  list.reserve(map.size());
  // The map yields the periods in no fixed order; the sort below supplies it. Each period text
  // occurs once, being a map key.
  for (auto& [period, c] : map) list.push_back({period, c.total, c.wins, c.losses, c.abandons});
  sort_periods(list);
  return list;
}

RunResult result_of_key(std::uint64_t key) { return static_cast<RunResult>(key & 0xff); }
std::uint32_t act_of_key(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 8); }

StatsSummary Fold::finish(std::span<const RunSummary* const> summaries) && {
  StatsSummary& s = out_;
  const auto n = static_cast<std::uint32_t>(summaries.size());
  s.total_runs = n;
  s.total_wins = totals_.wins;
  s.total_losses = totals_.losses;
  s.total_abandons = totals_.abandons;
  s.winrate = percentage(totals_.wins, n);
  // Whole-number division: a sum of 10 over 4 runs gives 2. The test keeps an empty history from
  // dividing by zero.
  s.avg_run_time_ms = n == 0 ? 0 : run_time_sum_ / n;
  s.max_ascension = max_ascension_;

  // Among equal largest totals the character met first wins, so ties never depend on hashing.
  std::uint32_t best_total = 0;
  for (const auto& [character, c] : by_character_) {
    // Strictly greater, so a later equal total does not replace the earlier character. Without
    // summaries the field keeps its default.
    if (c.total > best_total) {
      best_total = c.total;
      s.most_played_character = character;
    }
  }

  std::vector<const RunSummary*> newest_first(summaries.begin(), summaries.end());
  // The cache hands them over newest first already; a stable sort would keep that order.
  const auto newer = [](const RunSummary* a, const RunSummary* b) { return a->timestamp > b->timestamp; };
  // Runs with equal timestamps pass the test in either order, as neither is newer. Any sorting
  // touches the copied pointers only, not the caller's order.
  if (!std::is_sorted(newest_first.begin(), newest_first.end(), newer)) sort_runs_newest_first(newest_first);
  // Stays true until the first run that is not a win, counting back from the newest. For win, win,
  // loss, win, win, win the current streak is 2 and the best is 3. An abandoned run ends a streak
  // just as a loss does.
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

  // Here the views become texts of their own, so the result no longer depends on the summaries'
  // lifetime.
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
  // Each day's text is made once, however many runs it had. Days of one week give the same week
  // text, so their counts merge under it, and months work alike.
  for (const auto& [day, c] : by_day_) {
    // Used without a test because add_summary stores only days for which civil_from_days gave a
    // date.
    auto texts = period_texts_of_day(day);
    add_period(days, std::move(texts->day), c);
    add_period(weeks, std::move(texts->week), c);
    add_period(months, std::move(texts->month), c);
  }
  s.by_day = period_list(days);
  s.by_week = period_list(weeks);
  s.by_month = period_list(months);

  for (const auto& [key, count] : killers_) {
    // Names follow the key as add_summary builds it: character, killer, killer's type, act.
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
    // Types are compared by text because id numbers say nothing about byte order. Counts start at
    // 1, so the first type always replaces the empty one. With two types at 3 each, "boss" wins
    // over "elite".
    for (const auto& [type_id, count] : e.type_counts) {
      const std::string_view t = IdNames::text(type_id);
      if (count > best || (count == best && t < type)) {
        best = count;
        type = t;
      }
    }
    // Back to signed before dividing; a negative sum would otherwise turn into a huge average.
    const auto total = static_cast<std::int64_t>(e.total);
    s.damage_taken_by_encounter.push_back({std::string(IdNames::text(key)), std::string(type),
                                           e.count == 0 ? 0.0 : static_cast<double>(total) / e.count, total,
                                           e.count, {e.monster_ids->begin(), e.monster_ids->end()}});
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

  // Undoes the packing of id and upgraded bit: key 13 is id 6, upgraded, and key 12 is the same
  // card without the upgrade.
  auto card_id = [](std::uint32_t key) { return std::string(IdNames::text(key >> 1)); };
  for (const auto& [character_id, t] : by_run_character_) {
    const std::string character(IdNames::text(character_id));
    for (const auto& [key, c] : t.picks)
      s.card_picks.push_back({card_id(key), character, (key & 1) != 0, c.offered, c.picked, percentage(c.picked, c.offered)});
    // The character's won and lost totals are repeated on each of its cards, so a reader can set
    // in_wins and in_losses against them without another table.
    for (const auto& [key, c] : t.deck)
      s.deck_cards.push_back({card_id(key), character, (key & 1) != 0, c.in_wins, c.in_losses, t.won, t.lost});
    for (const auto& [id, c] : t.relics)
      s.relic_stats.push_back({std::string(IdNames::text(id)), character, c.count, c.runs_with, c.wins_with});
  }
  sort_card_picks(s.card_picks);
  sort_deck_cards(s.deck_cards);
  sort_relic_stats(s.relic_stats);
  for (const auto& [id, c] : potions_) s.potion_stats.push_back({std::string(IdNames::text(id)), c.obtained, c.used});
  sort_potion_stats(s.potion_stats);

  // out_ is a member, so without the explicit move the return would copy all the lists.
  return std::move(out_);
}

// The fold is bound by memory latency: each run's data lies in its own allocation, so the
// next runs' data is asked for a few steps ahead.
void prefetch_lines(const void* start, std::size_t bytes) {
  const char* p = static_cast<const char*>(start);
  // One request per 64 bytes. A prefetch is only a hint and does not fault, so an address past the
  // data does no harm; for zero bytes the loop does not run.
  for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(p + at);
}

template <class T>
void prefetch_front(const std::vector<T>& list) {
  // At most 4096 bytes, or 64 requests, so that a long list does not push out data still needed.
  prefetch_lines(list.data(), std::min<std::size_t>(list.size() * sizeof(T), 4096));
}

void prefetch_summary(const RunSummary& s) {
  prefetch_lines(&s, sizeof(RunSummary));
  // Finding where a text lies means reading the summary itself, so the summary should have been
  // asked for some steps earlier.
  __builtin_prefetch(s.character.data());
  __builtin_prefetch(s.killed_by.data());
  __builtin_prefetch(s.last_act.data());
}

void prefetch_input(const RunFoldInput& in) {
  // Reads the list's pointer and size from the input, which fold_runs therefore requests four
  // steps before this.
  prefetch_front(in.picks);
  prefetch_front(in.damage);
  prefetch_front(in.potions);
  prefetch_front(in.deck_cards);
  prefetch_front(in.relics);
  prefetch_front(in.acts);
}

StatsSummary fold_runs(std::span<const SharedRun> runs, std::span<const SharedFoldInput> inputs,
                       std::span<const RunSummary* const> summaries, std::string_view steam_id) {
  const auto steam = parse_steam_id(steam_id);
  // At step 0 the object of run 8 is requested, and for run 4, whose object was asked for earlier
  // once the loop is under way, the data it points to.
  constexpr std::size_t kAhead = 4;
  Fold fold;
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    if (i + 2 * kAhead < summaries.size()) prefetch_lines(summaries[i + 2 * kAhead], sizeof(RunSummary));
    if (i + kAhead < summaries.size()) prefetch_summary(*summaries[i + kAhead]);
    fold.add_summary(*summaries[i]);
  }
  // Gives null past the end, so inputs may be shorter than runs or empty, and the look-ahead below
  // needs no bounds test.
  const auto input_at = [&](std::size_t i) { return i < inputs.size() ? inputs[i].get() : nullptr; };
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (const RunFoldInput* ahead = input_at(i + 2 * kAhead)) prefetch_lines(ahead, sizeof(RunFoldInput));
    if (const RunFoldInput* ahead = input_at(i + kAhead)) prefetch_input(*ahead);
    const RunFoldInput* input = input_at(i);
    // An input is made for one player. If it is missing or belongs to another steam id, the run is
    // folded from a new one, which lives only until add_run returns.
    if (input && input->steam_id == steam) {
      fold.add_run(*input);
    } else {
      fold.add_run(make_fold_input(*runs[i].second, steam));
    }
  }
  return std::move(fold).finish(summaries);
}

}  // namespace

StatsSummary compute_stats(std::span<const SharedRun> runs, std::span<const RunSummary> summaries,
                           std::string_view steam_id) {
  std::vector<const RunSummary*> views;
  views.reserve(summaries.size());
  // The pointers lead into the caller's span, which must stay in place until fold_runs is done.
  for (const RunSummary& summary : summaries) views.push_back(&summary);
  // Without prepared inputs, fold_runs makes one for each run.
  return fold_runs(runs, {}, views, steam_id);
}

StatsSummary compute_stats(std::span<const SharedRun> runs, std::span<const SharedFoldInput> inputs,
                           std::span<const SharedSummary> summaries, std::string_view steam_id) {
  std::vector<const RunSummary*> views;
  views.reserve(summaries.size());
  // Borrows without taking a share; the caller's span keeps the summaries alive. None may be null,
  // as the fold dereferences each one.
  for (const SharedSummary& summary : summaries) views.push_back(summary.get());
  return fold_runs(runs, inputs, views, steam_id);
}

}  // namespace varn
