// An updater state for component tests: every action a spy, fields as the test sets them.
import { vi } from "vitest";
import { initialUpdaterData, type UpdaterState } from "../updater";

export function fakeUpdater(overrides: Partial<UpdaterState> = {}): UpdaterState {
  return {
    ...initialUpdaterData(false),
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
