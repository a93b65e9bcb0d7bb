// What the statistics tables share: sort state and header cells, community columns, the
// deviation cell, fuzzy search on names and the remembered on/off flags.
import { useCallback, useMemo, useState, type ReactNode } from "react";
import Fuse from "fuse.js";
import { Info } from "lucide-react";
import { ScrollArea } from "../ScrollArea";

export type SortDir = 1 | -1;

const TEXT_FIELDS = new Set(["name", "type", "rarity"]);

function numeric(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
}

/** Compares two rows by one field: texts by locale, the deviation by magnitude, the rest as numbers (missing as 0). */
export function compareField(a: Record<string, unknown>, b: Record<string, unknown>, key: string): number {
  if (TEXT_FIELDS.has(key)) return String(a[key] ?? "").localeCompare(String(b[key] ?? ""));
  if (key === "deviation") return Math.abs(numeric(a[key])) - Math.abs(numeric(b[key]));
  return numeric(a[key]) - numeric(b[key]);
}

/** A stable sort of `items` by the field of the row each one stands for. */
export function sortRows<T>(items: readonly T[], key: string, dir: SortDir, row: (item: T) => object = (item) => item as object): T[] {
  return [...items].sort(
    (a, b) => compareField(row(a) as Record<string, unknown>, row(b) as Record<string, unknown>, key) * dir,
  );
}

/** Sort key and direction: the sorted column's header reverses, another column sorts descending. */
export function useSortState<K extends string>(initialKey: K) {
  const [sort, setSort] = useState<{ key: K; dir: SortDir }>({ key: initialKey, dir: -1 });
  const onSort = useCallback(
    (key: K) => setSort((current) => (current.key === key ? { key, dir: (current.dir === 1 ? -1 : 1) as SortDir } : { key, dir: -1 })),
    [],
  );
  return { sortKey: sort.key, sortDir: sort.dir, onSort };
}

/** The items whose name fuzzily matches a non-empty search text; all of them otherwise. */
export function fuzzySearch<T>(items: readonly T[], query: string, name: (item: T) => string): readonly T[] {
  const text = query.trim();
  if (!text) return items;
  const fuse = new Fuse(
    items.map((item, index) => ({ index, name: name(item) })),
    { keys: ["name"], threshold: 0.4 },
  );
  return fuse
    .search(text)
    .map((result) => result.item.index)
    .sort((a, b) => a - b)
    .map((index) => items[index]!);
}

function readFlag(key: string): boolean {
  try {
    return localStorage.getItem(key) === "1";
  } catch {
    return false;
  }
}

/** An on/off choice kept in local storage as "1" or "0"; read once, written on every change. */
export function useStoredFlag(key: string): [boolean, (on: boolean) => void] {
  const [on, setOn] = useState(() => readFlag(key));
  const set = useCallback(
    (value: boolean) => {
      setOn(value);
      try {
        localStorage.setItem(key, value ? "1" : "0");
      } catch {
        // an unsaved choice still holds for this view
      }
    },
    [key],
  );
  return [on, set];
}

/** An information icon whose text shows in a popover below it; a click on it does not sort. */
export function InfoPopover({ text, align = "right" }: { text: string; align?: "right" | "center" }) {
  const place = align === "center" ? "left-1/2 -translate-x-1/2" : "right-0";
  return (
    <span className="group/info relative ml-1 inline-flex align-middle normal-case" onClick={(event) => event.stopPropagation()}>
      <Info size={12} className="text-gray-500" aria-label={text} />
      <span
        role="tooltip"
        className={`pointer-events-none invisible absolute top-full z-30 mt-1 w-48 rounded border border-gray-700 bg-gray-900 p-2 text-left text-xs font-normal tracking-normal text-gray-300 shadow-lg group-hover/info:visible ${place}`}
      >
        {text}
      </span>
    </span>
  );
}

export const COMMUNITY_CELL = "bg-blue-500/[0.06]";

interface SortHeaderCellProps<K extends string> {
  label: ReactNode;
  field: K;
  sortKey: K;
  sortDir: SortDir;
  onSort: (field: K) => void;
  info?: string;
  className?: string;
  infoAlign?: "right" | "center";
}

export function SortHeaderCell<K extends string>({ label, field, sortKey, sortDir, onSort, info, className = "", infoAlign }: SortHeaderCellProps<K>) {
  const active = field === sortKey;
  return (
    <th
      scope="col"
      data-sort-field={field}
      aria-sort={active ? (sortDir === 1 ? "ascending" : "descending") : undefined}
      onClick={() => onSort(field)}
      className={`cursor-pointer px-2 py-2 text-xs font-medium tracking-wide whitespace-nowrap text-gray-400 uppercase select-none hover:text-gray-200 ${className}`}
    >
      {label}
      {active && <span className="ml-1">{sortDir === 1 ? "▲" : "▼"}</span>}
      {info && <InfoPopover text={info} align={infoAlign} />}
    </th>
  );
}

/** The headers of the two community columns: the community's figure, then the player's deviation from it. */
export function CommunityHeaderCells<K extends string>({
  label,
  field,
  deviationLabel,
  deviationField,
  deviationInfo,
  header,
}: {
  label: ReactNode;
  field: K;
  deviationLabel: ReactNode;
  deviationField: K;
  deviationInfo?: string;
  header: Pick<SortHeaderCellProps<K>, "sortKey" | "sortDir" | "onSort" | "infoAlign">;
}) {
  return (
    <>
      <SortHeaderCell label={label} field={field} className={`text-right ${COMMUNITY_CELL}`} {...header} />
      <SortHeaderCell label={deviationLabel} field={deviationField} info={deviationInfo} className={`text-right ${COMMUNITY_CELL}`} {...header} />
    </>
  );
}

/** A row's two community cells: the community's figure and the deviation, both held while the community loads. */
export function CommunityCells({ value, deviation, loading }: { value: ReactNode; deviation: number | null | undefined; loading: boolean }) {
  return (
    <>
      <td className={`px-2 text-right ${COMMUNITY_CELL}`}>
        <CommunityValue loading={loading}>{value}</CommunityValue>
      </td>
      <td className={`px-2 text-right ${COMMUNITY_CELL}`}>
        {loading ? <CommunityValue loading>{null}</CommunityValue> : <DeviationValue value={deviation} />}
      </td>
    </>
  );
}

/** The player's figure minus the community's, in points; "—" without one. */
export function DeviationValue({ value }: { value: number | null | undefined }) {
  if (value === null || value === undefined) return <span className="text-gray-600">—</span>;
  const color = value > 1 ? "text-emerald-400" : value < -1 ? "text-red-400" : "text-yellow-400";
  const arrow = value > 1 ? "↑" : value < -1 ? "↓" : "";
  return (
    <span data-deviation className={`font-medium ${color}`}>
      {arrow}
      {value > 0 ? "+" : ""}
      {value.toFixed(1)}%
    </span>
  );
}

/** A community figure, its pulsing placeholder while loading, or "—" without one. */
export function CommunityValue({ loading, children }: { loading: boolean; children: ReactNode }) {
  if (loading) return <span data-skeleton className="inline-block h-3 w-10 animate-pulse rounded bg-gray-700/60" />;
  if (children === null || children === undefined) return <span className="text-gray-600">—</span>;
  return <span className="text-blue-400">{children}</span>;
}

/** A difference coloured by the tables' one-point band: emerald above 1, red below −1, yellow between. */
export function bandColor(value: number): string {
  return value > 1 ? "text-emerald-400" : value < -1 ? "text-red-400" : "text-yellow-400";
}

/** A signed difference in brackets, for a sub-row against its base row. */
export function SubRowDifference({ value }: { value: number }) {
  return (
    <span className={`ml-1 ${bandColor(value)}`}>
      ({value > 0 ? "+" : ""}
      {value.toFixed(1)})
    </span>
  );
}

export function percentText(value: number): string {
  return `${value.toFixed(1)}%`;
}

/** The table's scroll box with a sticky header: 400 pixels, or the rest of a fixed-height frame. */
export function GridScroll({ fill, maxOnly, children }: { fill?: boolean; maxOnly?: boolean; children: ReactNode }) {
  const size = fill ? "min-h-0 flex-1" : maxOnly ? "max-h-[400px]" : "h-[400px]";
  return <GridScrollBox className={size}>{children}</GridScrollBox>;
}

function GridScrollBox({ className, children }: { className: string; children: ReactNode }) {
  return (
    <ScrollArea data-grid-scroll className={`overflow-x-hidden overflow-y-auto ${className}`}>
      <table className="w-full text-sm [&_td]:whitespace-nowrap [&_thead_th]:sticky [&_thead_th]:top-0 [&_thead_th]:z-10 [&_thead_th]:bg-gray-800">
        {children}
      </table>
    </ScrollArea>
  );
}

/** One row spanning every column, for an empty table. */
export function EmptyRow({ columns, text }: { columns: number; text: ReactNode }) {
  return (
    <tr>
      <td colSpan={columns} className="py-6 text-center text-sm text-gray-500">
        {text}
      </td>
    </tr>
  );
}

/** Sums the counts of rows that share a key. */
export function sumBy<T, C extends string>(rows: readonly T[] | null | undefined, key: (row: T) => string, counts: (row: T) => Record<C, number>) {
  const out = new Map<string, Record<C, number>>();
  for (const row of rows ?? []) {
    const k = key(row);
    const add = counts(row);
    const have = out.get(k);
    if (!have) out.set(k, { ...add });
    else for (const c of Object.keys(add) as C[]) have[c] += numeric(add[c]);
  }
  return out;
}

export const rate = (part: number, whole: number) => (whole > 0 ? (part / whole) * 100 : 0);

/** Memoizes a search over items by name. */
export function useFuzzySearch<T>(items: readonly T[], query: string, name: (item: T) => string): readonly T[] {
  return useMemo(() => fuzzySearch(items, query, name), [items, query, name]);
}

/** The name column takes the room the figures leave; a long name ends in an ellipsis, also inside a tooltip wrapper. */
export const NAME_CELL = "w-full max-w-0 overflow-hidden [&>*]:block [&>*]:min-w-0";
