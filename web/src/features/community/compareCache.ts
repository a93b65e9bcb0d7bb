// The comparison cache: the five most recently used filters' community data, each fresh for
// 30 minutes. Its key starts with "varn_", so the shell's storage backup keeps it too.
import type { CommunityData } from "./types";

export const COMPARE_CACHE_KEY = "varn_community_compare_v5";
export const COMPARE_CACHE_SIZE = 5;
export const COMPARE_CACHE_TTL_MS = 30 * 60 * 1000;

export interface CompareCacheEntry {
  key: string;
  ts: number;
  data: CommunityData;
}

export function readCompareCache(): CompareCacheEntry[] {
  try {
    const text = localStorage.getItem(COMPARE_CACHE_KEY);
    if (!text) return [];
    const list: unknown = JSON.parse(text);
    return Array.isArray(list) ? (list as CompareCacheEntry[]) : [];
  } catch {
    return [];
  }
}

function writeCompareCache(list: CompareCacheEntry[]): void {
  try {
    localStorage.setItem(COMPARE_CACHE_KEY, JSON.stringify(list.slice(0, COMPARE_CACHE_SIZE)));
  } catch {
    // A full storage only costs the cache; the data is still shown.
  }
}

/** The fresh entry's data, moved to the front with its time kept; a stale entry is dropped. */
export function lookupCompareCache(key: string, now = Date.now()): CommunityData | null {
  const list = readCompareCache();
  const index = list.findIndex((entry) => entry.key === key);
  if (index < 0) return null;
  const entry = list[index]!;
  list.splice(index, 1);
  if (now - entry.ts > COMPARE_CACHE_TTL_MS) {
    writeCompareCache(list);
    return null;
  }
  writeCompareCache([entry, ...list]);
  return entry.data;
}

export function storeCompareCache(key: string, data: CommunityData, now = Date.now()): void {
  const list = readCompareCache().filter((entry) => entry.key !== key);
  writeCompareCache([{ key, ts: now, data }, ...list]);
}
