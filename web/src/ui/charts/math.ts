// Pure helpers of the statistics charts, exported for their own tests.
import { compareVersion, parseVersion } from "../../common/versions";

const DAY_MS = 86_400_000;

/**
 * The ISO 8601 week of a day "YYYY-MM-DD" as "GGGG-Www" (weeks begin on Monday; the week's
 * year is the year of its Thursday). Null for a text that is no date.
 */
export function isoWeekKey(day: string): string | null {
  const match = /^(-?\d{4,6})-(\d{2})-(\d{2})$/.exec(day);
  if (!match) return null;
  const date = new Date(0);
  date.setUTCFullYear(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  date.setUTCHours(0, 0, 0, 0);
  if (Number.isNaN(date.getTime())) return null;
  const weekday = (date.getUTCDay() + 6) % 7; // Monday 0
  const thursday = new Date(date.getTime() + (3 - weekday) * DAY_MS);
  const year = thursday.getUTCFullYear();
  const jan1 = new Date(0);
  jan1.setUTCFullYear(year, 0, 1);
  jan1.setUTCHours(0, 0, 0, 0);
  const week = Math.floor((thursday.getTime() - jan1.getTime()) / DAY_MS / 7) + 1;
  const yearText = year < 0 ? `-${String(-year).padStart(4, "0")}` : String(year).padStart(4, "0");
  return `${yearText}-W${String(week).padStart(2, "0")}`;
}

/** Month key "YYYY-MM" of a day. */
export function monthKey(day: string): string {
  return day.slice(0, 7);
}

/** Ascending version order: numbers where both texts parse, else locale text order. */
export function compareVersionText(a: string, b: string): number {
  const pa = parseVersion(a);
  const pb = parseVersion(b);
  if (pa && pb) return compareVersion(pa, pb);
  return a.localeCompare(b);
}

export function sortVersions(versions: Iterable<string>): string[] {
  return [...new Set(versions)].sort(compareVersionText);
}

/** Totals of a community row: `total_runs`, else `total`, else 0. */
export function communityTotal(row: { total_runs?: number | null; total?: number | null }): number {
  return row.total_runs ?? row.total ?? 0;
}

/** Win rate per key over community rows; keys without runs have none. */
export function communityRates<R extends { wins: number; total_runs?: number | null; total?: number | null }>(
  rows: readonly R[],
  key: (row: R) => string | number,
): Map<string | number, number> {
  const sums = new Map<string | number, { wins: number; total: number }>();
  for (const row of rows) {
    const k = key(row);
    const sum = sums.get(k) ?? { wins: 0, total: 0 };
    sum.wins += row.wins || 0;
    sum.total += communityTotal(row);
    sums.set(k, sum);
  }
  const rates = new Map<string | number, number>();
  for (const [k, sum] of sums) if (sum.total > 0) rates.set(k, (sum.wins / sum.total) * 100);
  return rates;
}

export interface SparkPoint {
  ascension: number;
  winrate: number;
}

export const SPARK_HEIGHT = 44;
export const SPARK_PAD = Object.freeze({ left: 10, right: 10, top: 6, bottom: 14 });

/** Horizontal position of an ascension slot, 0 to `maxLevel`. */
export function sparkX(level: number, maxLevel: number, width: number): number {
  if (maxLevel === 0) return width / 2;
  return SPARK_PAD.left + (level / maxLevel) * (width - SPARK_PAD.left - SPARK_PAD.right);
}

export function sparkY(winrate: number): number {
  const v = Math.min(100, Math.max(0, winrate));
  return SPARK_PAD.top + ((100 - v) / 100) * 24;
}

/** "M x y L x y …" through the points in order, one decimal; empty under two points. */
export function sparklinePath(points: readonly SparkPoint[], maxLevel: number, width: number): string {
  if (points.length < 2) return "";
  return points
    .map((p, i) => `${i === 0 ? "M" : "L"}${sparkX(p.ascension, maxLevel, width).toFixed(1)} ${sparkY(p.winrate).toFixed(1)}`)
    .join(" ");
}
