// The run detail page and the adapters of its sections.
export { RunDetailPage, runIdOf } from "./RunDetailPage";
export {
  CampfireSection,
  CardPicksSection,
  CombatsSection,
  DeckSection,
  EventsSection,
  PotionsSection,
  RelicChoicesSection,
  RelicsSection,
  RunStatsSection,
  RunSummarySection,
  RunTimeline,
  formatGameMode,
} from "./sections";
export { RunDetailLookupsProvider } from "./lookups";
export { buildChartData } from "./chartData";
