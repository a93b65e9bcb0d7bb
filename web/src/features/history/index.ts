// Run history: the page, its table, the run filter every run page shares and the drill-down
// panel of the statistics pages.
export { HistoryPage } from "./HistoryPage";
export { RunList, type RunListProps } from "./RunList";
export { FilterBar, RunFilterWidgets, characterName } from "./FilterBar";
export { DrillDown, DrillDownRunList } from "./DrillDown";
export { ColumnPicker } from "./ColumnPicker";
export { EncounterTypeBadge } from "./EncounterTypeBadge";
export {
  DEFAULT_FILTER_STATE,
  hasActiveFilters,
  toStatsFilter,
  useFilters,
  type FilterPrefix,
  type PlayerCount,
  type RunFilterState,
  type RunFilters,
} from "./filters";
export {
  DEFAULT_HISTORY_COLUMNS,
  HISTORY_COLUMNS,
  RESULT_ORDER,
  sortRuns,
  type ColumnVisibility,
  type SortDir,
  type SortField,
} from "./columns";
export { formatDrillDownDate, formatHistoryDate, formatRelativeTime, historyActLabel } from "./format";
