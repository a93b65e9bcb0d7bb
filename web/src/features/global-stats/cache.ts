// What the community pages keep between visits: the global page's snapshot of the unfiltered
// community and the character page's two single-entry caches. Every key begins with "varn_",
// so the shell's storage backup keeps them too.
import type {
  CardPickRateRow,
  CardVictoryCorrelationRow,
  CommunityDamageTakenRow,
  CommunityDeathRow,
  CommunityDeckSizeRow,
  CommunityOverview,
  CommunityStatsMetadata,
  CommunityWinrateRow,
  RelicStatsRow,
} from "../community";

export const COMMUNITY_SNAPSHOT_KEY = "varn_community_stats";
export const CHAR_STATS_KEY = "varn_char_stats";
export const CHAR_RPC_KEY = "varn_char_rpc";
export const DECK_SIZE_BRUSH_KEY = "varn_deck_size_brush";
export const COMMUNITY_CACHE_TTL_MS = 30 * 60 * 1000;

export interface CommunitySnapshotData {
  overview: CommunityOverview | null;
  winrates: CommunityWinrateRow[];
  deaths: CommunityDeathRow[];
  deckSizes?: CommunityDeckSizeRow[];
  damageTaken?: CommunityDamageTakenRow[];
}

export interface CommunitySnapshot {
  ts: number;
  data: CommunitySnapshotData;
}

export interface CharStatsData {
  winrates: CommunityWinrateRow[];
  deaths: CommunityDeathRow[];
  deckSizes: CommunityDeckSizeRow[];
  damageTaken: CommunityDamageTakenRow[];
  metadata: CommunityStatsMetadata | null;
}

export interface CharRpcData {
  cardPicks: CardPickRateRow[];
  cardCorrelation: CardVictoryCorrelationRow[];
  relics: RelicStatsRow[];
}

function readJson(key: string): unknown {
  try {
    const text = localStorage.getItem(key);
    return text ? (JSON.parse(text) as unknown) : null;
  } catch {
    return null;
  }
}

function writeJson(key: string, value: unknown): void {
  try {
    localStorage.setItem(key, JSON.stringify(value));
  } catch {
    // A full storage only costs the quick start of the next visit.
  }
}

const fresh = (ts: unknown, now: number) => typeof ts === "number" && now - ts <= COMMUNITY_CACHE_TTL_MS;

/** The data of a snapshot at most 30 minutes old; a stale one stays stored until overwritten. */
export function readCommunitySnapshot(now = Date.now()): CommunitySnapshotData | null {
  const stored = readJson(COMMUNITY_SNAPSHOT_KEY) as Partial<CommunitySnapshot> | null;
  if (!stored || typeof stored !== "object" || !fresh(stored.ts, now) || !stored.data) return null;
  return stored.data;
}

export function writeCommunitySnapshot(data: CommunitySnapshotData, now = Date.now()): void {
  writeJson(COMMUNITY_SNAPSHOT_KEY, { ts: now, data } satisfies CommunitySnapshot);
}

/** The entry's data when it was stored under `entryKey` at most 30 minutes ago. */
export function readKeyedCache<T>(storageKey: string, entryKey: string, now = Date.now()): T | null {
  const stored = readJson(storageKey) as { key?: unknown; ts?: unknown; data?: T } | null;
  if (!stored || typeof stored !== "object" || stored.key !== entryKey || !fresh(stored.ts, now)) return null;
  return stored.data ?? null;
}

/** Replaces the one entry the storage key holds, whatever its key was. */
export function writeKeyedCache<T>(storageKey: string, entryKey: string, data: T, now = Date.now()): void {
  writeJson(storageKey, { key: entryKey, ts: now, data });
}

export interface BrushRange {
  startIndex: number;
  endIndex: number;
}

export function readBrush(): BrushRange | null {
  const stored = readJson(DECK_SIZE_BRUSH_KEY) as Partial<BrushRange> | null;
  return stored && typeof stored.startIndex === "number" && typeof stored.endIndex === "number"
    ? { startIndex: stored.startIndex, endIndex: stored.endIndex }
    : null;
}

export function writeBrush(range: BrushRange): void {
  writeJson(DECK_SIZE_BRUSH_KEY, { startIndex: range.startIndex, endIndex: range.endIndex });
}
