// The updater's state as the frame shares it. The update flow is not built yet: the
// state stays idle and its actions do nothing.
import { useMemo } from "react";

export type UpdateStatus =
  | "idle"
  | "checking"
  | "upToDate"
  | "updateAvailable"
  | "checkFailed"
  | "downloading"
  | "installing"
  | "error";

export interface UpdaterState {
  status: UpdateStatus;
  availableVersion: string | null;
  releaseNotes: string | null;
  dismissed: boolean;
  isPortable: boolean;
  downloadProgress: number;
  contentLength: number;
  errorMessage: string | null;
  checkError: string | null;
  lastCheckedAt: Date | null;
  checkForUpdate(): Promise<void>;
  downloadAndInstall(): Promise<void>;
  openPortableDownload(): Promise<void>;
  dismiss(): Promise<void>;
  retry(): Promise<void>;
}

const idle = async () => {};

export function useUpdater(): UpdaterState {
  return useMemo(
    () => ({
      status: "idle",
      availableVersion: null,
      releaseNotes: null,
      dismissed: false,
      isPortable: false,
      downloadProgress: 0,
      contentLength: 0,
      errorMessage: null,
      checkError: null,
      lastCheckedAt: null,
      checkForUpdate: idle,
      downloadAndInstall: idle,
      openPortableDownload: idle,
      dismiss: idle,
      retry: idle,
    }),
    [],
  );
}
