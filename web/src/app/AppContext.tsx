import { createContext, useCallback, useContext, useState } from "react";
import { createAppInfo, type AppConfig, type AppInfo } from "../native";
import type { UpdaterState } from "../features/updates";

export interface AppContextValue {
  config: AppConfig;
  setConfig: (config: AppConfig | null) => void;
  updater: UpdaterState;
  runsVersion: number;
  /** Version, installation kind and portable flag, asked once per App. */
  appInfo?: AppInfo;
}

export const AppContext = createContext<AppContextValue | null>(null);

export function useAppContext(): AppContextValue | null {
  return useContext(AppContext);
}

/** The App's shared answers; a component shown without them asks once for itself. */
export function useAppInfo(): AppInfo {
  const [own] = useState(createAppInfo);
  return useContext(AppContext)?.appInfo ?? own;
}

export function useRunsVersion(): { runsVersion: number; incrementRunsVersion: () => void } {
  const [runsVersion, setRunsVersion] = useState(0);
  const incrementRunsVersion = useCallback(() => setRunsVersion((v) => v + 1), []);
  return { runsVersion, incrementRunsVersion };
}
