// The auth server through the real client library: codes, sessions, recovery, proof-key flow.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { MemoryStorage, startStandin, type Harness } from './harness.ts';

let h: Harness;
beforeAll(async () => {
  h = await startStandin();
});
afterAll(async () => {
  await h.standin.stop();
});

describe('sign-up with an e-mailed code', () => {
  it('confirms the account, signs it in and creates its profile row', async () => {
    const c = h.client();
    const up = await c.auth.signUp({ email: 'Ana@Example.com', password: 'secret-pass' });
    expect(up.error).toBeNull();
    expect(up.data.session).toBeNull();
    expect(up.data.user?.email).toBe('ana@example.com');

    const code = await h.codeFor('ana@example.com');
    expect(code).toMatch(/^\d{8}$/);
    const v = await c.auth.verifyOtp({ email: 'ana@example.com', token: code, type: 'signup' });
    expect(v.error).toBeNull();
    expect(v.data.session?.user.id).toBe(up.data.user?.id);
    expect(v.data.session?.user.identities?.map((i) => i.provider)).toEqual(['email']);

    const { data: session } = await c.auth.getSession();
    expect(session.session?.user.email).toBe('ana@example.com');
    const profile = await c.from('profiles').select('*').eq('id', up.data.user!.id).single();
    expect(profile.error).toBeNull();
    expect(profile.data).toMatchObject({ id: up.data.user!.id, handle: null, onboarding_completed: false });

    // The code was single-use.
    const again = await h.client().auth.verifyOtp({ email: 'ana@example.com', token: code, type: 'signup' });
    expect(again.error?.code).toBe('otp_expired');
  });

  it('refuses a password sign-in before confirmation with the platform shape', async () => {
    const c = h.client();
    await c.auth.signUp({ email: 'bo@example.com', password: 'secret-pass' });
    const res = await c.auth.signInWithPassword({ email: 'bo@example.com', password: 'secret-pass' });
    expect(res.data.session).toBeNull();
    expect(res.error).toMatchObject({ status: 400, code: 'email_not_confirmed', message: 'Email not confirmed' });

    // A resent code replaces the first one.
    const first = await h.codeFor('bo@example.com');
    expect((await c.auth.resend({ type: 'signup', email: 'bo@example.com' })).error).toBeNull();
    const second = await h.codeFor('bo@example.com');
    const stale = await c.auth.verifyOtp({ email: 'bo@example.com', token: first, type: 'signup' });
    if (first !== second) expect(stale.error?.code).toBe('otp_expired');
    expect((await c.auth.verifyOtp({ email: 'bo@example.com', token: second, type: 'signup' })).error).toBeNull();
  });

  it('refuses a wrong password and an unknown address alike', async () => {
    await h.signedIn('ana2@example.com');
    for (const [email, password] of [['ana2@example.com', 'wrong-pass'], ['nobody@example.com', 'secret-pass']]) {
      const res = await h.client().auth.signInWithPassword({ email, password });
      expect(res.error).toMatchObject({ status: 400, code: 'invalid_credentials', message: 'Invalid login credentials' });
    }
  });

  it('drops a code after ten wrong guesses', async () => {
    const c = h.client();
    await c.auth.signUp({ email: 'guess@example.com', password: 'secret-pass' });
    const code = await h.codeFor('guess@example.com');
    const wrong = String((Number(code) + 1) % 1e8).padStart(8, '0');
    for (let i = 0; i < 10; i++) {
      const res = await c.auth.verifyOtp({ email: 'guess@example.com', token: wrong, type: 'signup' });
      expect(res.error?.code).toBe('otp_expired');
    }
    const late = await c.auth.verifyOtp({ email: 'guess@example.com', token: code, type: 'signup' });
    expect(late.error?.code).toBe('otp_expired');
    await c.auth.resend({ type: 'signup', email: 'guess@example.com' });
    const fresh = await c.auth.verifyOtp({ email: 'guess@example.com', token: await h.codeFor('guess@example.com'), type: 'signup' });
    expect(fresh.error).toBeNull();
  });

  it('refuses a short password and a malformed address', async () => {
    const short = await h.client().auth.signUp({ email: 'x@example.com', password: '12345' });
    expect(short.error).toMatchObject({ status: 422, code: 'weak_password' });
    const bad = await h.client().auth.signUp({ email: 'not-an-address', password: 'secret-pass' });
    expect(bad.error).toMatchObject({ status: 400, code: 'validation_failed' });
  });

  it('answers a sign-up of a confirmed address without revealing it or mailing', async () => {
    await h.signedIn('cy@example.com');
    const before = (await (await h.hook('/mailbox?email=cy@example.com')).json()).length;
    const res = await h.client().auth.signUp({ email: 'cy@example.com', password: 'other-pass' });
    expect(res.error).toBeNull();
    expect(res.data.user?.identities).toEqual([]);
    expect((await (await h.hook('/mailbox?email=cy@example.com')).json()).length).toBe(before);
  });
});

describe('sessions', () => {
  it('recovers a password by code, then signs in with the new one', async () => {
    await h.signedIn('di@example.com', 'old-password');
    const c = h.client();
    expect((await c.auth.resetPasswordForEmail('di@example.com')).error).toBeNull();
    const v = await c.auth.verifyOtp({ email: 'di@example.com', token: await h.codeFor('di@example.com', 'recovery'), type: 'recovery' });
    expect(v.error).toBeNull();
    expect((await c.auth.updateUser({ password: 'old-password' })).error?.code).toBe('same_password');
    expect((await c.auth.updateUser({ password: 'new-password' })).error).toBeNull();
    const old = await h.client().auth.signInWithPassword({ email: 'di@example.com', password: 'old-password' });
    expect(old.error?.code).toBe('invalid_credentials');
    const fresh = await h.client().auth.signInWithPassword({ email: 'di@example.com', password: 'new-password' });
    expect(fresh.error).toBeNull();
  });

  it('rotates refresh tokens and ends the session on sign-out', async () => {
    const c = await h.signedIn('ed@example.com');
    const { data: before } = await c.auth.getSession();
    const refreshed = await c.auth.refreshSession();
    expect(refreshed.error).toBeNull();
    expect(refreshed.data.session?.refresh_token).not.toBe(before.session?.refresh_token);
    expect(refreshed.data.session?.user.id).toBe(before.session?.user.id);

    // The used token is spent.
    const reuse = await h.client().auth.refreshSession({ refresh_token: before.session!.refresh_token });
    expect(reuse.error?.code).toBe('refresh_token_already_used');

    const token = refreshed.data.session!.access_token;
    expect((await c.auth.getUser()).data.user?.email).toBe('ed@example.com');
    expect((await c.auth.signOut()).error).toBeNull();
    expect((await c.auth.getSession()).data.session).toBeNull();
    const after = await h.client().auth.getUser(token);
    expect(after.error).not.toBeNull();
    const spent = await h.client().auth.refreshSession({ refresh_token: refreshed.data.session!.refresh_token });
    expect(spent.error?.code).toBe('refresh_token_not_found');
  });

  it('signs access tokens with the platform claims', async () => {
    const c = await h.signedIn('fa@example.com');
    const { data } = await c.auth.getSession();
    const claims = JSON.parse(Buffer.from(data.session!.access_token.split('.')[1], 'base64url').toString());
    expect(claims).toMatchObject({
      sub: data.session!.user.id,
      role: 'authenticated',
      aud: 'authenticated',
      email: 'fa@example.com',
      aal: 'aal1',
      iss: `${h.url}/auth/v1`,
    });
    expect(claims.exp - claims.iat).toBe(3600);
    expect(typeof claims.session_id).toBe('string');
  });
});

describe('authorisation code with proof key', () => {
  async function authorize(storage: MemoryStorage, provider: 'google' | 'discord', email: string) {
    const c = h.client(storage);
    const { data, error } = await c.auth.signInWithOAuth({
      provider,
      options: { redirectTo: 'http://127.0.0.1:17170', skipBrowserRedirect: true, queryParams: { login_hint: email } },
    });
    expect(error).toBeNull();
    const res = await fetch(data.url!, { redirect: 'manual' });
    expect(res.status).toBe(302);
    const target = new URL(res.headers.get('location')!);
    expect(target.origin).toBe('http://127.0.0.1:17170');
    return { c, code: target.searchParams.get('code')! };
  }

  it('refuses a wrong verifier and lets the code work once', async () => {
    const storage = new MemoryStorage();
    const { c, code } = await authorize(storage, 'google', 'gil@example.com');
    const key = [...storage.items.keys()].find((k) => k.endsWith('-code-verifier'))!;
    expect(key).toBe('sb-127-auth-token-code-verifier');
    const verifier = storage.items.get(key)!;

    // The library keeps its items as JSON text.
    storage.setItem(key, JSON.stringify(`AAAA${JSON.parse(verifier).slice(4)}`));
    const wrong = await c.auth.exchangeCodeForSession(code);
    expect(wrong.error).toMatchObject({ status: 403, code: 'bad_code_verifier' });

    storage.setItem(key, verifier);
    const ok = await c.auth.exchangeCodeForSession(code);
    expect(ok.error).toBeNull();
    expect(ok.data.session?.user.email).toBe('gil@example.com');
    expect(ok.data.session?.user.identities?.map((i) => i.provider)).toEqual(['google']);

    storage.setItem(key, verifier);
    const twice = await h.client(storage).auth.exchangeCodeForSession(code);
    expect(twice.error).toMatchObject({ status: 404, code: 'flow_state_not_found' });

    const profile = await c.from('profiles').select('id').eq('id', ok.data.session!.user.id).single();
    expect(profile.error).toBeNull();
  });

  it('links a provider to an existing e-mail account', async () => {
    const first = await h.signedIn('hal@example.com');
    const id = (await first.auth.getUser()).data.user!.id;
    const storage = new MemoryStorage();
    const { c, code } = await authorize(storage, 'discord', 'hal@example.com');
    const ok = await c.auth.exchangeCodeForSession(code);
    expect(ok.data.session?.user.id).toBe(id);
    expect(ok.data.session?.user.identities?.map((i) => i.provider).sort()).toEqual(['discord', 'email']);
  });

  it('shows a sign-in page without a hint and never redirects outside the allow-list', async () => {
    const challenge = 'a'.repeat(43);
    const page = await fetch(`${h.url}/auth/v1/authorize?provider=google&redirect_to=http://127.0.0.1:17170&code_challenge=${challenge}&code_challenge_method=s256`);
    expect(page.status).toBe(200);
    expect(await page.text()).toContain('<form method="post" action="callback">');

    const form = new URLSearchParams({ provider: 'google', code_challenge: challenge, code_challenge_method: 's256', redirect_to: 'https://evil.example/', email: 'ivy@example.com' });
    const res = await fetch(`${h.url}/auth/v1/callback`, { method: 'POST', body: form, redirect: 'manual' });
    expect(res.status).toBe(302);
    expect(new URL(res.headers.get('location')!).origin).toBe('http://127.0.0.1:17170');

    const unknown = await fetch(`${h.url}/auth/v1/authorize?provider=github&code_challenge=${challenge}&code_challenge_method=s256`);
    expect(unknown.status).toBe(400);
  });
});
