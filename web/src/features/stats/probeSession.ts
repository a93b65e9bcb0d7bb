// A `varn-probe session` child process answering bridge calls in order, for tests that run
// the page against the real native statistics engine.
import { spawn, type ChildProcessWithoutNullStreams } from "node:child_process";
import { existsSync } from "node:fs";
import { resolve } from "node:path";
import { createInterface } from "node:readline";

export const PROBE = process.env.VARN_PROBE ?? resolve(__dirname, "../../../../build/bin/varn-probe");
export const probeBuilt = existsSync(PROBE);

export class ProbeSession {
  private child: ChildProcessWithoutNullStreams;
  private pending: { resolve: (value: unknown) => void; reject: (error: Error) => void }[] = [];

  constructor(appdata: string) {
    this.child = spawn(PROBE, ["session"], { env: { ...process.env, APPDATA: appdata } });
    createInterface({ input: this.child.stdout }).on("line", (line) => {
      if (line.startsWith("event ")) return;
      const waiter = this.pending.shift();
      if (!waiter) return;
      if (line.startsWith("ok ")) waiter.resolve(JSON.parse(line.slice(3)));
      else waiter.reject(new Error(line.replace(/^err /, "")));
    });
  }

  call(name: string, args: Record<string, unknown> = {}): Promise<unknown> {
    return new Promise((resolve, reject) => {
      this.pending.push({ resolve, reject });
      this.child.stdin.write(`${name} ${JSON.stringify(args)}\n`);
    });
  }

  close(): void {
    this.child.stdin.end();
  }
}
