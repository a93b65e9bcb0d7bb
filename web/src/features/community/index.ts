// Community data: the fetchers of the cloud's community views and procedures, and the
// comparison of My Statistics with the community.
export * from "./types";
export {
  aggregateOverview,
  applyCommunityFilter,
  fetchCardPickRates,
  fetchCardVictoryCorrelation,
  fetchCommunityDamageTaken,
  fetchCommunityDeathHp,
  fetchCommunityDeathStats,
  fetchCommunityDeckSizes,
  fetchCommunityGoldByAct,
  fetchCommunityHpByAct,
  fetchCommunityOverview,
  fetchCommunityRunDuration,
  fetchCommunityStreaks,
  fetchCommunityWinrates,
  fetchDailyStats,
  fetchPotionStats,
  fetchRelicStats,
  fetchStatsMetadata,
  rpcParams,
  RELIC_PAGE_SIZE,
  type ViewQuery,
} from "./api";
export {
  COMPARE_CACHE_KEY,
  COMPARE_CACHE_SIZE,
  COMPARE_CACHE_TTL_MS,
  lookupCompareCache,
  readCompareCache,
  storeCompareCache,
  type CompareCacheEntry,
} from "./compareCache";
export { comparisonKey, useCommunityComparison, type CommunityComparison, type ComparisonFilter, type StatsTab } from "./useCommunityComparison";
