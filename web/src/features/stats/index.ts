// The personal statistics page and what other statistics pages share with it.
export { MyStatsPage, comparisonAvailable, STATS_TABS } from "./MyStatsPage";
export { formatRunTimeShort, readNumber } from "./format";
export { useDrillDown, byCharacter, killedBy, killedByNoneOf, killedByKey, type RunPredicate } from "./useDrillDown";
export { useMyStats, FILTER_DEBOUNCE_MS } from "./useMyStats";
export type { StatsTabProps, CharacterOption } from "./tabs/types";
export { default as WinrateByAscensionChart } from "./charts/WinrateByAscensionChart";
