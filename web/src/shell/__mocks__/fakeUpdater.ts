// An updater state for component tests: every action a spy, fields as the test sets them.
import { vi } from "vitest";
import type { UpdaterState } from "../updater";

export function fakeUpdater(overrides: Partial<UpdaterState> = {}): UpdaterState {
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
    isPelto: false,
    lastCheckedAt: null,
    checkForUpdate: vi.fn(),
    downloadAndInstall: vi.fn(),
    openPortableDownload: vi.fn(),
    dismiss: vi.fn(),
    undismiss: vi.fn(),
    retry: vi.fn(),
    diagnoseUpdater: vi.fn(),
    ...overrides,
  };
}
