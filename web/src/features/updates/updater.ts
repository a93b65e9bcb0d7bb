// The update flow: one state per App, the start-up check, download with progress,
// installation and restart through the shell's updater plugin.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { createAppInfo, invoke, listen, type AppInfo, type FoundUpdate, type Unlisten } from "../../native";
import { errorText } from "../../common/errors";
import { IS_PELTO, UPDATE_ENDPOINT, UPDATE_TARGET, WEBSITE_URL } from "../../common/config";

export type UpdateStatus =
  | "idle"
  | "checking"
  | "upToDate"
  | "updateAvailable"
  | "checkFailed"
  | "downloading"
  | "installing"
  | "error";

export interface UpdaterDiagnostic {
  url: string;
  results: string[];
}

/** The state's fields; `UpdaterState` adds the operations. */
export interface UpdaterData {
  status: UpdateStatus;
  availableVersion: string | null;
  releaseNotes: string | null;
  downloadProgress: number;
  contentLength: number | null;
  errorMessage: string | null;
  checkError: string | null;
  dismissed: boolean;
  isPortable: boolean;
  isPelto: boolean;
  lastCheckedAt: Date | null;
}

export interface UpdaterState extends UpdaterData {
  checkForUpdate(): Promise<void>;
  downloadAndInstall(): Promise<void>;
  openPortableDownload(): Promise<void>;
  dismiss(): Promise<void>;
  undismiss(): Promise<void>;
  retry(): Promise<void>;
  diagnoseUpdater(): Promise<UpdaterDiagnostic>;
}

export const UPDATE_PROGRESS_EVENT = "varn://update-progress";

/** Percentage of the download, known only while downloading with an announced size. */
export function downloadPercent(state: Pick<UpdaterState, "status" | "downloadProgress" | "contentLength">): number | null {
  if (state.status !== "downloading" || !state.contentLength || state.contentLength <= 0) return null;
  return Math.round((state.downloadProgress / state.contentLength) * 100);
}

export interface UpdateVisibility {
  pill: boolean;
  banner: boolean;
  dot: boolean;
}

const BANNER_STATES: UpdateStatus[] = ["updateAvailable", "downloading", "installing", "error"];

/** Where an update shows: the pill stays after a dismissal, the banner and the dot do not. */
export function updateVisibility(state: Pick<UpdaterState, "status" | "dismissed" | "isPelto">): UpdateVisibility {
  return {
    pill: state.status === "updateAvailable",
    banner: !state.isPelto && !state.dismissed && BANNER_STATES.includes(state.status),
    dot: state.status === "updateAvailable" && !state.dismissed,
  };
}

function checkErrorText(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === "string") return error;
  return JSON.stringify(error);
}


export function initialUpdaterData(isPelto: boolean): UpdaterData {
  return {
    status: "idle",
    availableVersion: null,
    releaseNotes: null,
    downloadProgress: 0,
    contentLength: null,
    errorMessage: null,
    checkError: null,
    dismissed: false,
    isPortable: false,
    isPelto,
    lastCheckedAt: null,
  };
}

/** `appInfo`: the App's shared answers; without it the hook asks for itself. */
export function useUpdater(isPelto: boolean = IS_PELTO, appInfo?: AppInfo): UpdaterState {
  const [ownInfo] = useState(createAppInfo);
  const info = appInfo ?? ownInfo;
  const [data, setData] = useState<UpdaterData>(() => initialUpdaterData(isPelto));
  const patch = useCallback((fields: Partial<UpdaterData>) => setData((old) => ({ ...old, ...fields })), []);

  const update = useRef<FoundUpdate | null>(null);
  const dismissedVersion = useRef<string | null>(null);
  const versionRef = useRef<string | null>(null);
  // The start-up load; a check compares with the dismissed version only once it settled.
  const loaded = useRef<Promise<void>>(Promise.resolve());

  const checkForUpdate = useCallback(async () => {
    patch({ status: "checking", checkError: null });
    try {
      const found = await invoke("plugin:updater|check");
      await loaded.current;
      if (found) {
        update.current = found;
        versionRef.current = found.version;
        patch({
          lastCheckedAt: new Date(),
          availableVersion: found.version,
          releaseNotes: found.body ? found.body : null,
          ...(dismissedVersion.current === found.version ? { dismissed: true } : {}),
          status: "updateAvailable",
        });
      } else {
        patch({ lastCheckedAt: new Date(), status: "upToDate" });
      }
    } catch (error) {
      const message = checkErrorText(error);
      console.error("[varn] Update check failed:", message, error);
      patch({ checkError: message, lastCheckedAt: new Date(), status: "checkFailed" });
    }
  }, [patch]);

  const downloadAndInstall = useCallback(async () => {
    const found = update.current;
    if (!found) return;
    patch({ status: "downloading", downloadProgress: 0, errorMessage: null });
    console.log(`[varn] Starting update to v${found.version}`);
    let received = 0;
    let unlisten: Unlisten | null = null;
    try {
      unlisten = await listen(UPDATE_PROGRESS_EVENT, ({ payload }) => {
        if (payload.event === "Started") {
          const length = payload.data?.contentLength;
          patch({ contentLength: length ? length : null });
          console.log(`[varn] Download started — size: ${length ? `${length} bytes` : "unknown"}`);
        } else if (payload.event === "Progress") {
          received += payload.data.chunkLength;
          patch({ downloadProgress: received });
        } else if (payload.event === "Finished") {
          console.log(`[varn] Download finished — ${received} bytes received`);
        }
      });
      await invoke("plugin:updater|download_and_install", { rid: found.rid });
      patch({ status: "installing" });
      console.log("[varn] Installer launched, relaunching app...");
      await invoke("plugin:process|restart");
    } catch (error) {
      const message = errorText(error);
      console.error(`[varn] Update failed: ${message}\nVersion: ${found.version}\nFull error:`, error);
      patch({ errorMessage: message, status: "error" });
    } finally {
      unlisten?.();
    }
  }, [patch]);

  const openPortableDownload = useCallback(async () => {
    if (!versionRef.current) return;
    await invoke("plugin:opener|open_url", { url: WEBSITE_URL }).catch((error: unknown) =>
      console.error("[varn] Failed to open the web site:", error),
    );
  }, []);

  const dismiss = useCallback(async () => {
    patch({ dismissed: true });
    const version = versionRef.current;
    if (!version) return;
    dismissedVersion.current = version;
    try {
      await invoke("set_dismissed_version", { version });
    } catch (error) {
      console.error("[varn] Failed to persist dismissed version:", error);
    }
  }, [patch]);

  const undismiss = useCallback(async () => {
    patch({ dismissed: false });
    dismissedVersion.current = null;
    try {
      await invoke("clear_dismissed_version");
    } catch (error) {
      console.error("[varn] Failed to clear dismissed version:", error);
    }
  }, [patch]);

  const diagnoseUpdater = useCallback(async (): Promise<UpdaterDiagnostic> => {
    const running = await info.version();
    const url = `${UPDATE_ENDPOINT}/${UPDATE_TARGET}/${running}`;
    const results: string[] = [];
    try {
      const response = await fetch(url);
      let line = `Endpoint: ${response.status} ${response.statusText}`;
      if (response.ok) line += ` — body: ${(await response.text()).slice(0, 200)}`;
      results.push(line);
    } catch (error) {
      results.push(`Endpoint fetch error: ${errorText(error)}`);
    }
    try {
      const found = await invoke("plugin:updater|check");
      results.push(found ? `Plugin check(): update available → ${found.version}` : "Plugin check(): up to date (null)");
    } catch (error) {
      results.push(`Plugin check() error: ${checkErrorText(error)}`);
    }
    return { url, results };
  }, [info]);

  useEffect(() => {
    if (isPelto) return;
    loaded.current = Promise.all([invoke("get_dismissed_version"), info.version(), info.portable()])
      .then(([stored, running, portable]) => {
        patch({ isPortable: portable === true });
        if (stored && stored === running) {
          dismissedVersion.current = null;
          invoke("clear_dismissed_version").catch((error: unknown) =>
            console.error("[varn] Failed to clear dismissed version:", error),
          );
        } else {
          dismissedVersion.current = stored ?? null;
        }
      })
      .catch((error: unknown) => console.error("[varn] Failed to load dismissed version:", error));
    void checkForUpdate();
  }, [isPelto, checkForUpdate, patch, info]);

  return useMemo(
    () => ({
      ...data,
      checkForUpdate,
      downloadAndInstall,
      openPortableDownload,
      dismiss,
      undismiss,
      retry: downloadAndInstall,
      diagnoseUpdater,
    }),
    [data, checkForUpdate, downloadAndInstall, openPortableDownload, dismiss, undismiss, diagnoseUpdater],
  );
}
