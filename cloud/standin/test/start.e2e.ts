// The one-command local cloud: start.sh brings up PostgreSQL and the stand-in, the printed
// address and key serve the real client (CORS included, as the application's web view needs),
// and the data folder keeps accounts across starts.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createClient } from '@supabase/supabase-js';
import { afterAll, expect, it } from 'vitest';
import { MemoryStorage } from './harness.ts';

const script = join(import.meta.dirname, '..', 'start.sh');
const dir = mkdtempSync(join(tmpdir(), 'varn-local-cloud-'));
let child: ChildProcess | undefined;

class NoSocket {
  constructor() {
    throw new Error('no realtime');
  }
}

function start(): Promise<{ url: string; key: string }> {
  return new Promise((resolve, reject) => {
    child = spawn(script, [], { env: { ...process.env, VARN_CLOUD_DIR: dir, STANDIN_PORT: '0' }, stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout!.on('data', (d) => {
      out += d;
      const url = /address:\s+(\S+)/.exec(out)?.[1];
      const key = /publishable key:\s+(\S+)/.exec(out)?.[1];
      if (url && key && out.includes('Ctrl-C')) resolve({ url, key });
    });
    child.on('exit', (code) => reject(new Error(`start.sh ended (${code}): ${out}`)));
  });
}

function stop(): Promise<void> {
  return new Promise((resolve) => {
    if (!child || child.exitCode !== null) return resolve();
    child.once('exit', () => resolve());
    child.kill('SIGTERM');
  });
}

afterAll(async () => {
  await stop();
  rmSync(dir, { recursive: true, force: true });
});

it('starts a working local cloud in one command and keeps its data across starts', async () => {
  const { url, key } = await start();
  expect(url).toMatch(/^http:\/\/127\.0\.0\.1:\d+$/);
  expect(key).toMatch(/^sb_publishable_/);
  const secrets = readFileSync(join(dir, 'secrets.env'), 'utf8');
  const hookKey = /STANDIN_HOOK_KEY=(\S+)/.exec(secrets)![1];

  const preflight = await fetch(`${url}/rest/v1/profiles`, {
    method: 'OPTIONS',
    headers: { origin: 'varn://localhost', 'access-control-request-headers': 'apikey, authorization, x-client-info' },
  });
  expect(preflight.headers.get('access-control-allow-origin')).toBe('*');
  expect(preflight.headers.get('access-control-allow-headers')).toContain('apikey');

  const client = () => createClient(url, key, {
    auth: { flowType: 'pkce', storage: new MemoryStorage(), autoRefreshToken: false },
    realtime: { transport: NoSocket as never },
  });
  const c = client();
  expect((await c.auth.signUp({ email: 'local@example.com', password: 'secret-pass' })).error).toBeNull();
  const mails = await (await fetch(`${url}/__standin/mailbox?email=local@example.com`, { headers: { 'x-standin-hook-key': hookKey } })).json();
  const v = await c.auth.verifyOtp({ email: 'local@example.com', token: mails[0].code, type: 'signup' });
  expect(v.error).toBeNull();

  await stop();
  expect(existsSync(join(dir, 'pg', 'postmaster.pid'))).toBe(false);

  const again = await start();
  expect(again.key).toBe(key);
  const signIn = await createClient(again.url, again.key, {
    auth: { storage: new MemoryStorage(), autoRefreshToken: false },
    realtime: { transport: NoSocket as never },
  }).auth.signInWithPassword({ email: 'local@example.com', password: 'secret-pass' });
  expect(signIn.error).toBeNull();
}, 120000);
