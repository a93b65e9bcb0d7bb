// The update flow: one state per App, the start-up check, download with progress,
// installation and restart through the shell's updater plugin.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { invoke, listen, type Unlisten } from "./bridge";
import { IS_PELTO, UPDATE_ENDPOINT, UPDATE_TARGET, WEBSITE_URL } from "./config";
import { appVersion } from "./native";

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

export interface UpdaterState {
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
  checkForUpdate(): Promise<void>;
  downloadAndInstall(): Promise<void>;
  openPortableDownload(): Promise<void>;
  dismiss(): Promise<void>;
  undismiss(): Promise<void>;
  retry(): Promise<void>;
  diagnoseUpdater(): Promise<UpdaterDiagnostic>;
}

/** What the plugin's check answers when an update exists. */
interface FoundUpdate {
  rid: number;
  version: string;
  body?: string | null;
  date?: string | null;
  currentVersion?: string;
}

type ProgressEvent =
  | { event: "Started"; data?: { contentLength?: number | null } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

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

function failureText(error: unknown): string {
  if (error instanceof Error) return error.message;
  return String(error);
}

export function useUpdater(isPelto: boolean = IS_PELTO): UpdaterState {
  const [status, setStatus] = useState<UpdateStatus>("idle");
  const [availableVersion, setAvailableVersion] = useState<string | null>(null);
  const [releaseNotes, setReleaseNotes] = useState<string | null>(null);
  const [downloadProgress, setDownloadProgress] = useState(0);
  const [contentLength, setContentLength] = useState<number | null>(null);
  const [errorMessage, setErrorMessage] = useState<string | null>(null);
  const [checkError, setCheckError] = useState<string | null>(null);
  const [dismissed, setDismissed] = useState(false);
  const [isPortable, setIsPortable] = useState(false);
  const [lastCheckedAt, setLastCheckedAt] = useState<Date | null>(null);

  const update = useRef<FoundUpdate | null>(null);
  const dismissedVersion = useRef<string | null>(null);
  const versionRef = useRef<string | null>(null);
  // The start-up load; a check compares with the dismissed version only once it settled.
  const loaded = useRef<Promise<void>>(Promise.resolve());

  const checkForUpdate = useCallback(async () => {
    setStatus("checking");
    setCheckError(null);
    try {
      const found = await invoke<FoundUpdate | null>("plugin:updater|check");
      await loaded.current;
      setLastCheckedAt(new Date());
      if (found) {
        update.current = found;
        versionRef.current = found.version;
        setAvailableVersion(found.version);
        setReleaseNotes(found.body ? found.body : null);
        if (dismissedVersion.current === found.version) setDismissed(true);
        setStatus("updateAvailable");
      } else {
        setStatus("upToDate");
      }
    } catch (error) {
      const message = checkErrorText(error);
      console.error("[varn] Update check failed:", message, error);
      setCheckError(message);
      setLastCheckedAt(new Date());
      setStatus("checkFailed");
    }
  }, []);

  const downloadAndInstall = useCallback(async () => {
    const found = update.current;
    if (!found) return;
    setStatus("downloading");
    setDownloadProgress(0);
    setErrorMessage(null);
    console.log(`[varn] Starting update to v${found.version}`);
    let received = 0;
    let unlisten: Unlisten | null = null;
    try {
      unlisten = await listen<ProgressEvent>(UPDATE_PROGRESS_EVENT, ({ payload }) => {
        if (payload.event === "Started") {
          const length = payload.data?.contentLength;
          setContentLength(length ? length : null);
          console.log(`[varn] Download started — size: ${length ? `${length} bytes` : "unknown"}`);
        } else if (payload.event === "Progress") {
          received += payload.data.chunkLength;
          setDownloadProgress(received);
        } else if (payload.event === "Finished") {
          console.log(`[varn] Download finished — ${received} bytes received`);
        }
      });
      await invoke("plugin:updater|download_and_install", { rid: found.rid });
      setStatus("installing");
      console.log("[varn] Installer launched, relaunching app...");
      await invoke("plugin:process|restart");
    } catch (error) {
      const message = failureText(error);
      console.error(`[varn] Update failed: ${message}\nVersion: ${found.version}\nFull error:`, error);
      setErrorMessage(message);
      setStatus("error");
    } finally {
      unlisten?.();
    }
  }, []);

  const openPortableDownload = useCallback(async () => {
    if (!versionRef.current) return;
    await invoke("plugin:opener|open_url", { url: WEBSITE_URL }).catch((error: unknown) =>
      console.error("[varn] Failed to open the web site:", error),
    );
  }, []);

  const dismiss = useCallback(async () => {
    setDismissed(true);
    const version = versionRef.current;
    if (!version) return;
    dismissedVersion.current = version;
    try {
      await invoke("set_dismissed_version", { version });
    } catch (error) {
      console.error("[varn] Failed to persist dismissed version:", error);
    }
  }, []);

  const undismiss = useCallback(async () => {
    setDismissed(false);
    dismissedVersion.current = null;
    try {
      await invoke("clear_dismissed_version");
    } catch (error) {
      console.error("[varn] Failed to clear dismissed version:", error);
    }
  }, []);

  const diagnoseUpdater = useCallback(async (): Promise<UpdaterDiagnostic> => {
    const running = await appVersion();
    const url = `${UPDATE_ENDPOINT}/${UPDATE_TARGET}/${running}`;
    const results: string[] = [];
    try {
      const response = await fetch(url);
      let line = `Endpoint: ${response.status} ${response.statusText}`;
      if (response.ok) line += ` — body: ${(await response.text()).slice(0, 200)}`;
      results.push(line);
    } catch (error) {
      results.push(`Endpoint fetch error: ${failureText(error)}`);
    }
    try {
      const found = await invoke<FoundUpdate | null>("plugin:updater|check");
      results.push(found ? `Plugin check(): update available → ${found.version}` : "Plugin check(): up to date (null)");
    } catch (error) {
      results.push(`Plugin check() error: ${checkErrorText(error)}`);
    }
    return { url, results };
  }, []);

  useEffect(() => {
    if (isPelto) return;
    loaded.current = Promise.all([invoke<string | null>("get_dismissed_version"), appVersion(), invoke<boolean>("is_portable")])
      .then(([stored, running, portable]) => {
        setIsPortable(portable === true);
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
  }, [isPelto, checkForUpdate]);

  return useMemo(
    () => ({
      status,
      availableVersion,
      releaseNotes,
      downloadProgress,
      contentLength,
      errorMessage,
      checkError,
      dismissed,
      isPortable,
      isPelto,
      lastCheckedAt,
      checkForUpdate,
      downloadAndInstall,
      openPortableDownload,
      dismiss,
      undismiss,
      retry: downloadAndInstall,
      diagnoseUpdater,
    }),
    [
      status,
      availableVersion,
      releaseNotes,
      downloadProgress,
      contentLength,
      errorMessage,
      checkError,
      dismissed,
      isPortable,
      isPelto,
      lastCheckedAt,
      checkForUpdate,
      downloadAndInstall,
      openPortableDownload,
      dismiss,
      undismiss,
      diagnoseUpdater,
    ],
  );
}
