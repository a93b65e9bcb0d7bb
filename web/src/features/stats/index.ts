// The personal statistics page and what other statistics pages share with it.
export { MyStatsPage, comparisonAvailable, STATS_TABS } from "./MyStatsPage";
export { formatRunTimeShort, readNumber } from "./format";
export { useDrillDown, byCharacter, killedBy, killedByNoneOf, killedByKey, type RunPredicate } from "./useDrillDown";
export { useMyStats, FILTER_DEBOUNCE_MS } from "./useMyStats";
export type { StatsTabProps, CharacterOption } from "./tabs/types";
export { default as WinrateByAscensionChart } from "./charts/WinrateByAscensionChart";
// The runs charts, for the pages that draw them with community rows as their data.
export {
  CausesOfDeathDonut,
  DONUT_TYPE_COLORS,
  type CausesOfDeathDonutProps,
  type CausesOfDeathLabels,
  type DeathCauseInput,
  type CommunityDeathInput,
} from "../../ui/charts/CausesOfDeathDonut";
export {
  DamageTakenBars,
  DAMAGE_TYPE_COLORS,
  DAMAGE_TYPE_ALIASES,
  type DamageTakenBarsProps,
  type DamageTakenLabels,
  type EncounterDamageInput,
} from "../../ui/charts/DamageTakenBars";
export {
  DeckSizeHistogram,
  DeathHpHistogram,
  RunDurationHistogram,
  type DeckSizeHistogramProps,
  type DeckSizeHistogramLabels,
  type DeathHpHistogramProps,
  type DeathHpHistogramLabels,
  type RunDurationHistogramProps,
  type RunDurationHistogramLabels,
} from "../../ui/charts/DistributionHistograms";
export type {
  BrushRange,
  DeckSizeInput,
  CommunityDeckSizeInput,
  DeathHpInput,
  CommunityDeathHpInput,
  RunDurationInput,
  CommunityRunDurationInput,
} from "../../ui/charts/histogramRows";
export {
  DeathsByActBars,
  HpByActLines,
  GoldByActBars,
  ACT_DEATH_TYPES,
  GOLD_SERIES,
  type DeathsByActBarsProps,
  type DeathsByActLabels,
  type HpByActLinesProps,
  type HpByActLabels,
  type GoldByActBarsProps,
  type GoldByActLabels,
  type ActDeathInput,
  type CommunityActDeathInput,
  type ActHpInput,
  type ActGoldInput,
} from "../../ui/charts/ActCharts";
