// The auth server: the part of the platform's auth API that the client library calls.
// E-mail confirmation is on, codes have 8 digits, and the authorize endpoint stands in for the
// Google and Discord providers of the authorisation-code flow with proof key.
import { createHash, randomBytes, randomInt, randomUUID, scrypt, timingSafeEqual } from 'node:crypto';
import { promisify } from 'node:util';
import type pg from 'pg';
import type { Database } from './db.ts';
import { BodyError, empty, header, json, jsonBody, type Req, type Res } from './http.ts';
import { JwtError, signJwt, verifyJwt, type Claims } from './jwt.ts';
import type { Settings } from './settings.ts';

const scryptAsync = promisify(scrypt) as (p: string, s: Buffer, n: number) => Promise<Buffer>;
const API_VERSION = '2024-01-01';
const PROVIDERS = new Set(['google', 'discord']);
const FLOW_STATE_SECONDS = 600;
const MAX_CODE_ATTEMPTS = 10;
const EMAIL_RE = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export interface Mail {
  to: string;
  kind: 'signup' | 'recovery';
  code: string;
  sentAt: string;
}

/** The test mailbox: every code the auth server "e-mails". */
export class Mailbox {
  messages: Mail[] = [];
  add(mail: Mail) {
    this.messages.push(mail);
    if (this.messages.length > 1000) this.messages.shift();
  }
  for(email: string): Mail[] {
    const wanted = email.trim().toLowerCase();
    return this.messages.filter((m) => m.to === wanted);
  }
  clear() {
    this.messages = [];
  }
}

class AuthError extends Error {
  constructor(readonly status: number, readonly code: string, message: string, readonly extra: object = {}) {
    super(message);
  }
}

function errorRes(e: AuthError): Res {
  return json(e.status, { code: e.code, msg: e.message, ...e.extra }, { 'x-supabase-api-version': API_VERSION });
}

const sha256 = (text: string) => createHash('sha256').update(text).digest('hex');

async function hashPassword(password: string): Promise<string> {
  const salt = randomBytes(16);
  const hash = await scryptAsync(password, salt, 32);
  return `scrypt$${salt.toString('base64')}$${hash.toString('base64')}`;
}

async function passwordMatches(password: string, stored: string | null): Promise<boolean> {
  if (!stored) return false;
  const [kind, salt, hash] = stored.split('$');
  if (kind !== 'scrypt' || !salt || !hash) return false;
  const expected = Buffer.from(hash, 'base64');
  const given = await scryptAsync(password, Buffer.from(salt, 'base64'), expected.length);
  return timingSafeEqual(given, expected);
}

interface UserRow {
  id: string;
  email: string | null;
  encrypted_password: string | null;
  email_confirmed_at: Date | null;
  raw_app_meta_data: Record<string, unknown>;
  raw_user_meta_data: Record<string, unknown>;
  created_at: Date;
  updated_at: Date;
}

interface IdentityRow {
  id: string;
  user_id: string;
  provider: string;
  provider_id: string;
  email: string | null;
  created_at: Date;
  last_sign_in_at: Date | null;
}

const iso = (d: Date | null | undefined) => (d ? d.toISOString() : undefined);

function str(body: unknown, key: string): string | undefined {
  if (typeof body !== 'object' || body === null) return undefined;
  const value = (body as Record<string, unknown>)[key];
  return typeof value === 'string' ? value : undefined;
}

export class AuthServer {
  constructor(
    private readonly db: Database,
    private readonly settings: Settings,
    readonly mailbox: Mailbox,
    private readonly publicUrl: () => string,
  ) {}

  async handle(req: Req, path: string): Promise<Res> {
    try {
      const route = `${req.method} ${path}`;
      switch (route) {
        case 'POST /signup':
          return await this.signup(req);
        case 'POST /token':
          return await this.token(req);
        case 'POST /verify':
          return await this.verify(req);
        case 'POST /resend':
          return await this.resend(req);
        case 'POST /recover':
          return await this.recover(req);
        case 'GET /user':
          return await this.getUser(req);
        case 'PUT /user':
          return await this.updateUser(req);
        case 'POST /logout':
          return await this.logout(req);
        case 'GET /authorize':
          return await this.authorize(req);
        case 'POST /callback':
          return await this.callback(req);
        default:
          return errorRes(new AuthError(404, 'not_found', 'Not found'));
      }
    } catch (e) {
      if (e instanceof AuthError) return errorRes(e);
      if (e instanceof BodyError) return errorRes(new AuthError(400, 'bad_json', e.message));
      throw e;
    }
  }

  // --- users and sessions -----------------------------------------------------------------------

  private async userJson(c: pg.PoolClient, user: UserRow): Promise<Record<string, unknown>> {
    const ids = await c.query<IdentityRow>(
      'select * from standin.identities where user_id = $1 order by created_at',
      [user.id],
    );
    const last = await c.query<{ at: Date | null }>(
      'select max(created_at) as at from standin.sessions where user_id = $1',
      [user.id],
    );
    const providers = ids.rows.map((i) => i.provider);
    return {
      id: user.id,
      aud: 'authenticated',
      role: 'authenticated',
      email: user.email ?? '',
      email_confirmed_at: iso(user.email_confirmed_at),
      phone: '',
      confirmed_at: iso(user.email_confirmed_at),
      last_sign_in_at: iso(last.rows[0]?.at),
      app_metadata: { provider: providers[0] ?? 'email', providers, ...user.raw_app_meta_data },
      user_metadata: user.raw_user_meta_data ?? {},
      identities: ids.rows.map((i) => ({
        identity_id: i.id,
        id: i.provider_id,
        user_id: i.user_id,
        identity_data: { email: i.email, email_verified: user.email_confirmed_at !== null, sub: i.provider_id },
        provider: i.provider,
        last_sign_in_at: iso(i.last_sign_in_at),
        created_at: iso(i.created_at),
        updated_at: iso(i.last_sign_in_at ?? i.created_at),
        email: i.email,
      })),
      created_at: iso(user.created_at),
      updated_at: iso(user.updated_at),
      is_anonymous: false,
    };
  }

  private async userByEmail(c: pg.PoolClient, email: string): Promise<UserRow | undefined> {
    const r = await c.query<UserRow>('select * from auth.users where lower(email) = lower($1)', [email]);
    return r.rows[0];
  }

  private async userById(c: pg.PoolClient, id: string): Promise<UserRow | undefined> {
    const r = await c.query<UserRow>('select * from auth.users where id = $1', [id]);
    return r.rows[0];
  }

  /** A new session: access token with the platform's claims, and a refresh token. */
  private async issueSession(c: pg.PoolClient, user: UserRow, method: string): Promise<Res> {
    const s = await c.query<{ id: string }>(
      'insert into standin.sessions (user_id, amr) values ($1, $2) returning id',
      [user.id, method],
    );
    await c.query('update standin.identities set last_sign_in_at = now() where user_id = $1', [user.id]);
    return this.sessionAnswer(c, user, s.rows[0].id, method);
  }

  private async sessionAnswer(c: pg.PoolClient, user: UserRow, sessionId: string, method: string): Promise<Res> {
    const refresh = randomBytes(24).toString('base64url');
    await c.query('insert into standin.refresh_tokens (token_hash, session_id) values ($1, $2)', [
      sha256(refresh),
      sessionId,
    ]);
    const userJson = await this.userJson(c, user);
    const now = Math.floor(Date.now() / 1000);
    const expiresAt = now + this.settings.jwtExpirySeconds;
    const claims: Claims = {
      iss: `${this.publicUrl()}/auth/v1`,
      sub: user.id,
      aud: 'authenticated',
      exp: expiresAt,
      iat: now,
      email: user.email ?? '',
      phone: '',
      app_metadata: userJson.app_metadata,
      user_metadata: userJson.user_metadata,
      role: 'authenticated',
      aal: 'aal1',
      amr: [{ method, timestamp: now }],
      session_id: sessionId,
      is_anonymous: false,
    };
    return json(200, {
      access_token: signJwt(claims, this.settings.jwtSecret),
      token_type: 'bearer',
      expires_in: this.settings.jwtExpirySeconds,
      expires_at: expiresAt,
      refresh_token: refresh,
      user: userJson,
    });
  }

  /** The signed-in user of a request: a valid token whose session still exists. */
  private async caller(c: pg.PoolClient, req: Req): Promise<{ user: UserRow; sessionId: string; claims: Claims }> {
    const auth = header(req, 'authorization') ?? '';
    const m = /^Bearer (.+)$/i.exec(auth);
    if (!m) throw new AuthError(401, 'no_authorization', 'This endpoint requires a Bearer token');
    let claims: Claims;
    try {
      claims = verifyJwt(m[1], this.settings.jwtSecret);
    } catch (e) {
      const msg = e instanceof JwtError && e.expired ? 'token is expired' : 'invalid JWT: unable to parse or verify signature';
      throw new AuthError(403, 'bad_jwt', msg);
    }
    // Checked before use: a malformed id would abort the transaction instead of failing cleanly.
    const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
    const sessionId = typeof claims.session_id === 'string' && UUID.test(claims.session_id) ? claims.session_id : '';
    const sub = typeof claims.sub === 'string' && UUID.test(claims.sub) ? claims.sub : '';
    const s = sessionId && sub
      ? await c.query('select 1 from standin.sessions where id = $1 and user_id = $2', [sessionId, sub])
      : { rowCount: 0 };
    if (!s.rowCount) throw new AuthError(403, 'session_not_found', 'Session from session_id claim in JWT does not exist');
    const user = await this.userById(c, sub);
    if (!user) throw new AuthError(403, 'user_not_found', 'User from sub claim in JWT does not exist');
    return { user, sessionId, claims };
  }

  // --- e-mailed codes ---------------------------------------------------------------------------

  /** Sends a fresh code unless one went to this address too recently. */
  private async sendCode(c: pg.PoolClient, user: UserRow, kind: 'signup' | 'recovery'): Promise<void> {
    const prev = await c.query<{ age: number }>(
      'select extract(epoch from now() - sent_at)::float8 as age from standin.otp_codes where user_id = $1 order by sent_at desc limit 1',
      [user.id],
    );
    const age = prev.rows[0]?.age;
    if (age !== undefined && age < this.settings.emailIntervalSeconds) {
      const wait = Math.ceil(this.settings.emailIntervalSeconds - age);
      throw new AuthError(429, 'over_email_send_rate_limit', `For security purposes, you can only request this after ${wait} seconds.`);
    }
    const code = String(randomInt(0, 10 ** this.settings.otpLength)).padStart(this.settings.otpLength, '0');
    await c.query(
      `insert into standin.otp_codes (user_id, kind, code_hash) values ($1, $2, $3)
       on conflict (user_id, kind) do update set code_hash = excluded.code_hash, sent_at = now(), attempts = 0`,
      [user.id, kind, sha256(`${user.id}:${code}`)],
    );
    this.mailbox.add({ to: (user.email ?? '').toLowerCase(), kind, code, sentAt: new Date().toISOString() });
  }

  /** Consumes a matching, unexpired code; answers whether there was one. */
  private async takeCode(c: pg.PoolClient, user: UserRow, kinds: string[], code: string): Promise<string | undefined> {
    const r = await c.query<{ kind: string }>(
      `delete from standin.otp_codes
        where user_id = $1 and kind = any($2) and code_hash = $3
          and sent_at > now() - make_interval(secs => $4)
        returning kind`,
      [user.id, kinds, sha256(`${user.id}:${code}`), this.settings.otpExpirySeconds],
    );
    return r.rows[0]?.kind;
  }

  // --- endpoints --------------------------------------------------------------------------------

  private checkPassword(password: string | undefined): string {
    if (!password || password.length < this.settings.minPasswordLength) {
      throw new AuthError(422, 'weak_password', `Password should be at least ${this.settings.minPasswordLength} characters.`, {
        weak_password: { reasons: ['length'] },
      });
    }
    if (password.length > 72) throw new AuthError(422, 'validation_failed', 'Password cannot be longer than 72 characters');
    return password;
  }

  private checkEmail(email: string | undefined): string {
    if (!email) throw new AuthError(400, 'validation_failed', 'To signup, please provide your email');
    const trimmed = email.trim().toLowerCase();
    if (trimmed.length > 255 || !EMAIL_RE.test(trimmed)) {
      throw new AuthError(400, 'validation_failed', 'Unable to validate email address: invalid format');
    }
    return trimmed;
  }

  private async signup(req: Req): Promise<Res> {
    const body = jsonBody(req);
    const email = this.checkEmail(str(body, 'email'));
    const password = this.checkPassword(str(body, 'password'));
    return this.db.adminTx(async (c) => {
      const existing = await this.userByEmail(c, email);
      if (existing?.email_confirmed_at) {
        // The platform answers a look-alike user so that sign-up does not reveal accounts.
        const now = new Date().toISOString();
        return json(200, {
          id: randomUUID(), aud: 'authenticated', role: 'authenticated', email, phone: '',
          app_metadata: { provider: 'email', providers: ['email'] }, user_metadata: {},
          identities: [], created_at: now, updated_at: now, is_anonymous: false,
        });
      }
      let user = existing;
      if (!user) {
        const r = await c.query<UserRow>(
          `insert into auth.users (email, encrypted_password, raw_app_meta_data)
           values ($1, $2, '{}') returning *`,
          [email, await hashPassword(password)],
        );
        user = r.rows[0];
        await c.query(
          'insert into standin.identities (user_id, provider, provider_id, email) values ($1, $2, $3, $4)',
          [user.id, 'email', user.id, email],
        );
      }
      await this.sendCode(c, user, 'signup');
      return json(200, await this.userJson(c, user));
    });
  }

  private async token(req: Req): Promise<Res> {
    const grant = req.url.searchParams.get('grant_type');
    const body = jsonBody(req);
    if (grant === 'password') {
      const email = (str(body, 'email') ?? '').trim();
      const password = str(body, 'password') ?? '';
      return this.db.adminTx(async (c) => {
        const user = email ? await this.userByEmail(c, email) : undefined;
        if (!user || !(await passwordMatches(password, user.encrypted_password))) {
          throw new AuthError(400, 'invalid_credentials', 'Invalid login credentials');
        }
        if (!user.email_confirmed_at) throw new AuthError(400, 'email_not_confirmed', 'Email not confirmed');
        return this.issueSession(c, user, 'password');
      });
    }
    if (grant === 'refresh_token') {
      const token = str(body, 'refresh_token') ?? '';
      return this.db.adminTx(async (c) => {
        const r = await c.query<{ session_id: string; revoked: boolean; user_id: string; amr: string }>(
          `select t.session_id, t.revoked, s.user_id, s.amr from standin.refresh_tokens t
             join standin.sessions s on s.id = t.session_id where t.token_hash = $1 for update of t`,
          [sha256(token)],
        );
        const row = r.rows[0];
        if (!row) throw new AuthError(400, 'refresh_token_not_found', 'Invalid Refresh Token: Refresh Token Not Found');
        if (row.revoked) throw new AuthError(400, 'refresh_token_already_used', 'Invalid Refresh Token: Already Used');
        await c.query('update standin.refresh_tokens set revoked = true where token_hash = $1', [sha256(token)]);
        const user = await this.userById(c, row.user_id);
        if (!user) throw new AuthError(400, 'refresh_token_not_found', 'Invalid Refresh Token: Refresh Token Not Found');
        return this.sessionAnswer(c, user, row.session_id, row.amr);
      });
    }
    if (grant === 'pkce') {
      const code = str(body, 'auth_code') ?? '';
      const verifier = str(body, 'code_verifier') ?? '';
      if (!code || !verifier) throw new AuthError(400, 'validation_failed', 'invalid request: both auth code and code verifier should be non-empty');
      return this.db.adminTx(async (c) => {
        const r = await c.query<{ user_id: string; provider: string; code_challenge: string; code_challenge_method: string; age: number }>(
          `select user_id, provider, code_challenge, code_challenge_method,
                  extract(epoch from now() - created_at)::float8 as age
             from standin.flow_states where auth_code::text = $1 for update`,
          [code],
        );
        const flow = r.rows[0];
        if (!flow || flow.age > FLOW_STATE_SECONDS) {
          throw new AuthError(404, 'flow_state_not_found', 'invalid flow state, no valid flow state found');
        }
        const derived = flow.code_challenge_method === 's256'
          ? createHash('sha256').update(verifier).digest('base64url')
          : verifier;
        const a = Buffer.from(derived);
        const b = Buffer.from(flow.code_challenge);
        if (a.length !== b.length || !timingSafeEqual(a, b)) {
          throw new AuthError(403, 'bad_code_verifier', 'code challenge does not match previously saved code verifier');
        }
        // Single use: the flow is gone once it yielded a session.
        await c.query('delete from standin.flow_states where auth_code::text = $1', [code]);
        const user = await this.userById(c, flow.user_id);
        if (!user) throw new AuthError(404, 'user_not_found', 'User not found');
        return this.issueSession(c, user, 'oauth');
      });
    }
    throw new AuthError(400, 'unsupported_grant_type', 'unsupported_grant_type');
  }

  private async verify(req: Req): Promise<Res> {
    const body = jsonBody(req);
    const email = (str(body, 'email') ?? '').trim();
    const token = (str(body, 'token') ?? '').trim();
    const type = str(body, 'type') ?? '';
    const kinds = type === 'signup' ? ['signup'] : type === 'recovery' ? ['recovery'] : type === 'email' ? ['signup', 'recovery'] : null;
    if (!kinds) throw new AuthError(400, 'validation_failed', 'Verify requires a verification type');
    if (!email || !token) throw new AuthError(400, 'validation_failed', 'Only an email address or phone number should be provided on verify');
    const res = await this.db.adminTx(async (c) => {
      const user = await this.userByEmail(c, email);
      const kind = user && /^\d+$/.test(token) ? await this.takeCode(c, user, kinds, token) : undefined;
      if (!user || !kind) {
        // A live code survives only a few wrong guesses, so 8 digits cannot be walked through.
        if (user) {
          await c.query('update standin.otp_codes set attempts = attempts + 1 where user_id = $1 and kind = any($2)', [user.id, kinds]);
          await c.query('delete from standin.otp_codes where user_id = $1 and attempts >= $2', [user.id, MAX_CODE_ATTEMPTS]);
        }
        return undefined;
      }
      let current = user;
      if (!user.email_confirmed_at) {
        const r = await c.query<UserRow>(
          'update auth.users set email_confirmed_at = now(), updated_at = now() where id = $1 returning *',
          [user.id],
        );
        current = r.rows[0];
      }
      return this.issueSession(c, current, 'otp');
    });
    if (!res) throw new AuthError(403, 'otp_expired', 'Token has expired or is invalid');
    return res;
  }

  private async resend(req: Req): Promise<Res> {
    const body = jsonBody(req);
    const type = str(body, 'type');
    if (type !== 'signup') throw new AuthError(400, 'validation_failed', 'Missing one of these types: signup, email_change, sms, phone_change');
    const email = this.checkEmail(str(body, 'email'));
    return this.db.adminTx(async (c) => {
      const user = await this.userByEmail(c, email);
      // Unknown or confirmed addresses get the same answer, without an e-mail.
      if (user && !user.email_confirmed_at) await this.sendCode(c, user, 'signup');
      return json(200, {});
    });
  }

  private async recover(req: Req): Promise<Res> {
    const body = jsonBody(req);
    const email = this.checkEmail(str(body, 'email'));
    return this.db.adminTx(async (c) => {
      const user = await this.userByEmail(c, email);
      if (user) await this.sendCode(c, user, 'recovery');
      return json(200, {});
    });
  }

  private async getUser(req: Req): Promise<Res> {
    return this.db.adminTx(async (c) => {
      const { user } = await this.caller(c, req);
      return json(200, await this.userJson(c, user));
    });
  }

  private async updateUser(req: Req): Promise<Res> {
    const body = jsonBody(req);
    return this.db.adminTx(async (c) => {
      const { user } = await this.caller(c, req);
      const password = str(body, 'password');
      const data = typeof body === 'object' && body !== null ? (body as Record<string, unknown>).data : undefined;
      if (str(body, 'email') !== undefined && str(body, 'email') !== user.email) {
        throw new AuthError(422, 'email_address_not_authorized', 'Email change is not available');
      }
      if (password !== undefined) {
        this.checkPassword(password);
        if (await passwordMatches(password, user.encrypted_password)) {
          throw new AuthError(422, 'same_password', 'New password should be different from the old password.');
        }
        await c.query('update auth.users set encrypted_password = $2, updated_at = now() where id = $1', [
          user.id,
          await hashPassword(password),
        ]);
      }
      if (data !== undefined && typeof data === 'object' && data !== null && !Array.isArray(data)) {
        await c.query(
          'update auth.users set raw_user_meta_data = raw_user_meta_data || $2::jsonb, updated_at = now() where id = $1',
          [user.id, JSON.stringify(data)],
        );
      }
      const fresh = (await this.userById(c, user.id))!;
      return json(200, await this.userJson(c, fresh));
    });
  }

  private async logout(req: Req): Promise<Res> {
    const scope = req.url.searchParams.get('scope') ?? 'global';
    return this.db.adminTx(async (c) => {
      const { user, sessionId } = await this.caller(c, req);
      if (scope === 'local') {
        await c.query('delete from standin.sessions where id = $1', [sessionId]);
      } else if (scope === 'others') {
        await c.query('delete from standin.sessions where user_id = $1 and id <> $2', [user.id, sessionId]);
      } else {
        await c.query('delete from standin.sessions where user_id = $1', [user.id]);
      }
      return empty(204);
    });
  }

  // --- authorisation-code flow with proof key ---------------------------------------------------

  private allowedRedirect(target: string | null): string {
    if (target) {
      try {
        const url = new URL(target);
        const bare = `${url.protocol}//${url.host}`;
        if (this.settings.redirectAllowList.includes(bare) && (url.pathname === '/' || url.pathname === '')) {
          return target;
        }
      } catch {
        // not an address: fall back to the site address as the platform does
      }
    }
    return this.settings.siteUrl;
  }

  private async authorize(req: Req): Promise<Res> {
    const q = req.url.searchParams;
    const provider = q.get('provider') ?? '';
    if (!PROVIDERS.has(provider)) throw new AuthError(400, 'validation_failed', 'Unsupported provider: provider is not enabled');
    const challenge = q.get('code_challenge') ?? '';
    const method = (q.get('code_challenge_method') ?? '').toLowerCase();
    if (!/^[A-Za-z0-9._~-]{43,128}$/.test(challenge) || !['s256', 'plain'].includes(method)) {
      throw new AuthError(400, 'validation_failed', 'PKCE flow requires code_challenge and code_challenge_method');
    }
    const redirect = this.allowedRedirect(q.get('redirect_to'));
    const hint = q.get('login_hint') || this.settings.oauthEmail;
    if (hint) return this.finishProvider(provider, hint, challenge, method, redirect);
    // Without a hint the stand-in shows the provider's sign-in page: one e-mail field.
    const esc = (s: string) => s.replace(/[&<>"']/g, (ch) => `&#${ch.charCodeAt(0)};`);
    const fields = { provider, code_challenge: challenge, code_challenge_method: method, redirect_to: redirect };
    const hidden = Object.entries(fields)
      .map(([k, v]) => `<input type="hidden" name="${k}" value="${esc(v)}">`)
      .join('');
    const name = provider === 'google' ? 'Google' : 'Discord';
    const page = `<!doctype html><meta charset="utf-8"><title>${name} (local stand-in)</title>
<form method="post" action="callback">${hidden}
<p>Sign in to Varn with ${name} (local stand-in)</p>
<input type="email" name="email" required autofocus placeholder="E-mail">
<button type="submit">Continue</button></form>`;
    return { status: 200, headers: { 'content-type': 'text/html; charset=utf-8' }, body: page };
  }

  private async callback(req: Req): Promise<Res> {
    const form = new URLSearchParams(req.body.toString('utf8'));
    const provider = form.get('provider') ?? '';
    const challenge = form.get('code_challenge') ?? '';
    const method = form.get('code_challenge_method') ?? '';
    if (!PROVIDERS.has(provider) || !/^[A-Za-z0-9._~-]{43,128}$/.test(challenge) || !['s256', 'plain'].includes(method)) {
      throw new AuthError(400, 'validation_failed', 'Invalid sign-in request');
    }
    return this.finishProvider(provider, form.get('email') ?? '', challenge, method, this.allowedRedirect(form.get('redirect_to')));
  }

  /** The provider vouched for this address: find or create the user, redirect with a code. */
  private async finishProvider(provider: string, rawEmail: string, challenge: string, method: string, redirect: string): Promise<Res> {
    const email = this.checkEmail(rawEmail);
    const code = await this.db.adminTx(async (c) => {
      let user = await this.userByEmail(c, email);
      if (!user) {
        const r = await c.query<UserRow>('insert into auth.users (email, email_confirmed_at) values ($1, now()) returning *', [email]);
        user = r.rows[0];
      } else if (!user.email_confirmed_at) {
        await c.query('update auth.users set email_confirmed_at = now(), updated_at = now() where id = $1', [user.id]);
      }
      await c.query(
        `insert into standin.identities (user_id, provider, provider_id, email) values ($1, $2, $3, $4)
         on conflict (provider, provider_id) do nothing`,
        [user.id, provider, sha256(`${provider}:${email}`).slice(0, 21), email],
      );
      const f = await c.query<{ auth_code: string }>(
        `insert into standin.flow_states (user_id, provider, code_challenge, code_challenge_method)
         values ($1, $2, $3, $4) returning auth_code`,
        [user.id, provider, challenge, method],
      );
      return f.rows[0].auth_code;
    });
    const target = new URL(redirect);
    target.searchParams.set('code', code);
    return empty(302, { location: target.toString() });
  }
}
