// The statistics charts of the presentation library. Pages import the charts they draw
// lazily from their own files, so that each lands in its own chunk.
export * from "./conventions";
export * from "./math";
export * from "./frames";
export * from "./WinrateByCharacterBars";
export * from "./WinrateByVersionLines";
export * from "./WinrateByAscensionLines";
export * from "./ResultsOverTimeAreas";
export * from "./donutLayout";
export * from "./CausesOfDeathDonut";
export * from "./DamageTakenBars";
export * from "./histogramRows";
export * from "./DistributionHistograms";
export * from "./ActCharts";
