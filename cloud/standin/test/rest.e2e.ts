// The REST layer through the real client library: row security and grants as deployed, the
// query grammar, single-object answers, procedures, and the closed list.
import type { SupabaseClient } from '@supabase/supabase-js';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startStandin, type Harness } from './harness.ts';

let h: Harness;
let a: SupabaseClient;
let b: SupabaseClient;
let aId: string;
let bId: string;

const run = (userId: string, seed: string, extra: Record<string, unknown> = {}) => ({
  user_id: userId, seed, character: 'CHARACTER.IRONCLAD', characters: ['CHARACTER.IRONCLAD'], player_count: 1,
  ascension: 3, game_mode: 'standard', result: 'win', killed_by: '', killed_by_type: '', last_act: 'ACT.THREE',
  acts_reached: 3, final_hp: 40, final_max_hp: 80, final_gold: 120, total_gold_gained: 500, run_time: 1800,
  build_id: 'v0.99.1', start_time: 1767229318, visibility: 'public', ...extra,
});
const upsert = (c: SupabaseClient, row: object) =>
  c.from('runs').upsert(row, { onConflict: 'seed,character,start_time', ignoreDuplicates: true }).select('id');

beforeAll(async () => {
  h = await startStandin();
  a = await h.signedIn('a@example.com');
  b = await h.signedIn('b@example.com');
  aId = (await a.auth.getUser()).data.user!.id;
  bId = (await b.auth.getUser()).data.user!.id;
});
afterAll(async () => {
  await h.standin.stop();
});

describe('rows under row security', () => {
  it('answers [] to a duplicate upsert and hides a private row from other users', async () => {
    const first = await upsert(a, run(aId, 'PRIVATE1', { visibility: 'private' }));
    expect(first.error).toBeNull();
    expect(first.status).toBe(201);
    expect(first.data).toEqual([{ id: expect.any(String) }]);

    const again = await upsert(a, run(aId, 'PRIVATE1', { visibility: 'private' }));
    expect(again).toMatchObject({ error: null, data: [] });
    const other = await upsert(b, run(bId, 'PRIVATE1'));
    expect(other).toMatchObject({ error: null, data: [] });

    const seenByB = await b.from('runs').select('*').eq('seed', 'PRIVATE1');
    expect(seenByB).toMatchObject({ error: null, data: [] });
    const seenByAnon = await h.client().from('runs').select('id').eq('seed', 'PRIVATE1');
    expect(seenByAnon).toMatchObject({ error: null, data: [] });
    const seenByA = await a.from('runs').select('id, user_id, visibility').eq('seed', 'PRIVATE1');
    expect(seenByA.data).toEqual([{ id: first.data![0].id, user_id: aId, visibility: 'private' }]);

    // B's write to A's row changes nothing; A's own raw document is processed once.
    const noteByB = await b.from('runs').update({ notes: 'mine now' }).eq('id', first.data![0].id).select('id');
    expect(noteByB).toMatchObject({ error: null, data: [] });
    const procByB = await b.rpc('process_run_upload', { p_run_id: first.data![0].id, p_raw_data: {} });
    expect(procByB.error).toMatchObject({ code: '42501' });
    expect(procByB.status).toBe(403);
    const procByA = await a.rpc('process_run_upload', { p_run_id: first.data![0].id, p_raw_data: { players: [] } });
    expect(procByA.error).toBeNull();
  });

  it('lets the owner change visibility and notes, never the handle or a result', async () => {
    const mode = await a.from('profiles').update({ upload_mode: 'anonymous', onboarding_completed: true }).eq('id', aId).select().single();
    expect(mode.error).toBeNull();
    expect(mode.data).toMatchObject({ id: aId, upload_mode: 'anonymous', onboarding_completed: true });

    const handle = await a.from('profiles').update({ handle: 'Sneaky' }).eq('id', aId);
    expect(handle.error?.code).toBe('42501');
    expect(handle.status).toBe(403);
    const result = await a.from('runs').update({ result: 'loss' }).eq('user_id', aId);
    expect(result.error?.code).toBe('42501');

    const vis = await a.from('runs').update({ visibility: 'anonymous' }).eq('user_id', aId);
    expect(vis).toMatchObject({ error: null, status: 204 });
    const set = await a.rpc('set_handle', { desired_handle: 'Alpha' });
    expect(set).toMatchObject({ error: null, data: { handle: 'Alpha' } });
    const taken = await b.rpc('check_handle_available', { desired_handle: 'ALPHA' });
    expect(taken).toMatchObject({ error: null, data: false });
  });

  it('gives the "no row" error for a single object over 0 or several rows', async () => {
    const none = await a.from('runs').select('id, short_id, notes').eq('seed', 'NOPE').single();
    expect(none.status).toBe(406);
    expect(none.error).toMatchObject({ code: 'PGRST116', details: 'The result contains 0 rows' });
    const maybe = await a.from('runs').select('id').eq('seed', 'NOPE').maybeSingle();
    expect(maybe).toMatchObject({ error: null, data: null });

    await upsert(a, run(aId, 'MANY1'));
    await upsert(a, run(aId, 'MANY2'));
    const many = await a.from('runs').select('id').in('seed', ['MANY1', 'MANY2']).single();
    expect(many.error).toMatchObject({ code: 'PGRST116', details: 'The result contains 2 rows' });
    // A single-object update over several rows is rolled back.
    const both = await a.from('runs').update({ notes: 'x' }).in('seed', ['MANY1', 'MANY2']).select('id').single();
    expect(both.error?.code).toBe('PGRST116');
    const notes = await a.from('runs').select('notes').in('seed', ['MANY1', 'MANY2']);
    expect(notes.data).toEqual([{ notes: null }, { notes: null }]);
  });
});

describe('account deletion', () => {
  it('removes the account with its rows, and the following sign-out succeeds', async () => {
    const c = await h.signedIn('gone@example.com');
    const id = (await c.auth.getUser()).data.user!.id;
    expect((await upsert(c, run(id, 'GONE1'))).data).toHaveLength(1);
    const del = await c.rpc('delete_own_account');
    expect(del).toMatchObject({ error: null, status: 204 });
    expect((await c.auth.signOut()).error).toBeNull();
    expect((await c.auth.getSession()).data.session).toBeNull();
    const again = await h.client().auth.signInWithPassword({ email: 'gone@example.com', password: 'secret-pass' });
    expect(again.error?.code).toBe('invalid_credentials');
    const rows = await h.standin.db.admin.query('select count(*)::int as n from public.runs where user_id = $1', [id]);
    expect(rows.rows[0].n).toBe(0);
  });
});

describe('query grammar', () => {
  beforeAll(async () => {
    // Shared runs count in the community figures only for a sharing profile.
    expect((await b.from('profiles').update({ upload_mode: 'public', onboarding_completed: true }).eq('id', bId)).error).toBeNull();
    for (let i = 0; i < 5; i++) {
      expect((await upsert(b, run(bId, `G${i}`, { start_time: 1767000000 + i, ascension: i }))).error).toBeNull();
    }
    expect((await b.from('runs').update({ notes: 'note' }).in('seed', ['G1', 'G3'])).error).toBeNull();
    expect((await b.from('runs').update({ notes: '' }).eq('seed', 'G4')).error).toBeNull();
  });

  it.each([
    ['order and range', (q: any) => q.order('start_time', { ascending: false }).range(1, 2), ['G3', 'G2']],
    ['gt and lte', (q: any) => q.gt('ascension', 1).lte('ascension', 3).order('seed'), ['G2', 'G3']],
    ['in and neq', (q: any) => q.in('seed', ['G0', 'G1', 'G4']).neq('seed', 'G1').order('seed'), ['G0', 'G4']],
    ['not null and not empty', (q: any) => q.not('notes', 'is', null).neq('notes', '').order('seed'), ['G1', 'G3']],
    ['a value that looks like SQL', (q: any) => q.eq('seed', "G0' or '1'='1"), []],
  ])('%s', async (_, build, seeds) => {
    const res = await build(b.from('runs').select('seed').eq('user_id', bId));
    expect(res.error).toBeNull();
    expect(res.data.map((r: { seed: string }) => r.seed)).toEqual(seeds);
  });

  it('refuses columns and operators outside the relation', async () => {
    const col = await b.from('runs').select('seed').eq('seed;drop table runs', 'x');
    expect(col).toMatchObject({ status: 400, error: { code: '42703' } });
    const sel = await b.from('runs').select('count(*)');
    expect(sel.status).toBe(400);
    const ord = await b.from('runs').select('seed').order('nope');
    expect(ord.status).toBe(400);
    const ins = await b.from('runs').insert({ ...run(bId, 'X1'), is_admin: true });
    expect(ins).toMatchObject({ status: 400, error: { code: 'PGRST204' } });
  });

  it('caps every answer at the deployment maximum of rows', async () => {
    const small = await startStandin({ STANDIN_MAX_ROWS: '2' }, false);
    try {
      const c = await small.signedIn('cap@example.com');
      const id = (await c.auth.getUser()).data.user!.id;
      for (let i = 0; i < 4; i++) await upsert(c, run(id, `CAP${i}`));
      const all = await c.from('runs').select('seed').eq('user_id', id).order('seed').limit(10);
      expect(all.data).toEqual([{ seed: 'CAP0' }, { seed: 'CAP1' }]);
      const page = await c.from('runs').select('seed').eq('user_id', id).order('seed').range(2, 5);
      expect(page.data).toEqual([{ seed: 'CAP2' }, { seed: 'CAP3' }]);
    } finally {
      await small.standin.stop();
    }
  });
});

describe('procedures and views', () => {
  it('finds a procedure when optional arguments are left out, and not with unknown ones', async () => {
    const anon = h.client();
    const rates = await anon.rpc('get_card_pick_rates', { p_character: 'CHARACTER.IRONCLAD' });
    expect(rates).toMatchObject({ error: null, data: [] });
    const relics = await anon.rpc('get_relic_stats', { p_character: 'CHARACTER.IRONCLAD', p_game_mode: 'standard' }).range(0, 999);
    expect(relics).toMatchObject({ error: null, data: [] });
    const global = await anon.rpc('get_title_global_stats');
    expect(global.error).toBeNull();
    expect(global.data).toMatchObject({ total_players: expect.any(Number) });

    const unknown = await anon.rpc('get_card_pick_rates', { p_character: 'X', p_colour: 'red' });
    expect(unknown).toMatchObject({ status: 404, error: { code: 'PGRST202' } });
    const missing = await anon.rpc('set_handle', {});
    expect(missing).toMatchObject({ status: 404, error: { code: 'PGRST202' } });
    const denied = await anon.rpc('check_handle_available', { desired_handle: 'Alpha' });
    expect(denied).toMatchObject({ status: 401, error: { code: '42501' } });
  });

  it('shows community figures after the refresh hook, with filters', async () => {
    const before = await h.client().from('community_stats_metadata').select('last_refreshed_at, total_runs, total_contributors').eq('id', 1).single();
    expect(before.error).toBeNull();
    expect((await h.hook('/refresh', { method: 'POST' })).status).toBe(200);
    const meta = await h.client().from('community_stats_metadata').select('last_refreshed_at, total_runs, total_contributors').eq('id', 1).single();
    expect(meta.data!.total_runs).toBeGreaterThan(before.data!.total_runs);
    const win = await h.client().from('community_winrates').select('*')
      .order('character', { ascending: true }).order('ascension', { ascending: true })
      .eq('character', 'CHARACTER.IRONCLAD').eq('ascension', 0).eq('game_mode', 'standard').eq('player_count', 1);
    expect(win.error).toBeNull();
    expect(win.data).toEqual([expect.objectContaining({ character: 'CHARACTER.IRONCLAD', ascension: 0, wins: 1, total_runs: 1 })]);
    const multi = await h.client().from('community_overview').select('*').gt('player_count', 1);
    expect(multi).toMatchObject({ error: null, data: [] });
    const write = await a.from('community_overview').insert({ total_runs: 1 });
    expect(write.status).toBe(405);
  });

  it.each([
    ['a table outside the list', (c: SupabaseClient) => c.from('bug_reports').select('*')],
    ['a procedure outside the list', (c: SupabaseClient) => c.rpc('refresh_community_stats')],
    ['the rate-limit procedure', (c: SupabaseClient) => c.rpc('take_bug_report_slot', { p_limit_key: 'x', p_limit: 1, p_window: '1 hour' })],
    ['a private schema relation', (c: SupabaseClient) => c.from('run_uploads').select('*')],
  ])('answers 404 to %s', async (_, call) => {
    const res = await call(a);
    expect(res.status).toBe(404);
  });

  it('answers 404 to paths outside the services and 401 without a valid key or token', async () => {
    for (const path of ['/rest/v1/', '/storage/v1/object/x', '/graphql/v1', '/rest/v1/rpc/', '/auth/v1/admin/users']) {
      const res = await fetch(`${h.url}${path}`, { headers: { apikey: h.key } });
      expect(res.status, path).toBe(404);
    }
    expect((await fetch(`${h.url}/rest/v1/runs`)).status).toBe(401);
    expect((await fetch(`${h.url}/rest/v1/runs`, { headers: { apikey: 'sb_publishable_wrongwrongwrongwrong' } })).status).toBe(401);
    const { data } = await a.auth.getSession();
    const forged = data.session!.access_token.replace(/\.[^.]+$/, '.AAAA');
    const res = await fetch(`${h.url}/rest/v1/runs?select=id`, { headers: { apikey: h.key, authorization: `Bearer ${forged}` } });
    expect(res.status).toBe(401);
    expect(await res.json()).toMatchObject({ code: 'PGRST301' });
  });
});
