// Run details as the native side answers them, for a set of runs written by tools/gen_runs.py
// from a game data folder: varn-probe turns each run file into its RunDetail. Used by the run
// detail page's walk over generated runs.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const REPO_ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");

/** The probe named by VARN_PROBE (test.sh sets it once the native side is built), or null. */
export function probePath(env = process.env) {
  return env.VARN_PROBE ? resolve(REPO_ROOT, "web", env.VARN_PROBE) : null;
}

export function probeExists(path) {
  return path !== null && existsSync(path);
}

/** The local player: the one Steam id every multiplayer run shares (solo runs number theirs 1). */
function localSteamId(files) {
  let shared = null;
  for (const file of files) {
    const players = JSON.parse(readFileSync(file, "utf8")).players ?? [];
    if (players.length < 2) continue;
    const ids = new Set(players.map((p) => String(p.id)));
    shared = shared === null ? ids : new Set([...shared].filter((id) => ids.has(id)));
  }
  return shared && shared.size > 0 ? [...shared][0] : "1";
}

export function generatedDetails(dataFolder, probe, args) {
  const out = mkdtempSync(join(tmpdir(), "varn-run-details-"));
  try {
    execFileSync("python3", [join(REPO_ROOT, "tools", "gen_runs.py"), "--gamedata", dataFolder, "--out", out, ...args], {
      stdio: "pipe",
    });
    const files = readdirSync(out)
      .filter((name) => name.endsWith(".run"))
      .sort()
      .map((name) => join(out, name));
    const steamId = localSteamId(files);
    return files.map((file) => {
      const id = /(\d+)\.run$/.exec(file)[1];
      const text = execFileSync(probe, ["detail", file, id, steamId], { encoding: "utf8", maxBuffer: 64 * 1024 * 1024 });
      return { file: `${id}.run`, detail: JSON.parse(text) };
    });
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
}
