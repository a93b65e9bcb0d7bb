// The history table's columns, their stored visibility and the table's sort.
import type { RunResult, RunSummary } from "../../native";

export type SortField = "timestamp" | "result" | "character" | "ascension" | "acts_reached";
export type SortDir = "asc" | "desc";

export type HistoryColumnKey =
  | "date"
  | "result"
  | "mode"
  | "game_mode"
  | "character"
  | "ascension"
  | "last_act"
  | "hp"
  | "gold"
  | "killed_by"
  | "version";

export interface HistoryColumn {
  key: HistoryColumnKey;
  locked: boolean;
  sortField: SortField | null;
}

export const HISTORY_COLUMNS: readonly HistoryColumn[] = Object.freeze([
  { key: "date", locked: true, sortField: "timestamp" },
  { key: "result", locked: true, sortField: "result" },
  { key: "mode", locked: false, sortField: null },
  { key: "game_mode", locked: false, sortField: null },
  { key: "character", locked: true, sortField: "character" },
  { key: "ascension", locked: false, sortField: "ascension" },
  { key: "last_act", locked: false, sortField: "acts_reached" },
  { key: "hp", locked: false, sortField: null },
  { key: "gold", locked: false, sortField: null },
  { key: "killed_by", locked: false, sortField: null },
  { key: "version", locked: false, sortField: null },
]);

/** Column key, or a sub-option of the character column, to shown or hidden. */
export type ColumnVisibility = Partial<Record<HistoryColumnKey | "character_name" | "character_icon", boolean>>;

export const COLUMNS_STORAGE_KEY = "varn:history-columns";

export const DEFAULT_HISTORY_COLUMNS: Readonly<ColumnVisibility> = Object.freeze({
  date: true,
  result: true,
  mode: true,
  game_mode: true,
  character: true,
  ascension: true,
  last_act: true,
  hp: true,
  gold: true,
  killed_by: true,
  version: true,
  character_name: true,
  character_icon: false,
});

/** A stored object is taken as it is (no defaults merged in); anything else is unreadable. */
export function normalizeColumnVisibility(value: ColumnVisibility): ColumnVisibility {
  if (value === null || typeof value !== "object" || Array.isArray(value)) throw new Error("not an object");
  return value;
}

/** A missing unlocked column was stored before it existed: hidden until ticked. */
export function isColumnShown(visible: ColumnVisibility, column: HistoryColumn): boolean {
  return column.locked || visible[column.key] === true;
}

export function characterNameShown(visible: ColumnVisibility): boolean {
  return visible.character_name !== false;
}

export function characterIconShown(visible: ColumnVisibility): boolean {
  return visible.character_icon === true;
}

export const RESULT_ORDER: Readonly<Record<RunResult, number>> = Object.freeze({ win: 0, loss: 1, abandon: 2 });

// The default collation, as `localeCompare` without arguments, built once.
let collator: Intl.Collator | null = null;

function compareBy(field: SortField): (a: RunSummary, b: RunSummary) => number {
  switch (field) {
    case "result":
      return (a, b) => (RESULT_ORDER[a.result] ?? 3) - (RESULT_ORDER[b.result] ?? 3);
    case "character":
      collator ??= new Intl.Collator();
      return (a, b) => collator!.compare(a.character, b.character);
    default:
      return (a, b) => a[field] - b[field];
  }
}

/**
 * A sorted copy. The sort is stable, and the direction only flips the comparison, so runs
 * that compare equal keep the order received (newest first) both ways.
 */
export function sortRuns(runs: readonly RunSummary[], field: SortField, dir: SortDir): RunSummary[] {
  const compare = compareBy(field);
  const sign = dir === "asc" ? 1 : -1;
  return [...runs].sort((a, b) => sign * compare(a, b));
}

/** A newly chosen column starts newest first for the date and ascending for every other. */
export function nextSort(current: { key: SortField; dir: SortDir }, field: SortField): { key: SortField; dir: SortDir } {
  if (current.key === field) return { key: field, dir: current.dir === "asc" ? "desc" : "asc" };
  return { key: field, dir: field === "timestamp" ? "desc" : "asc" };
}
