// Entity ids in runs written by tools/gen_runs.py from a game data folder, grouped by kind.
// Used by the catalogue's resolution test.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const REPO_ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const ID = /"((CARD|RELIC|POTION|EVENT|ENCOUNTER|MONSTER|ACT)\.[A-Za-z0-9_]+)"/g;

export function generatedRunIds(dataFolder, { count = 60, seed = 5 } = {}) {
  const out = mkdtempSync(join(tmpdir(), "varn-run-ids-"));
  try {
    execFileSync(
      "python3",
      [join(REPO_ROOT, "tools", "gen_runs.py"), "--out", out, "--count", String(count), "--seed", String(seed),
        "--multiplayer-share", "0.2", "--gamedata", dataFolder],
      { stdio: "pipe" },
    );
    const ids = {};
    for (const file of readdirSync(out)) {
      for (const match of readFileSync(join(out, file), "utf8").matchAll(ID)) {
        (ids[match[2]] ??= new Set()).add(match[1]);
      }
    }
    return Object.fromEntries(Object.entries(ids).map(([kind, set]) => [kind, [...set].sort()]));
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
}

export function folderExists(path) {
  try {
    return readdirSync(path).length > 0;
  } catch {
    return false;
  }
}
