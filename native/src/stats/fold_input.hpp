#pragma once
// What the statistics fold reads of one run, made once when the run is read: ids as small
// numbers from one process-wide table and per-act sums, so a fold over thousands of runs
// walks a few compact lists instead of every parsed record and its strings.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/id.hpp"
#include "records/run_file.hpp"
#include "records/summary.hpp"

namespace varn {

struct RunFoldInput {
  // The Steam id number the local player was chosen by.
  std::optional<std::uint64_t> steam_id;
  RunResult result = RunResult::Loss;
  std::uint64_t run_time = 0;
  bool has_player = false;
  std::uint32_t character = 0;  // the local player's character (the empty text without one)
  std::uint32_t deck_size = 0;
  // (card id << 1 | upgraded), each distinct one once, in deck order; filled only when the
  // run was not abandoned.
  std::vector<std::uint32_t> deck_cards;
  std::vector<std::uint32_t> relics;  // every relic of the local player, in order
  struct Pick {
    std::uint32_t card;  // card id << 1 | upgraded
    bool picked;
  };
  std::vector<Pick> picks;  // card choices outside shops, in map order
  struct Damage {
    std::uint32_t encounter;  // the encounter's name
    std::uint32_t type;       // the map point type
    std::int32_t amount;      // > 0
    // The first room's monster ids: points into the run this input was made from.
    const List<Id>* monster_ids;
  };
  std::vector<Damage> damage;
  struct Potion {
    std::uint32_t potion;
    bool used;  // else obtained
  };
  std::vector<Potion> potions;  // per map point: the choices, then the uses
  struct Act {
    std::uint32_t points = 0;  // map points with a local entry
    double hp_sum = 0;
    double gained = 0, spent = 0, lost = 0, stolen = 0;
  };
  std::vector<Act> acts;
};

// Refers into `run` (monster ids): `run` must outlive the result.
RunFoldInput make_fold_input(const RunFile& run, std::optional<std::uint64_t> steam_id);

}  // namespace varn
