// The personal statistics page and what other statistics pages share with it.
export { MyStatsPage, comparisonAvailable, STATS_TABS } from "./MyStatsPage";
export { formatRunTimeShort, readNumber } from "./format";
export { useDrillDown, byCharacter, killedBy, killedByNoneOf, killedByKey, type RunPredicate } from "./useDrillDown";
export { useMyStats, FILTER_DEBOUNCE_MS } from "./useMyStats";
export type { StatsTabProps, CharacterOption } from "./tabs/types";
export { default as WinrateByAscensionChart } from "./charts/WinrateByAscensionChart";
export { CardsTab } from "./tabs/CardsTab";
export { RelicsTab } from "./tabs/RelicsTab";
export {
  CardPickRatesGrid,
  CARD_TYPE_TEXT_COLORS,
  MIN_CARD_OFFERS,
  type CardPickRatesGridProps,
  type CardPickRatesLabels,
  type CardPickRow,
  type CommunityCardPickRow,
  type CardTooltipRenderer,
} from "../../ui/charts/CardPickRatesGrid";
export {
  CardCorrelationGrid,
  MIN_CARD_PRESENCE,
  type CardCorrelationGridProps,
  type CardCorrelationLabels,
  type CardCorrelationRow,
  type CommunityCardCorrelationRow,
} from "../../ui/charts/CardCorrelationGrid";
export {
  RelicWinrateGrid,
  MIN_RELIC_RUNS,
  SHOP_ONLY_RARITIES,
  type RelicWinrateGridProps,
  type RelicWinrateLabels,
  type RelicRunsRow,
  type CommunityRelicRow,
  type RelicTooltipRenderer,
} from "../../ui/charts/RelicWinrateGrid";
export { RelicTierList, TIER_RARITY_CHIPS, TIER_RARITY_COLORS, type RelicTierListProps, type RelicTierListLabels } from "../../ui/charts/RelicTierList";
export { PotionStatsGrid, type PotionStatsGridProps, type PotionStatsLabels, type PotionRow } from "../../ui/charts/PotionStatsGrid";
export { SortHeaderCell, DeviationValue, useSortState, sortRows, compareField, fuzzySearch, useStoredFlag, type SortDir } from "../../ui/charts/grids";
export { renderCardTooltip, renderRelicTooltip, renderPotionTooltip } from "./lazy/tooltipRenderers";
export {
  useSignatureCards,
  useSignatureRelics,
  signatureCards,
  signatureRelics,
  SignatureCardsPanel,
  SignatureRelicsPanel,
  SignatureCardRow,
  SignatureRelicRow,
  SignatureCardsSkeleton,
  SignatureRelicsSkeleton,
  SignatureCardsBlock,
  SignatureRelicsBlock,
  type SignatureCardEntry,
  type SignatureRelicEntry,
  type SignatureSummary,
  type SignatureCardsPanelProps,
  type SignatureRelicsPanelProps,
} from "./signature";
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
