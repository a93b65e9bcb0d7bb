// The page's lazily loaded chart modules, declared once; each is its own chunk.
import { lazy } from "react";

export const WinrateByAscensionChart = lazy(() => import("./lazy/WinrateByAscensionChart"));
export const ResultsOverTimeChart = lazy(() => import("./lazy/ResultsOverTimeChart"));
export const CausesOfDeathChart = lazy(() => import("./lazy/CausesOfDeathChart"));
export const DamageTakenChart = lazy(() => import("./lazy/DamageTakenChart"));
export const DeathsByActChart = lazy(() => import("./lazy/DeathsByActChart"));
export const DeathHpDistributionChart = lazy(() => import("./lazy/DeathHpDistributionChart"));
export const HpByActChart = lazy(() => import("./lazy/HpByActChart"));
export const GoldByActChart = lazy(() => import("./lazy/GoldByActChart"));
export const RunDurationChart = lazy(() => import("./lazy/RunDurationChart"));
export const DeckSizeDistributionChart = lazy(() => import("./lazy/DeckSizeDistributionChart"));
export const CardPickRatesTable = lazy(() => import("./lazy/CardPickRatesTable"));
export const CardCorrelationTable = lazy(() => import("./lazy/CardCorrelationTable"));
export const RelicWinrateTable = lazy(() => import("./lazy/RelicWinrateTable"));
export const PotionStatsTable = lazy(() => import("./lazy/PotionStatsTable"));
