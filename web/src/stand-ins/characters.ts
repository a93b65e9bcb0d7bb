// Character and version helpers shared by the sidebar, the navigation bar and the views.

export const SIDEBAR_CHARACTERS = [
  "CHARACTER.IRONCLAD",
  "CHARACTER.SILENT",
  "CHARACTER.DEFECT",
  "CHARACTER.REGENT",
  "CHARACTER.NECROBINDER",
] as const;

/** Key of the character's short name among the game names. */
export function toShortCharacterKey(id: string): string {
  return id.replace("CHARACTER.", "CHARACTER_SHORT.");
}

export function characterSlug(id: string): string {
  return id.replace("CHARACTER.", "").toLowerCase();
}

export function characterIdFromSlug(slug: string): string {
  return `CHARACTER.${slug.toUpperCase()}`;
}

export function characterIconPath(id: string): string {
  return `/characters/character_icon_${characterSlug(id)}.png`;
}

function versionParts(version: string): number[] {
  return version.replace(/^v/, "").split(".").map((part) => Number.parseInt(part, 10));
}

/**
 * Sort comparison putting the highest version first; missing parts count as 0. A part
 * that is no number compares as NaN, which a sort treats as equal.
 */
export function compareVersionsDesc(a: string, b: string): number {
  const pa = versionParts(a);
  const pb = versionParts(b);
  for (let i = 0; i < Math.max(pa.length, pb.length); i++) {
    const diff = (pb[i] ?? 0) - (pa[i] ?? 0);
    if (diff !== 0) return diff;
  }
  return 0;
}
