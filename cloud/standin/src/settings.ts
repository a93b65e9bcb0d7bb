// Settings of the stand-in. Secrets come from the environment (the start script generates them
// per data folder); nothing secret is built in.
import { randomBytes } from 'node:crypto';

export interface Settings {
  host: string;
  port: number;
  /** Socket folder of the private PostgreSQL server. */
  pgHost: string;
  pgPort: number;
  pgDatabase: string;
  /** Owner connection, as the platform's own auth server and gateway use. */
  pgAdminUser: string;
  /** The REST layer's login role, which switches to anon/authenticated per request. */
  pgApiUser: string;
  jwtSecret: string;
  publishableKey: string;
  /** Guards the test hooks (mailbox, reset, recorded requests, refresh). */
  hookKey: string;
  /** The deployment's maximum rows per response (cloud/README.md). */
  maxRows: number;
  jwtExpirySeconds: number;
  otpLength: number;
  otpExpirySeconds: number;
  /** Minimum time between two e-mails to one address. */
  emailIntervalSeconds: number;
  minPasswordLength: number;
  siteUrl: string;
  redirectAllowList: string[];
  /** When set, the provider stand-in signs this address in without showing its page. */
  oauthEmail: string;
}

function num(env: NodeJS.ProcessEnv, name: string, fallback: number): number {
  const raw = env[name];
  if (raw === undefined || raw === '') return fallback;
  const value = Number(raw);
  if (!Number.isInteger(value) || value < 0) throw new Error(`${name} must be a whole number`);
  return value;
}

function secret(env: NodeJS.ProcessEnv, name: string): string {
  const value = env[name];
  if (value === undefined || value.length < 32) {
    throw new Error(`${name} must be set to at least 32 characters`);
  }
  return value;
}

export function settingsFromEnv(env: NodeJS.ProcessEnv = process.env): Settings {
  const host = env.STANDIN_HOST ?? '127.0.0.1';
  if (!/^(127\.\d+\.\d+\.\d+|::1|localhost)$/.test(host)) {
    throw new Error('STANDIN_HOST must be a loopback address');
  }
  const key = env.STANDIN_PUBLISHABLE_KEY ?? '';
  if (!/^sb_publishable_[A-Za-z0-9_-]{16,}$/.test(key)) {
    throw new Error('STANDIN_PUBLISHABLE_KEY must look like sb_publishable_<random>');
  }
  return {
    host,
    port: num(env, 'STANDIN_PORT', 54321),
    pgHost: env.STANDIN_PGHOST ?? '/tmp',
    pgPort: num(env, 'STANDIN_PGPORT', 5432),
    pgDatabase: env.STANDIN_PGDATABASE ?? 'postgres',
    pgAdminUser: env.STANDIN_PGADMIN ?? 'postgres',
    pgApiUser: env.STANDIN_PGAPI ?? 'authenticator',
    jwtSecret: secret(env, 'STANDIN_JWT_SECRET'),
    publishableKey: key,
    hookKey: secret(env, 'STANDIN_HOOK_KEY'),
    maxRows: num(env, 'STANDIN_MAX_ROWS', 5000),
    jwtExpirySeconds: num(env, 'STANDIN_JWT_EXPIRY', 3600),
    otpLength: 8,
    otpExpirySeconds: num(env, 'STANDIN_OTP_EXPIRY', 3600),
    emailIntervalSeconds: num(env, 'STANDIN_EMAIL_INTERVAL', 60),
    minPasswordLength: num(env, 'STANDIN_MIN_PASSWORD', 6),
    siteUrl: env.STANDIN_SITE_URL ?? 'http://127.0.0.1:17170',
    oauthEmail: env.STANDIN_OAUTH_EMAIL ?? '',
    redirectAllowList: (env.STANDIN_REDIRECT_ALLOW ?? 'http://127.0.0.1:17170').split(',').filter(Boolean),
  };
}

/** Fresh random secrets, for tests and for a first start. */
export function randomSecrets(): { jwtSecret: string; publishableKey: string; hookKey: string } {
  return {
    jwtSecret: randomBytes(32).toString('base64url'),
    publishableKey: `sb_publishable_${randomBytes(18).toString('base64url')}`,
    hookKey: randomBytes(24).toString('base64url'),
  };
}
