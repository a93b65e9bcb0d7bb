// The application's version, installation kind and portable flag: fixed for a run of
// the program, so each is asked of the native side once per holder.
import { invoke } from "./bridge";
import { appVersion } from "./plugins";
import type { AppEnvironment } from "./records";

export interface AppInfo {
  version(): Promise<string>;
  environment(): Promise<AppEnvironment>;
  portable(): Promise<boolean>;
}

/** The first call asks; later calls share its answer. A failed ask is made again next time. */
function once<T>(load: () => Promise<T>): () => Promise<T> {
  let pending: Promise<T> | null = null;
  return () => {
    if (!pending) {
      const attempt = load();
      pending = attempt;
      attempt.catch(() => {
        if (pending === attempt) pending = null;
      });
    }
    return pending;
  };
}

export function createAppInfo(): AppInfo {
  return {
    version: once(appVersion),
    environment: once(() => invoke("get_app_environment")),
    portable: once(() => invoke("is_portable")),
  };
}
