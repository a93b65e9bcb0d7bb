// The update flow's pill and banner; nothing to show while the updater stays idle.
import type { UpdaterState } from "./updater";

export function UpdatePill(_props: { updater: UpdaterState }) {
  return null;
}

export function UpdateBanner() {
  return null;
}
