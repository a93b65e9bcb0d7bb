// A stand-in on a free loopback port over the shared test database, and real clients for it.
import { createClient, type SupabaseClient } from '@supabase/supabase-js';
import { inject } from 'vitest';
import { Standin } from '../src/server.ts';
import { randomSecrets, settingsFromEnv } from '../src/settings.ts';

export interface Harness {
  standin: Standin;
  url: string;
  key: string;
  hook(path: string, init?: RequestInit): Promise<Response>;
  client(storage?: MemoryStorage): SupabaseClient;
  /** A confirmed, signed-in account through the real sign-up flow. */
  signedIn(email: string, password?: string): Promise<SupabaseClient>;
  codeFor(email: string, kind?: 'signup' | 'recovery'): Promise<string>;
}

class NoSocket {
  constructor() {
    throw new Error('realtime is not part of the stand-in');
  }
}

export class MemoryStorage {
  items = new Map<string, string>();
  getItem(key: string) {
    return this.items.get(key) ?? null;
  }
  setItem(key: string, value: string) {
    this.items.set(key, value);
  }
  removeItem(key: string) {
    this.items.delete(key);
  }
}

/** Starts a stand-in; `fresh` empties the shared database first (a second stand-in in the same file keeps it). */
export async function startStandin(env: Record<string, string> = {}, fresh = true): Promise<Harness> {
  const secrets = randomSecrets();
  const settings = settingsFromEnv({
    STANDIN_PORT: '0',
    STANDIN_PGHOST: inject('pgSocket'),
    STANDIN_JWT_SECRET: secrets.jwtSecret,
    STANDIN_PUBLISHABLE_KEY: secrets.publishableKey,
    STANDIN_HOOK_KEY: secrets.hookKey,
    STANDIN_EMAIL_INTERVAL: '0',
    ...env,
  });
  const standin = new Standin(settings);
  const url = await standin.start();
  if (fresh) await standin.reset();
  const key = settings.publishableKey;
  const hook = (path: string, init: RequestInit = {}) =>
    fetch(`${url}/__standin${path}`, { ...init, headers: { 'x-standin-hook-key': settings.hookKey, ...init.headers } });
  const client = (storage = new MemoryStorage()) =>
    createClient(url, key, {
      auth: { flowType: 'pkce', storage, autoRefreshToken: false, persistSession: true, detectSessionInUrl: false },
      // Node 20 has no WebSocket and nothing here uses realtime; the stub is never opened.
      realtime: { transport: NoSocket as never },
    });
  const codeFor = async (email: string, kind: 'signup' | 'recovery' = 'signup') => {
    const mails = (await (await hook(`/mailbox?email=${encodeURIComponent(email)}`)).json()) as { kind: string; code: string }[];
    const mail = mails.filter((m) => m.kind === kind).at(-1);
    if (!mail) throw new Error(`no ${kind} mail for ${email}`);
    return mail.code;
  };
  const signedIn = async (email: string, password = 'secret-pass') => {
    const c = client();
    const up = await c.auth.signUp({ email, password });
    if (up.error) throw up.error;
    const v = await c.auth.verifyOtp({ email, token: await codeFor(email), type: 'signup' });
    if (v.error) throw v.error;
    return c;
  };
  return { standin, url, key, hook, client, signedIn, codeFor };
}
