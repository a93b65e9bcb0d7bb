// The run filter every run page keeps: one state per page prefix in local storage, and its
// conversion into the native run filter.
import { useCallback, useMemo } from "react";
import { useLocalStorageState } from "../../common/useLocalStorageState";
import type { RunResult, StatsFilter } from "../../native";

export type PlayerCount = "solo" | "multi";

export interface AscensionRange {
  min?: string | null;
  max?: string | null;
}

export interface RunFilterState {
  characters: string[];
  results: RunResult[];
  game_mode: string[];
  player_count: PlayerCount | null;
  ascension: AscensionRange | null;
  acts: string | null;
  mode: PlayerCount | null;
  build_version: string | null;
}

/** The pages that keep a filter; each prefix is one independent state. */
export type FilterPrefix = "history" | "stats" | "global-stats" | "char-stats";

export const DEFAULT_FILTER_STATE: Readonly<RunFilterState> = Object.freeze({
  characters: [],
  results: [],
  game_mode: ["standard"],
  player_count: null,
  ascension: null,
  acts: null,
  mode: null,
  build_version: null,
});

export function filterStorageKey(prefix: string, field: keyof RunFilterState): string {
  return `varn:${prefix}-${field}`;
}

/** An older single game mode becomes a one-element list; nothing set means all modes. */
export function normalizeGameMode(value: unknown): string[] {
  if (Array.isArray(value)) return value as string[];
  if (value === null || value === false || value === "" || value === undefined) return [];
  return [value as string];
}

export function normalizeAscension(value: unknown): AscensionRange | null {
  if (value === null || typeof value !== "object" || Array.isArray(value)) return null;
  return "min" in value || "max" in value ? (value as AscensionRange) : null;
}

// Lists and texts of any other shape would break the chips or be refused by the native
// filter on every load, so they read as the default.
function normalizeList<T>(value: T[]): T[] {
  return Array.isArray(value) ? value : [];
}

function normalizeText<T extends string>(value: T | null): T | null {
  return typeof value === "string" ? value : null;
}

export function hasActiveFilters(filter: RunFilterState): boolean {
  const mode = filter.game_mode;
  const defaultMode = mode.length === 0 || (mode.length === 1 && mode[0] === "standard");
  return (
    filter.characters.length > 0 ||
    filter.results.length > 0 ||
    !defaultMode ||
    filter.player_count !== null ||
    filter.ascension !== null ||
    filter.acts !== null ||
    filter.mode !== null ||
    filter.build_version !== null
  );
}

/**
 * The native filter for a page. The history page takes its player count from `mode` and
 * alone filters by the last act; a state with no condition gives null.
 */
export function toStatsFilter(filter: RunFilterState, page: "history" | "stats"): StatsFilter | null {
  const out: StatsFilter = {};
  if (filter.characters.length > 0) out.characters = filter.characters;
  if (filter.results.length > 0) out.results = filter.results;
  if (filter.ascension !== null && filter.ascension.min != null) out.ascension_min = Number(filter.ascension.min);
  if (filter.ascension !== null && filter.ascension.max != null) out.ascension_max = Number(filter.ascension.max);
  if (page === "history" && filter.acts !== null) out.last_act = filter.acts;
  if (filter.game_mode.length > 0) out.game_mode = filter.game_mode;
  const players = page === "history" ? filter.mode : filter.player_count;
  if (players !== null) out.player_count = players;
  if (filter.build_version !== null) out.build_versions = [filter.build_version];
  return Object.keys(out).length > 0 ? out : null;
}

export interface RunFilters {
  filter: RunFilterState;
  setCharacters: (characters: string[]) => void;
  setResults: (results: RunResult[]) => void;
  setGameMode: (modes: string[]) => void;
  setPlayerCount: (value: PlayerCount | null) => void;
  setAscension: (min?: string | null, max?: string | null) => void;
  setActs: (act: string | null) => void;
  setMode: (value: PlayerCount | null) => void;
  setBuildVersion: (version: string | null) => void;
  resetFilters: () => void;
  hasActiveFilters: boolean;
}

/** The page's persistent run filter under "varn:<prefix>-<field>". */
export function useFilters(prefix: FilterPrefix): RunFilters {
  const key = (field: keyof RunFilterState) => filterStorageKey(prefix, field);
  const d = DEFAULT_FILTER_STATE;
  const [characters, setCharacters] = useLocalStorageState(key("characters"), d.characters, normalizeList);
  const [results, setResults] = useLocalStorageState(key("results"), d.results, normalizeList);
  const [game_mode, setGameMode] = useLocalStorageState<string[]>(key("game_mode"), d.game_mode, normalizeGameMode);
  const [player_count, setPlayerCount] = useLocalStorageState(key("player_count"), d.player_count, normalizeText);
  const [ascension, setAscensionRange] = useLocalStorageState(key("ascension"), d.ascension, normalizeAscension);
  const [acts, setActs] = useLocalStorageState(key("acts"), d.acts, normalizeText);
  const [mode, setMode] = useLocalStorageState(key("mode"), d.mode, normalizeText);
  const [build_version, setBuildVersion] = useLocalStorageState(key("build_version"), d.build_version, normalizeText);

  const filter = useMemo<RunFilterState>(
    () => ({ characters, results, game_mode, player_count, ascension, acts, mode, build_version }),
    [characters, results, game_mode, player_count, ascension, acts, mode, build_version],
  );

  const setAscension = useCallback(
    (min?: string | null, max?: string | null) =>
      setAscensionRange(min == null && max == null ? null : { min: min ?? null, max: max ?? null }),
    [setAscensionRange],
  );

  const resetFilters = useCallback(() => {
    setCharacters([]);
    setResults([]);
    setGameMode(["standard"]);
    setPlayerCount(null);
    setAscensionRange(null);
    setActs(null);
    setMode(null);
    setBuildVersion(null);
  }, [setCharacters, setResults, setGameMode, setPlayerCount, setAscensionRange, setActs, setMode, setBuildVersion]);

  return {
    filter,
    setCharacters,
    setResults,
    setGameMode,
    setPlayerCount,
    setAscension,
    setActs,
    setMode,
    setBuildVersion,
    resetFilters,
    hasActiveFilters: hasActiveFilters(filter),
  };
}
