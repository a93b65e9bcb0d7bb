// The report-bug function through the client's function call, and the test hooks.
import { FunctionsHttpError } from '@supabase/supabase-js';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startStandin, type Harness } from './harness.ts';

let h: Harness;
beforeAll(async () => {
  h = await startStandin();
});
afterAll(async () => {
  await h.standin.stop();
});

const PNG = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0]);

function report(description = 'The chart is empty', shots: { name: string; bytes: Uint8Array<ArrayBuffer> }[] = []) {
  const form = new FormData();
  form.append('type', 'display');
  form.append('description', description);
  form.append('context', JSON.stringify({ appVersion: '1.0.0', os: 'test', language: 'en', handle: '' }));
  form.append('logs', 'No logs recorded.');
  for (const s of shots) form.append('screenshots', new Blob([s.bytes], { type: 'image/png' }), s.name);
  return form;
}

describe('report-bug', () => {
  it('stores three reports an hour per user and answers 429 with an ISO retry time on the fourth', async () => {
    const c = await h.signedIn('rep@example.com');
    for (let i = 0; i < 3; i++) {
      const ok = await c.functions.invoke('report-bug', { body: report(`Report ${i}`, [{ name: 'shot.png', bytes: PNG }]) });
      expect(ok.error).toBeNull();
    }
    const fourth = await c.functions.invoke('report-bug', { body: report('Report 3') });
    expect(fourth.error).toBeInstanceOf(FunctionsHttpError);
    const res = fourth.error.context as Response;
    expect(res.status).toBe(429);
    const body = await res.json();
    expect(body.retry_after).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z$/);
    expect(Date.parse(body.retry_after)).toBeGreaterThan(Date.now());

    const userId = (await c.auth.getUser()).data.user!.id;
    const stored = await h.standin.db.admin.query('select description, screenshot_paths from public.bug_reports where user_id = $1 order by created_at', [userId]);
    expect(stored.rows.map((r) => r.description)).toEqual(['Report 0', 'Report 1', 'Report 2']);

    // Another signed-in user has slots of their own.
    const other = await h.signedIn('rep2@example.com');
    expect((await other.functions.invoke('report-bug', { body: report() })).error).toBeNull();
  });

  it('refuses a blank description and a renamed executable', async () => {
    const c = h.client();
    const blank = await c.functions.invoke('report-bug', { body: report('   ') });
    expect((blank.error?.context as Response).status).toBe(400);
    const elf = new Uint8Array([0x7f, 0x45, 0x4c, 0x46, 2, 1, 1, 0]);
    const exe = await c.functions.invoke('report-bug', { body: report('Crash', [{ name: 'game.png', bytes: elf }]) });
    expect((exe.error?.context as Response).status).toBe(415);
  });

  it('answers 404 to any other function', async () => {
    const res = await h.client().functions.invoke('delete-everything', { body: {} });
    expect((res.error?.context as Response).status).toBe(404);
  });
});

describe('test hooks', () => {
  it('refuse callers without the hook key', async () => {
    for (const [method, path] of [['GET', '/mailbox'], ['GET', '/requests'], ['POST', '/reset'], ['POST', '/refresh']]) {
      const res = await fetch(`${h.url}/__standin${path}`, { method });
      expect(res.status, path).toBe(401);
    }
  });

  it('record requests without keys, tokens or bodies, and reset everything', async () => {
    const c = await h.signedIn('hook@example.com', 'very-secret-password');
    await c.from('profiles').select('*');
    const recorded = (await (await h.hook('/requests')).json()) as { method: string; path: string; query: string; status: number }[];
    expect(recorded).toEqual(expect.arrayContaining([
      expect.objectContaining({ method: 'POST', path: '/auth/v1/signup', status: 200 }),
      expect.objectContaining({ method: 'POST', path: '/auth/v1/verify', status: 200 }),
      expect.objectContaining({ method: 'GET', path: '/rest/v1/profiles', query: '?select=*', status: 200 }),
    ]));
    const text = JSON.stringify(recorded);
    expect(text).not.toContain('very-secret-password');
    expect(text).not.toContain(h.key);

    expect((await h.hook('/reset', { method: 'POST' })).status).toBe(200);
    expect(await (await h.hook('/mailbox')).json()).toEqual([]);
    const gone = await h.client().auth.signInWithPassword({ email: 'hook@example.com', password: 'very-secret-password' });
    expect(gone.error?.code).toBe('invalid_credentials');
  });
});
