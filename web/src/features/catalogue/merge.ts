// Merge rules of the catalogue: overlays are shallow (a record replaces a record whole),
// card corrections are deep.
import type { CardRecord } from "./types";

type Plain = Record<string, unknown>;

// Keys that would reach the prototype chain when copied; build-supplied data never needs them.
const UNSAFE_KEYS = new Set(["__proto__", "constructor", "prototype"]);

function isPlainObject(value: unknown): value is Plain {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

/** The base with the patch merged in: nested objects merge, lists, scalars and null replace. */
export function deepMerge<T extends object>(base: T, patch: object): T {
  const result: Plain = { ...(base as Plain) };
  for (const [key, value] of Object.entries(patch)) {
    if (UNSAFE_KEYS.has(key)) continue;
    const current = result[key];
    result[key] = isPlainObject(current) && isPlainObject(value) ? deepMerge(current, value) : value;
  }
  return result as T;
}

/** The card table with every override deep-merged in; keys starting with "_" are comments. */
export function applyCardOverrides(
  cards: Record<string, CardRecord>,
  overrides: Record<string, unknown>,
): Record<string, CardRecord> {
  const result: Record<string, CardRecord> = { ...cards };
  for (const [id, override] of Object.entries(overrides)) {
    if (id.startsWith("_") || UNSAFE_KEYS.has(id) || !isPlainObject(override)) continue;
    result[id] = deepMerge(cards[id] ?? {}, override);
  }
  return result;
}

/** Table `over` laid over table `under`: a record of `over` replaces the one of `under` whole. */
export function overlay<T>(under: Record<string, T> | undefined, over: Record<string, T> | undefined): Record<string, T> {
  return { ...(under ?? {}), ...(over ?? {}) };
}
