// Runs in the "berlin" test project (TZ=Europe/Berlin, see vite.config.ts): days and weekdays
// must follow the player's clock, and at UTC+1 a UTC evaluation gives different counts.
import type { RunSummary, StatsSummary } from "../../native";
import { evaluateAchievements } from "./achievements";

let nextId = 1_767_000_000;

function run(overrides: Partial<RunSummary> = {}): RunSummary {
  nextId += 1;
  return {
    timestamp: nextId,
    character: "CHARACTER.IRONCLAD",
    characters: ["CHARACTER.IRONCLAD"],
    player_count: 1,
    ascension: 0,
    game_mode: "standard",
    modifiers: [],
    result: "loss",
    killed_by: "",
    killed_by_type: "",
    acts: [],
    acts_reached: 1,
    last_act: "",
    final_hp: 0,
    final_max_hp: 80,
    final_gold: 100,
    total_gold_gained: 100,
    run_time: 3000,
    seed: "S",
    build_id: "v0.99.1",
    win: false,
    ...overrides,
  };
}

const won = (overrides: Partial<RunSummary> = {}) => run({ result: "win", win: true, final_hp: 40, ...overrides });

function summary(overrides: Partial<StatsSummary> = {}): StatsSummary {
  return {
    total_runs: 0,
    total_wins: 0,
    total_losses: 0,
    total_abandons: 0,
    winrate: 0,
    avg_run_time_ms: 0,
    max_ascension: 0,
    most_played_character: "",
    current_win_streak: 0,
    best_win_streak: 0,
    by_character: [],
    by_ascension: [],
    by_character_ascension: [],
    by_day: [],
    by_week: [],
    by_month: [],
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
    ...overrides,
  };
}

/** A run at a Berlin wall-clock time (January: UTC+1). */
const at = (day: number, hour: number, minute: number) => run({ timestamp: Date.UTC(2026, 0, day, hour - 1, minute) / 1000 });

const characters = (...totals: number[]) =>
  totals.map((total, i) => ({ character: `CHARACTER.C${i}`, total, wins: 0, losses: total, abandons: 0, winrate: 0 }));

describe("days and weekdays on the player's clock", () => {
  test("the test process runs at UTC+1", () => {
    expect(new Date(Date.UTC(2026, 0, 3, 22, 30)).getHours()).toBe(23);
  });

  // Sat 3 Jan 23:30 and Sun 4 Jan 00:30 are both Saturday in UTC; 08:00 to 10:00 on Monday are Monday everywhere.
  const weekend = () => [at(3, 23, 30), at(4, 0, 30), at(5, 8, 0), at(5, 9, 0), at(5, 10, 0)];

  test.each([
    ["Sat 23:30, Sun 00:30 and three Monday mornings", weekend(), { dedicated: 3, weekend_warrior: 2 }],
    // Mon 00:30 is Sunday 23:30 in UTC: no weekend run, and no new day either.
    ["one more at Mon 00:30", [...weekend(), at(5, 0, 30)], { dedicated: 3, weekend_warrior: 2 }],
  ])("%s", (_name, runs, expected) => {
    const { progress } = evaluateAchievements(summary({ total_runs: runs.length }), runs);
    expect(progress.get("dedicated")).toEqual({ current: expected.dedicated, target: 30 });
    expect(progress.get("weekend_warrior")).toEqual({ current: expected.weekend_warrior, target: 50 });
  });

  test.each([
    ["five runs on one local date, one of them before 01:00", [at(5, 0, 30), at(5, 8, 0), at(5, 9, 0), at(5, 10, 0), at(5, 23, 0)], true],
    ["four on Monday and one at Sunday 23:30", [at(4, 23, 30), at(5, 8, 0), at(5, 9, 0), at(5, 10, 0), at(5, 23, 0)], false],
  ])("streamer: %s", (_name, runs, earned) => {
    expect(evaluateAchievements(summary(), runs).earned.has("streamer")).toBe(earned);
  });
});

describe("conditions", () => {
  test.each<[string, string, RunSummary[], Partial<StatsSummary>, boolean]>([
    ["a won run of 1800 s", "speed_demon", [won({ run_time: 1800 })], {}, true],
    ["a won run of 1801 s", "speed_demon", [won({ run_time: 1801 })], {}, false],
    ["a lost run of 100 s", "speed_demon", [run({ run_time: 100 })], {}, false],
    ["a lost run of 7200 s", "marathon", [run({ run_time: 7200 })], {}, true],
    ["an abandoned run of 7200 s", "marathon", [run({ result: "abandon", run_time: 7200 })], {}, true],
    ["a won run of 7199 s", "marathon", [won({ run_time: 7199 })], {}, false],
    ["a win at 16 of 80 HP", "glass_cannon", [won({ final_hp: 16 })], {}, true],
    ["a win at 17 of 80 HP", "glass_cannon", [won({ final_hp: 17 })], {}, false],
    ["a win at 0 of 80 HP", "glass_cannon", [won({ final_hp: 0 })], {}, false],
    ["a loss at 10 of 80 HP", "glass_cannon", [run({ final_hp: 10 })], {}, false],
    ["a win at 0 of 80 HP", "perfectionist", [won({ final_hp: 0 })], {}, false],
    ["a win at 80 of 80 HP", "perfectionist", [won({ final_hp: 80 })], {}, true],
    ["a win at 0 of 0 HP", "perfectionist", [won({ final_hp: 0, final_max_hp: 0 })], {}, false],
    ["a win with 0 gold", "pauper", [won({ final_gold: 0 })], {}, true],
    ["a loss with 0 gold", "pauper", [run({ final_gold: 0 })], {}, false],
    ["a loss with 500 gold", "midas", [run({ final_gold: 500 })], {}, true],
    ["a win with 499 gold", "midas", [won({ final_gold: 499 })], {}, false],
    ["a won deck of 15", "minimalist", [], { deck_sizes: [{ size: 15, result: "win" }] }, true],
    ["a won deck of 16", "minimalist", [], { deck_sizes: [{ size: 16, result: "win" }] }, false],
    ["a won deck of 0", "minimalist", [], { deck_sizes: [{ size: 0, result: "win" }] }, false],
    ["a lost deck of 10", "minimalist", [], { deck_sizes: [{ size: 10, result: "loss" }] }, false],
    ["a won deck of 40", "hoarder", [], { deck_sizes: [{ size: 40, result: "win" }] }, true],
    ["an abandoned deck of 45", "hoarder", [], { deck_sizes: [{ size: 45, result: "abandon" }] }, false],
  ])("%s: %s %s", (_name, id, runs, stats, earned) => {
    expect(evaluateAchievements(summary(stats), runs).earned.has(id)).toBe(earned);
  });

  test("iron_will is never earned from the local runs", () => {
    const runs = Array.from({ length: 60 }, () => won({ run_time: 600, final_hp: 80, player_count: 2 }));
    const { earned, progress } = evaluateAchievements(summary({ total_runs: 2000, best_win_streak: 60 }), runs);
    expect(earned.has("iron_will")).toBe(false);
    expect(progress.has("iron_will")).toBe(false);
  });

  test("a missing summary or run list earns nothing", () => {
    for (const [s, r] of [[null, [won()]], [summary({ total_runs: 50 }), undefined]] as const) {
      const { earned, progress } = evaluateAchievements(s, r);
      expect([earned.size, progress.size]).toEqual([0, 0]);
    }
  });
});

describe("progress towards a count", () => {
  test.each<[string, Partial<StatsSummary>, RunSummary[], Record<string, [number, number, boolean]>]>([
    ["no runs at all", {}, [], { rookie: [0, 10, false], explorer: [0, 5, false], versatile: [0, 20, false], thousand: [0, 1000, false] }],
    ["exactly 10 runs", { total_runs: 10 }, [], { rookie: [10, 10, true], veteran: [10, 100, false] }],
    // above the target the value shows as the target
    ["1500 runs", { total_runs: 1500 }, [], { legend: [500, 500, true], thousand: [1000, 1000, true] }],
    ["streaks", { best_win_streak: 7 }, [], { win_streak_5: [5, 5, true], win_streak_10: [7, 10, false] }],
    ["four characters with 50 runs", { by_character: characters(50, 50, 50, 50) }, [], { explorer: [4, 5, false], versatile: [0, 20, false] }],
    ["five characters, the fewest with 7", { by_character: characters(50, 7, 90, 20, 31) }, [], { explorer: [5, 5, true], versatile: [7, 20, false] }],
    ["five characters, the fewest with 20", { by_character: characters(50, 20, 90, 20, 31) }, [], { versatile: [20, 20, true] }],
    [
      "a win at 10 above a loss at 12",
      { by_ascension: [{ ascension: 12, total: 3, wins: 0, winrate: 0 }, { ascension: 10, total: 2, wins: 1, winrate: 50 }] },
      [],
      { ascension_climber: [10, 10, true] },
    ],
    [
      "the highest win at 9",
      { by_ascension: [{ ascension: 15, total: 3, wins: 0, winrate: 0 }, { ascension: 9, total: 2, wins: 2, winrate: 100 }] },
      [],
      { ascension_climber: [9, 10, false] },
    ],
    [
      "one relic on two characters counts once",
      {
        relic_stats: [
          { relic_id: "RELIC.A", character: "CHARACTER.IRONCLAD", count: 1, runs_with: 1, wins_with: 0 },
          { relic_id: "RELIC.A", character: "CHARACTER.SILENT", count: 1, runs_with: 1, wins_with: 0 },
          { relic_id: "RELIC.B", character: "CHARACTER.SILENT", count: 1, runs_with: 1, wins_with: 0 },
        ],
      },
      [],
      { relic_connoisseur: [2, 50, false] },
    ],
    [
      "10 co-op wins beside co-op losses and solo wins",
      {},
      [...Array.from({ length: 10 }, () => won({ player_count: 2 })), run({ player_count: 3 }), won()],
      { duelist: [10, 10, true], dynamic_duo: [10, 50, false] },
    ],
  ])("%s", (_name, stats, runs, expected) => {
    const { earned, progress } = evaluateAchievements(summary(stats), runs);
    for (const [id, [current, target, isEarned]] of Object.entries(expected)) {
      expect([id, progress.get(id), earned.has(id)]).toEqual([id, { current, target }, isEarned]);
    }
  });
});
