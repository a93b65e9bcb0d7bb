// Update checks, download and install, and the places outside settings that offer them.
export { downloadPercent, updateVisibility, useUpdater, type UpdaterState } from "./updater";
export { UpdateBanner, UpdatePill } from "./UpdateBanner";
