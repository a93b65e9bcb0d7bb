// The page's lazily loaded chart modules, declared once; each is its own chunk.
import { lazy } from "react";

export const WinrateByAscensionChart = lazy(() => import("./lazy/WinrateByAscensionChart"));
export const ResultsOverTimeChart = lazy(() => import("./lazy/ResultsOverTimeChart"));
export const CardPickRatesTable = lazy(() => import("./lazy/CardPickRatesTable"));
export const CardCorrelationTable = lazy(() => import("./lazy/CardCorrelationTable"));
export const RelicWinrateTable = lazy(() => import("./lazy/RelicWinrateTable"));
export const PotionStatsTable = lazy(() => import("./lazy/PotionStatsTable"));
