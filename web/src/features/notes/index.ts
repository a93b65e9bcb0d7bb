// Public run notes: the run page's notes block and share button, the history's note markers.
export { RunNotesBlock, ShareButton, COPIED_MS } from "./RunNotesBlock";
export { shareLink, useNoteMarkers, useRunCloudRow, type RunCloudRow } from "./cloudNotes";
