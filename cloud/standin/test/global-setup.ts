// One private PostgreSQL server (shim, migrations, stand-in schema) for the whole run.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { TestProject } from 'vitest/node';

const script = join(import.meta.dirname, '..', 'pgserver.sh');

export default function setup(project: TestProject) {
  const dir = mkdtempSync(join(tmpdir(), 'varn-standin-'));
  execFileSync(script, ['start', dir], { stdio: 'inherit' });
  project.provide('pgSocket', join(dir, 'sock'));
  return () => {
    try {
      execFileSync(script, ['stop', dir], { stdio: 'inherit' });
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  };
}

declare module 'vitest' {
  export interface ProvidedContext {
    pgSocket: string;
  }
}
