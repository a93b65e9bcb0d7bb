import type { StatsSummary } from "../../native";

/** A complete summary for tests: two characters, three days of runs. */
export function makeSummary(fields: Partial<StatsSummary> = {}): StatsSummary {
  return {
    total_runs: 5,
    total_wins: 2,
    total_losses: 2,
    total_abandons: 1,
    winrate: 40,
    avg_run_time_ms: 3725,
    max_ascension: 7,
    most_played_character: "CHARACTER.IRONCLAD",
    current_win_streak: 1,
    best_win_streak: 2,
    by_character: [
      { character: "CHARACTER.IRONCLAD", total: 3, wins: 1, losses: 1, abandons: 1, winrate: 33.3 },
      { character: "CHARACTER.SILENT", total: 2, wins: 1, losses: 1, abandons: 0, winrate: 50 },
    ],
    by_ascension: [
      { ascension: 0, total: 2, wins: 1, winrate: 50 },
      { ascension: 7, total: 3, wins: 1, winrate: 33.3 },
    ],
    by_character_ascension: [
      { character: "CHARACTER.IRONCLAD", ascension: 0, total: 1, wins: 1, winrate: 100 },
      { character: "CHARACTER.IRONCLAD", ascension: 7, total: 2, wins: 0, winrate: 0 },
      { character: "CHARACTER.SILENT", ascension: 0, total: 1, wins: 0, winrate: 0 },
      { character: "CHARACTER.SILENT", ascension: 7, total: 1, wins: 1, winrate: 100 },
    ],
    by_day: [
      { period: "2026-12-01", total: 2, wins: 1, losses: 1, abandons: 0 },
      { period: "2026-12-02", total: 3, wins: 1, losses: 1, abandons: 1 },
    ],
    by_week: [{ period: "2026-W49", total: 5, wins: 2, losses: 2, abandons: 1 }],
    by_month: [{ period: "2026-12", total: 5, wins: 2, losses: 2, abandons: 1 }],
    top_killed_by: [],
    damage_taken_by_encounter: [],
    deaths_by_act: [],
    death_hp: [],
    card_picks: [],
    deck_sizes: [],
    deck_cards: [],
    relic_stats: [],
    potion_stats: [],
    hp_by_act: [],
    gold_by_act: [],
    run_durations: [],
    ...fields,
  };
}
