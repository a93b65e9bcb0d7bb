// Game versions as the run files write them ("v0.99.1").

export type Version = [number, number, number];

export const GAME_VERSIONS = Object.freeze({ stable: "v0.99.1", beta: "v0.103.0" });

/** [major, minor, patch] of "v0.99.1" or "0.99.1"; null for anything else (a capital V too). */
export function parseVersion(text: unknown): Version | null {
  if (typeof text !== "string" || text === "") return null;
  const match = /^v?(\d+)\.(\d+)\.(\d+)$/.exec(text);
  return match ? [Number(match[1]), Number(match[2]), Number(match[3])] : null;
}

export function compareVersion(a: Version, b: Version): -1 | 0 | 1 {
  for (let i = 0; i < 3; i++) {
    if (a[i]! !== b[i]!) return a[i]! < b[i]! ? -1 : 1;
  }
  return 0;
}
