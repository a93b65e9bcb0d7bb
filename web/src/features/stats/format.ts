// Key-figure texts of the statistics pages.

/** Seconds as "<h>h <m>m" from an hour on, else "<m>m" (the statistics' "ms" fields hold seconds). */
export function formatRunTimeShort(seconds: number): string {
  const minutes = Math.floor(Math.max(0, seconds || 0) / 60);
  const hours = Math.floor(minutes / 60);
  return hours > 0 ? `${hours}h ${minutes % 60}m` : `${minutes}m`;
}

/** A community rate that may arrive as text; null when it is no number. */
export function readNumber(value: unknown): number | null {
  if (value === null || value === undefined || value === "") return null;
  const n = typeof value === "number" ? value : Number(value);
  return Number.isFinite(n) ? n : null;
}
