// The page's lazily loaded chart modules, declared once; each is its own chunk.
import { lazy } from "react";

export const WinrateByAscensionChart = lazy(() => import("./lazy/WinrateByAscensionChart"));
export const ResultsOverTimeChart = lazy(() => import("./lazy/ResultsOverTimeChart"));
