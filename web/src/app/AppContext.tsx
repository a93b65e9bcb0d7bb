import { createContext, useCallback, useContext, useState } from "react";
import type { AppConfig } from "../native";
import type { UpdaterState } from "../features/updates";

export interface AppContextValue {
  config: AppConfig;
  setConfig: (config: AppConfig | null) => void;
  updater: UpdaterState;
  runsVersion: number;
}

export const AppContext = createContext<AppContextValue | null>(null);

export function useAppContext(): AppContextValue | null {
  return useContext(AppContext);
}

export function useRunsVersion(): { runsVersion: number; incrementRunsVersion: () => void } {
  const [runsVersion, setRunsVersion] = useState(0);
  const incrementRunsVersion = useCallback(() => setRunsVersion((v) => v + 1), []);
  return { runsVersion, incrementRunsVersion };
}
