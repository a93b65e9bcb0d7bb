// The history table: filter bar with counter, column picker, sortable headers and one row
// per run. Every run is in the table at once; the rows stay cheap instead.
import { useCallback, useLayoutEffect, useMemo, useState, type MouseEvent } from "react";
import { useNavigate } from "react-router";
import { useTranslation } from "../../i18n/react";
import { useLocalStorageState } from "../../common/useLocalStorageState";
import { gameNamesStore } from "../catalogue";
import { ScrollArea, SortableHeader, killedByDisplayName } from "../../ui";
import type { FilterOptions, RunSummary } from "../../native";
import {
  COLUMNS_STORAGE_KEY,
  DEFAULT_HISTORY_COLUMNS,
  HISTORY_COLUMNS,
  characterIconShown,
  characterNameShown,
  isColumnShown,
  nextSort,
  normalizeColumnVisibility,
  sortRuns,
  type ColumnVisibility,
  type HistoryColumnKey,
  type SortDir,
  type SortField,
} from "./columns";
import { ColumnPicker } from "./ColumnPicker";
import { ENCOUNTER_LABEL_KEYS } from "./EncounterTypeBadge";
import { FilterBar, RunFilterWidgets, characterName } from "./FilterBar";
import type { RunFilters } from "./filters";
import { formatHistoryDate, historyActLabel, relativeAge } from "./format";
import { RunRow, noteKey, type RowView } from "./RunRow";
import { markHistory, markNextFrame } from "./marks";
import "./history.css";

const FIRST_ROWS = 60;
// Batches double up to this size: few relayouts of the growing table, no long task.
const MAX_BATCH = 800;

/** Runs `then` once the next frame has begun; without frames (tests) at once. */
function afterNextFrame(then: () => void): number {
  if (typeof requestAnimationFrame !== "function") {
    then();
    return 0;
  }
  return requestAnimationFrame(then);
}

const NO_OPTIONS: FilterOptions = { characters: [], ascensions: [], acts: [], build_versions: [] };

/** A lookup that remembers its answers for the lifetime of one view. */
function remembered(compute: (id: string) => string): (id: string) => string {
  const cache = new Map<string, string>();
  return (id) => {
    let value = cache.get(id);
    if (value === undefined) {
      value = compute(id);
      cache.set(id, value);
    }
    return value;
  };
}

export interface RunListProps extends RunFilters {
  runs: readonly RunSummary[];
  total: number;
  filterOptions: FilterOptions | null;
  /** Notes of runs that carry public notes, by "<timestamp>-<seed>-<character>". */
  runsWithNotes: ReadonlyMap<string, string>;
}

export function RunList({ runs, total, filterOptions, runsWithNotes, ...filters }: RunListProps) {
  const { t, i18n } = useTranslation();
  const navigate = useNavigate();
  const gameNames = gameNamesStore((state) => state.names);
  const [visible, setVisible] = useLocalStorageState<ColumnVisibility>(
    COLUMNS_STORAGE_KEY,
    DEFAULT_HISTORY_COLUMNS,
    normalizeColumnVisibility,
  );
  const [sort, setSort] = useState<{ key: SortField; dir: SortDir }>({ key: "timestamp", dir: "desc" });
  const onSort = useCallback((field: SortField) => setSort((current) => nextSort(current, field)), []);

  const sorted = useMemo(() => sortRuns(runs, sort.key, sort.dir), [runs, sort]);
  const language = i18n.language;

  const view = useMemo<RowView>(() => {
    const shown = Object.fromEntries(HISTORY_COLUMNS.map((c) => [c.key, isColumnShown(visible, c)])) as Record<
      HistoryColumnKey,
      boolean
    >;
    return {
      shown,
      showName: characterNameShown(visible),
      showIcon: characterIconShown(visible),
      t,
      age: (() => {
        const now = Date.now();
        const texts = new Map<string, string>();
        return (timestamp: number) => {
          const [key, n] = relativeAge(timestamp, now);
          let text = texts.get(`${key}|${n}`);
          if (text === undefined) {
            text = t(key, { n });
            texts.set(`${key}|${n}`, text);
          }
          return text;
        };
      })(),
      results: { win: t("run_list.victory"), loss: t("run_list.defeat"), abandon: t("run_list.abandon") },
      gameModes: { standard: t("filter.standard"), daily: t("filter.daily"), custom: t("filter.custom") },
      solo: t("run_list.solo"),
      firstClear: t("run_list.first_ascension_clear"),
      encounters: Object.fromEntries(ENCOUNTER_LABEL_KEYS.map((key) => [key, t(`encounter.${key}`)])),
      characterName: remembered((id) => characterName(id, gameNames)),
      actLabel: remembered((act) => historyActLabel(act, t, gameNames)),
      killerName: remembered((id) =>
        Object.hasOwn(gameNames, id) ? gameNames[id]! : (killedByDisplayName(id) ?? ""),
      ),
    };
  }, [visible, t, gameNames]);

  // The first screenful of rows goes in with the table; the rest follow in growing batches,
  // each in a task of its own, so the page paints at once and input is served in between.
  const [mounted, setMounted] = useState(FIRST_ROWS);
  const complete = mounted >= sorted.length;
  useLayoutEffect(() => {
    markHistory("first-rows");
    markNextFrame("first-painted");
  }, []);
  useLayoutEffect(() => {
    if (complete) {
      markHistory("rows");
      markNextFrame("painted");
      return;
    }
    // The next batch waits for the frame that shows this one.
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = afterNextFrame(() => {
      timer = setTimeout(() => setMounted((count) => count + Math.min(count, MAX_BATCH)), 0);
    });
    return () => {
      if (typeof cancelAnimationFrame === "function") cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [complete, mounted]);

  const options = filterOptions ?? NO_OPTIONS;
  const emptySpan = HISTORY_COLUMNS.filter((c) => visible[c.key] === true).length;

  // Formatting thousands of dates up front would slow the first paint; a date cell gets its
  // title (the full date in the interface language) when the pointer first reaches it.
  const titleDate = useCallback(
    (event: MouseEvent<HTMLTableSectionElement>) => {
      const cell = (event.target as Element).closest<HTMLElement>("td[data-date-cell]");
      const id = cell?.parentElement?.getAttribute("data-ts");
      if (!cell || !id || cell.dataset.titleLanguage === language) return;
      cell.title = formatHistoryDate(Number(id), language);
      cell.dataset.titleLanguage = language;
    },
    [language],
  );

  // One listener for the whole body instead of one per row.
  const openRun = useCallback(
    (event: MouseEvent<HTMLTableSectionElement>) => {
      const row = (event.target as Element).closest("tr[data-ts]");
      if (row) void navigate(`/run/${row.getAttribute("data-ts")}`);
    },
    [navigate],
  );

  const header = (field: SortField, key: HistoryColumnKey, className = "") => (
    <SortableHeader
      label={t(`run_list.col_${key}`)}
      field={field}
      sortKey={sort.key}
      sortDir={sort.dir}
      onSort={onSort}
      className={`px-3 py-2 ${className}`}
    />
  );
  const plain = (key: HistoryColumnKey) => (
    <th scope="col" className="px-3 py-2">
      {t(`run_list.col_${key}`)}
    </th>
  );
  const { shown } = view;

  return (
    <div data-testid="run-list" className="flex h-full min-h-0 flex-col">
      <div className="sticky top-0 z-20 bg-gray-900 pb-2">
        <FilterBar
          matchCount={runs.length}
          totalCount={total}
          hasActiveFilters={filters.hasActiveFilters}
          onReset={filters.resetFilters}
        >
          <RunFilterWidgets
            filters={filters}
            characters={options.characters ?? []}
            ascensions={options.ascensions ?? []}
            versions={options.build_versions ?? []}
            playerField="mode"
          />
        </FilterBar>
        <div className="pointer-events-none absolute inset-x-0 top-full h-2 bg-gradient-to-b from-gray-900 to-transparent" />
      </div>
      <div className="flex justify-end pb-1">
        <ColumnPicker visible={visible} setVisible={setVisible} t={t} />
      </div>
      <ScrollArea className="min-h-0 flex-1 overflow-auto rounded-lg border border-gray-700/60">
        <table className="run-history-table w-full border-collapse text-left text-sm">
          <thead className="text-[11px] font-semibold tracking-wide text-gray-400 uppercase">
            <tr>
              {header("timestamp", "date", "w-px text-center whitespace-nowrap")}
              {header("result", "result")}
              {shown.mode && plain("mode")}
              {shown.game_mode && plain("game_mode")}
              {header("character", "character")}
              {shown.ascension && header("ascension", "ascension", "text-center")}
              {shown.last_act && header("acts_reached", "last_act")}
              {shown.hp && plain("hp")}
              {shown.gold && plain("gold")}
              {shown.killed_by && plain("killed_by")}
              {shown.version && plain("version")}
            </tr>
          </thead>
          <tbody onClick={openRun} onMouseOver={titleDate}>
            {sorted.length === 0 ? (
              <tr>
                <td colSpan={Math.max(1, emptySpan)} className="px-3 py-8 text-center text-sm text-gray-500">
                  {t("tables.no_match")}
                </td>
              </tr>
            ) : (
              (complete ? sorted : sorted.slice(0, mounted)).map((run) => (
                <RunRow key={run.timestamp} run={run} view={view} note={runsWithNotes.get(noteKey(run))} />
              ))
            )}
          </tbody>
        </table>
      </ScrollArea>
    </div>
  );
}
