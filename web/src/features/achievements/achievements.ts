// The achievements and their evaluation from the local runs. Everything but `iron_will`
// is decided here; that one needs the campfire history only the cloud keeps.
import type { RunSummary, StatsSummary } from "../../native";
import type { AchievementProgress, AchievementTier } from "../../ui";
import { SIDEBAR_CHARACTERS } from "../../stand-ins/characters";

export interface Achievement {
  id: string;
  tier: AchievementTier;
}

/** In page order within each tier. */
export const ACHIEVEMENTS: readonly Achievement[] = [
  { id: "rookie", tier: "common" },
  { id: "explorer", tier: "common" },
  { id: "veteran", tier: "uncommon" },
  { id: "dedicated", tier: "uncommon" },
  { id: "speed_demon", tier: "uncommon" },
  { id: "weekend_warrior", tier: "uncommon" },
  { id: "ascension_climber", tier: "rare" },
  { id: "win_streak_5", tier: "rare" },
  { id: "versatile", tier: "rare" },
  { id: "midas", tier: "rare" },
  { id: "duelist", tier: "rare" },
  { id: "hoarder", tier: "rare" },
  { id: "relic_connoisseur", tier: "rare" },
  { id: "streamer", tier: "rare" },
  { id: "legend", tier: "epic" },
  { id: "win_streak_10", tier: "epic" },
  { id: "marathon", tier: "epic" },
  { id: "perfectionist", tier: "epic" },
  { id: "glass_cannon", tier: "epic" },
  { id: "pauper", tier: "epic" },
  { id: "iron_will", tier: "epic" },
  { id: "minimalist", tier: "epic" },
  { id: "dynamic_duo", tier: "epic" },
  { id: "thousand", tier: "legendary" },
];

export interface AchievementResult {
  earned: Set<string>;
  progress: Map<string, AchievementProgress>;
}

const CHARACTER_COUNT = SIDEBAR_CHARACTERS.length;
const SPEED_DEMON_SECONDS = 30 * 60;
const MARATHON_SECONDS = 2 * 60 * 60;

/** The calendar date of a run where the player sits: the web view's time zone. */
function localDay(date: Date): string {
  return `${date.getFullYear()}-${date.getMonth() + 1}-${date.getDate()}`;
}

export function evaluateAchievements(summary: StatsSummary | null | undefined, runs: readonly RunSummary[] | null | undefined): AchievementResult {
  const earned = new Set<string>();
  const progress = new Map<string, AchievementProgress>();
  if (!summary || !runs) return { earned, progress };

  const counted = (id: string, value: number, target: number) => {
    progress.set(id, { current: Math.min(value, target), target });
    if (value >= target) earned.add(id);
  };
  const flag = (id: string, holds: boolean) => {
    if (holds) earned.add(id);
  };

  const runsPerDay = new Map<string, number>();
  let weekendRuns = 0;
  let fastestWin = Infinity;
  let longestRun = 0;
  let coopWins = 0;
  let richFinish = false;
  let fullHpWin = false;
  let lowHpWin = false;
  let brokeWin = false;
  for (const run of runs) {
    const date = new Date(run.timestamp * 1000);
    const day = localDay(date);
    runsPerDay.set(day, (runsPerDay.get(day) ?? 0) + 1);
    const weekday = date.getDay();
    if (weekday === 0 || weekday === 6) weekendRuns += 1;
    longestRun = Math.max(longestRun, run.run_time);
    if (run.final_gold >= 500) richFinish = true;
    if (!run.win) continue;
    fastestWin = Math.min(fastestWin, run.run_time);
    if (run.player_count > 1) coopWins += 1;
    if (run.final_max_hp > 0) {
      if (run.final_hp === run.final_max_hp) fullHpWin = true;
      if (run.final_hp > 0 && run.final_hp / run.final_max_hp <= 0.2) lowHpWin = true;
    }
    if (run.final_gold === 0) brokeWin = true;
  }

  const characters = summary.by_character.length;
  const highestWonAscension = summary.by_ascension.reduce((best, a) => (a.wins > 0 ? Math.max(best, a.ascension) : best), 0);
  const fewestCharacterRuns = characters >= CHARACTER_COUNT ? Math.min(...summary.by_character.map((c) => c.total)) : 0;
  const wonDeckSizes = summary.deck_sizes.filter((point) => point.result === "win").map((point) => point.size);
  const relics = new Set(summary.relic_stats.map((relic) => relic.relic_id)).size;

  counted("rookie", summary.total_runs, 10);
  counted("explorer", characters, CHARACTER_COUNT);
  counted("veteran", summary.total_runs, 100);
  counted("dedicated", runsPerDay.size, 30);
  flag("speed_demon", fastestWin <= SPEED_DEMON_SECONDS);
  counted("weekend_warrior", weekendRuns, 50);
  counted("ascension_climber", highestWonAscension, 10);
  counted("win_streak_5", summary.best_win_streak, 5);
  counted("versatile", fewestCharacterRuns, 20);
  flag("midas", richFinish);
  counted("duelist", coopWins, 10);
  flag("hoarder", wonDeckSizes.some((size) => size >= 40));
  counted("relic_connoisseur", relics, 50);
  flag("streamer", [...runsPerDay.values()].some((n) => n >= 5));
  counted("legend", summary.total_runs, 500);
  counted("win_streak_10", summary.best_win_streak, 10);
  flag("marathon", longestRun >= MARATHON_SECONDS);
  flag("perfectionist", fullHpWin);
  flag("glass_cannon", lowHpWin);
  flag("pauper", brokeWin);
  flag("minimalist", wonDeckSizes.some((size) => size > 0 && size <= 15));
  counted("dynamic_duo", coopWins, 50);
  counted("thousand", summary.total_runs, 1000);
  return { earned, progress };
}
