// Run detail sections of the presentation library: they take the run's data, resolvers,
// render callbacks and labels, and compute and draw everything themselves.
export * from "./runData";
export * from "./SectionFrame";
export * from "./eventChoices";
export * from "./RunSummaryCard";
export * from "./RunStatsPanel";
export * from "./FloorTimeline";
export * from "./DeckList";
export * from "./RelicList";
export * from "./PotionsPanel";
export * from "./RunLists";
