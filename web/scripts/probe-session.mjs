// Generated runs behind a `varn-probe session` child process that answers bridge calls in
// order, for web tests that run against the real native statistics engine.
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const PROBE = process.env.VARN_PROBE || join(ROOT, "build/bin/varn-probe");
export const probeBuilt = existsSync(PROBE);

export class ProbeSession {
  #child;
  #pending = [];

  constructor(appdata) {
    this.#child = spawn(PROBE, ["session"], { env: { ...process.env, APPDATA: appdata } });
    createInterface({ input: this.#child.stdout }).on("line", (line) => {
      if (line.startsWith("event ")) return;
      const waiter = this.#pending.shift();
      if (!waiter) return;
      if (line.startsWith("ok ")) waiter.resolve(JSON.parse(line.slice(3)));
      else waiter.reject(new Error(line.replace(/^err /, "")));
    });
  }

  call(name, args = {}) {
    return new Promise((resolve, reject) => {
      this.#pending.push({ resolve, reject });
      this.#child.stdin.write(`${name} ${JSON.stringify(args)}\n`);
    });
  }

  close() {
    this.#child.stdin.end();
  }
}

/**
 * Writes `count` generated runs (every game mode, some multiplayer; real ids when
 * VARN_GAME_DATA names the game data) into a fresh APPDATA and opens a session on them.
 */
export async function openProbeOnRuns({ count, seed, multiplayerShare = 0.25 }) {
  const appdata = mkdtempSync(join(tmpdir(), "varn-stats-probe-"));
  const args = [join(ROOT, "tools/gen_runs.py"), "--layout", "appdata", "--out", appdata, "--count", String(count),
    "--seed", String(seed), "--multiplayer-share", String(multiplayerShare), "--steam-id", "76561198000000001"];
  if (process.env.VARN_GAME_DATA) args.push("--gamedata", process.env.VARN_GAME_DATA);
  execFileSync("python3", args);
  const session = new ProbeSession(appdata);
  await session.call("initialize");
  return {
    session,
    close() {
      session.close();
      rmSync(appdata, { recursive: true, force: true });
    },
  };
}
