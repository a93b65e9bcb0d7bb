// Performance marks of the history page's load, read by the real-window benchmark
// (tests/window/bench_history.py). A mark costs next to nothing; old ones are dropped.

const KEPT = 200;

export type HistoryMark = "request" | "answer" | "placeholder" | "first-rows" | "first-painted" | "rows" | "painted";

export function markHistory(name: HistoryMark): void {
  try {
    if (performance.getEntriesByType("mark").length > KEPT) performance.clearMarks();
    performance.mark(`varn:history-${name}`);
  } catch {
    // no performance timeline: nothing to measure
  }
}

/** Marks the frame after the current one has been painted. */
export function markNextFrame(name: "first-painted" | "painted"): void {
  if (typeof requestAnimationFrame !== "function") return;
  requestAnimationFrame(() => setTimeout(() => markHistory(name), 0));
}
