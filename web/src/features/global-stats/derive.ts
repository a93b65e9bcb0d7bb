// The community pages' filtering in the page: only game mode and players go to the server,
// every other filter is applied here to the rows received, and the charts' datasets are
// derived from what is left.
import type {
  CommunityDamageTakenRow,
  CommunityDeathRow,
  CommunityFilter,
  CommunityOverview,
  CommunityRpcOptions,
  CommunityWinrateRow,
  PlayerCountMode,
  RelicStatsRow,
} from "../community";
import type { RunFilterState } from "../history";
import type { RunResult } from "../../native";
import { compareVersionsDesc } from "../../stand-ins/characters";

type AscensionRange = NonNullable<RunFilterState["ascension"]>;

/** Game mode (the first selected) and players; empty for "All" and "All". */
export function toServerFilter(filter: Pick<RunFilterState, "game_mode" | "player_count">): CommunityFilter {
  const out: CommunityFilter = {};
  if (filter.game_mode.length > 0) out.game_mode = filter.game_mode[0]!;
  if (filter.player_count) out.player_count = filter.player_count;
  return out;
}

/** The server filter as the procedures take it. */
export function serverRpcOptions(filter: CommunityFilter): CommunityRpcOptions {
  const out: CommunityRpcOptions = {};
  if (filter.game_mode) out.game_mode = filter.game_mode;
  if (filter.player_count === "solo" || filter.player_count === "multi") out.player_count = filter.player_count;
  return out;
}

export const isEmptyFilter = (filter: CommunityFilter) => Object.keys(filter).length === 0;

/** The character page's procedure options: server fields, ascension range and version, each only when set. */
export function toRpcOptions(filter: Pick<RunFilterState, "game_mode" | "player_count" | "ascension" | "build_version">): CommunityRpcOptions {
  const out: CommunityRpcOptions = {};
  if (filter.game_mode.length > 0) out.game_mode = filter.game_mode[0]!;
  if (filter.player_count) out.player_count = filter.player_count as PlayerCountMode;
  if (filter.ascension) out.ascension = { min: filter.ascension.min ?? null, max: filter.ascension.max ?? null };
  if (filter.build_version) out.build_version = filter.build_version;
  return out;
}

// Row filters -------------------------------------------------------------------------------

export const byCharacters =
  (characters: readonly string[]) =>
  (row: { character: string }): boolean =>
    characters.length === 0 || characters.includes(row.character);

const bound = (value: string | number | null | undefined): number | null =>
  value === null || value === undefined || value === "" ? null : Number(value);

export const byAscension =
  (range: AscensionRange | null) =>
  (row: { ascension: number }): boolean => {
    if (!range) return true;
    const min = bound(range.min);
    const max = bound(range.max);
    return (min === null || row.ascension >= min) && (max === null || row.ascension <= max);
  };

export const byVersion =
  (version: string | null) =>
  (row: { build_id: string | null }): boolean =>
    !version || row.build_id === version;

/** Every test passes; each test reads only the fields it names. */
const all =
  (...tests: ((row: never) => boolean)[]) =>
  (row: object) =>
    tests.every((test) => test(row as never));

export interface Counted {
  wins: number;
  losses: number;
  abandons: number;
}

/** The row's counts of the selected results; no selection counts all three. */
export function counted(row: CommunityWinrateRow, results: readonly RunResult[]): Counted {
  const take = (result: RunResult) => results.length === 0 || results.includes(result);
  return {
    wins: take("win") ? Number(row.wins) || 0 : 0,
    losses: take("loss") ? Number(row.losses) || 0 : 0,
    abandons: take("abandon") ? Number(row.abandons) || 0 : 0,
  };
}

const rate = (part: number, whole: number) => (whole > 0 ? (part / whole) * 100 : 0);
const round2 = (value: number) => Math.round(value * 100) / 100;

export interface ClientFilter {
  characters?: readonly string[];
  results: readonly RunResult[];
  ascension: AscensionRange | null;
  build_version: string | null;
}

// Derived datasets ----------------------------------------------------------------------------

/**
 * Counted wins, losses and abandons of the rows the filter keeps. The global page keeps the
 * server's other fields; the character page weighs each row's ascension by its counted runs.
 */
export function filteredOverview(
  rows: readonly CommunityWinrateRow[],
  filter: ClientFilter,
  base: CommunityOverview | null,
): CommunityOverview {
  const keep = all(byCharacters(filter.characters ?? []), byAscension(filter.ascension), byVersion(filter.build_version));
  let wins = 0;
  let losses = 0;
  let abandons = 0;
  let ascension = 0;
  for (const row of rows) {
    if (!keep(row)) continue;
    const c = counted(row, filter.results);
    wins += c.wins;
    losses += c.losses;
    abandons += c.abandons;
    ascension += row.ascension * (c.wins + c.losses + c.abandons);
  }
  const total = wins + losses + abandons;
  return {
    avg_run_time_ms: base?.avg_run_time_ms ?? 0,
    avg_ascension: base ? base.avg_ascension : total > 0 ? ascension / total : 0,
    total_runs: total,
    total_wins: wins,
    total_losses: losses,
    total_abandons: abandons,
    global_winrate: total > 0 ? ((wins / total) * 100).toFixed(2) : "0",
  };
}

export function relicTotals(rows: readonly CommunityWinrateRow[] | null, keep: (row: CommunityWinrateRow) => boolean) {
  const totals = { wins: 0, losses: 0 };
  for (const row of rows ?? []) {
    if (!keep(row)) continue;
    totals.wins += Number(row.wins) || 0;
    totals.losses += Number(row.losses) || 0;
  }
  return totals;
}

export interface RelicDataRow extends RelicStatsRow {
  winrate_with: number;
}

function withRelicWinrate(row: RelicStatsRow): RelicDataRow {
  return { ...row, winrate_with: round2(rate(row.wins_with, row.runs_with)) };
}

const mostRuns = (a: RelicDataRow, b: RelicDataRow) => b.runs_with - a.runs_with;

/** All characters' relic rows summed per relic, most runs first. */
export function groupedRelicData(rows: readonly (RelicStatsRow & { character?: string })[], characters: readonly string[]): RelicDataRow[] {
  const groups = new Map<string, RelicStatsRow>();
  for (const row of rows) {
    if (row.character !== undefined && !byCharacters(characters)({ character: row.character })) continue;
    const group = groups.get(row.relic_id) ?? { relic_id: row.relic_id, runs_with: 0, wins_with: 0, losses_with: 0 };
    group.runs_with += Number(row.runs_with) || 0;
    group.wins_with += Number(row.wins_with) || 0;
    group.losses_with += Number(row.losses_with) || 0;
    groups.set(row.relic_id, group);
  }
  return [...groups.values()].map(withRelicWinrate).sort(mostRuns);
}

/** One character's relic rows as the server filtered them, most runs first. */
export function relicData(rows: readonly RelicStatsRow[]): RelicDataRow[] {
  return rows.map(withRelicWinrate).sort(mostRuns);
}

export interface VersionDataRow {
  character?: string;
  version: string;
  winrate: number;
  total: number;
  runs: number;
}

/** Win rate per version (per character and version when `perCharacter`); empty groups dropped. */
export function winrateByVersion(
  rows: readonly CommunityWinrateRow[],
  filter: ClientFilter,
  perCharacter: boolean,
): VersionDataRow[] {
  const keep = all(byCharacters(filter.characters ?? []), byAscension(filter.ascension));
  const groups = new Map<string, { character: string; version: string; wins: number; total: number }>();
  for (const row of rows) {
    if (!row.build_id || !keep(row)) continue;
    const key = perCharacter ? `${row.character}\u0000${row.build_id}` : row.build_id;
    const group = groups.get(key) ?? { character: row.character, version: row.build_id, wins: 0, total: 0 };
    const c = counted(row, filter.results);
    group.wins += c.wins;
    group.total += c.wins + c.losses + c.abandons;
    groups.set(key, group);
  }
  return [...groups.values()]
    .filter((group) => group.total > 0)
    .map((group) => ({
      ...(perCharacter ? { character: group.character } : {}),
      version: group.version,
      winrate: rate(group.wins, group.total),
      total: group.total,
      runs: group.total,
    }));
}

export interface AscensionDataRow {
  character: string;
  ascension: number;
  winrate: number;
  total: number;
}

function groupWins<T>(rows: readonly CommunityWinrateRow[], keyOf: (row: CommunityWinrateRow) => string, make: (row: CommunityWinrateRow, wins: number, total: number) => T): T[] {
  const groups = new Map<string, { first: CommunityWinrateRow; wins: number; total: number }>();
  for (const row of rows) {
    const key = keyOf(row);
    const group = groups.get(key) ?? { first: row, wins: 0, total: 0 };
    group.wins += Number(row.wins) || 0;
    group.total += Number(row.total_runs) || 0;
    groups.set(key, group);
  }
  return [...groups.values()].filter((g) => g.total > 0).map((g) => make(g.first, g.wins, g.total));
}

export function ascensionByCharacter(rows: readonly CommunityWinrateRow[], filter: ClientFilter): AscensionDataRow[] {
  const keep = all(byCharacters(filter.characters ?? []), byVersion(filter.build_version));
  return groupWins(
    rows.filter(keep),
    (row) => `${row.character}\u0000${row.ascension}`,
    (row, wins, total) => ({ character: row.character, ascension: row.ascension, winrate: rate(wins, total), total }),
  );
}

export function ascensionData(rows: readonly CommunityWinrateRow[], filter: ClientFilter) {
  const keep = all(byCharacters(filter.characters ?? []), byVersion(filter.build_version));
  return groupWins(rows.filter(keep), (row) => String(row.ascension), (row, wins, total) => ({
    ascension: row.ascension,
    winrate: rate(wins, total),
    total,
  })).sort((a, b) => a.ascension - b.ascension);
}

export interface CharacterDataRow {
  character: string;
  winrate: number;
  runs: number;
}

export function characterData(rows: readonly CommunityWinrateRow[], filter: ClientFilter): CharacterDataRow[] {
  const keep = all(byCharacters(filter.characters ?? []), byAscension(filter.ascension), byVersion(filter.build_version));
  const groups = new Map<string, { wins: number; runs: number }>();
  for (const row of rows) {
    if (!keep(row)) continue;
    const group = groups.get(row.character) ?? { wins: 0, runs: 0 };
    group.wins += Number(row.wins) || 0;
    group.runs += Number(row.total_runs) || 0;
    groups.set(row.character, group);
  }
  return [...groups.entries()]
    .map(([character, g]) => ({ character, winrate: rate(g.wins, g.runs), runs: g.runs }))
    .sort((a, b) => b.runs - a.runs);
}

export interface DeathDataRow {
  name: string;
  encounter_type: string | null;
  count: number;
  last_act: string | null;
}

export function deathData(rows: readonly CommunityDeathRow[], filter: ClientFilter): DeathDataRow[] {
  const keep = all(byCharacters(filter.characters ?? []), byAscension(filter.ascension), byVersion(filter.build_version));
  return rows
    .filter((row) => row.killed_by !== "UNKNOWN" && keep(row))
    .map((row) => ({ name: row.killed_by, encounter_type: row.killed_by_type, count: Number(row.death_count) || 0, last_act: row.last_act }));
}

export function deckSizeData<T extends { character: string; build_id: string | null }>(rows: readonly T[], filter: ClientFilter): T[] {
  return rows.filter(all(byCharacters(filter.characters ?? []), byVersion(filter.build_version)));
}

export interface DamageDataRow {
  name: string;
  encounter_type: string | null;
  total_damage: number;
  encounter_count: number;
  monster_ids: string[];
  avg_damage: number;
}

export function damageData(rows: readonly CommunityDamageTakenRow[], filter: ClientFilter): DamageDataRow[] {
  const keep = all(byCharacters(filter.characters ?? []), byAscension(filter.ascension), byVersion(filter.build_version));
  const groups = new Map<string, DamageDataRow>();
  for (const row of rows) {
    if (!keep(row)) continue;
    const group = groups.get(row.name) ?? {
      name: row.name,
      encounter_type: row.encounter_type,
      total_damage: 0,
      encounter_count: 0,
      monster_ids: row.monster_ids ?? [],
      avg_damage: 0,
    };
    group.total_damage += Number(row.total_damage) || 0;
    group.encounter_count += Number(row.encounter_count) || 0;
    groups.set(row.name, group);
  }
  return [...groups.values()]
    .map((group) => ({ ...group, avg_damage: group.encounter_count > 0 ? group.total_damage / group.encounter_count : 0 }))
    .sort((a, b) => b.avg_damage - a.avg_damage);
}

// Filter options ------------------------------------------------------------------------------

export function characterOptions(rows: readonly CommunityWinrateRow[]): string[] {
  return [...new Set(rows.map((row) => row.character))];
}

export function ascensionOptions(rows: readonly CommunityWinrateRow[]): number[] {
  return [...new Set(rows.map((row) => row.ascension))].sort((a, b) => a - b);
}

export function versionOptions(rows: readonly CommunityWinrateRow[]): string[] {
  return [...new Set(rows.map((row) => row.build_id).filter((v): v is string => !!v))].sort(compareVersionsDesc);
}
