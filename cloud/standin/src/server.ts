// The stand-in's HTTP front: the gateway's API-key check and CORS, then auth, REST, functions
// and the test hooks. Everything else answers 404.
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { timingSafeEqual } from 'node:crypto';
import { createReportBugHandler, type BugReport, type HandlerDeps } from '../../functions/report-bug/handler.ts';
import { AuthServer, Mailbox } from './auth.ts';
import { loadCatalog, type Catalog } from './catalog.ts';
import { Database, ROLES, type Role } from './db.ts';
import { header, json, type Req, type Res } from './http.ts';
import { JwtError, verifyJwt } from './jwt.ts';
import { RestServer, type Caller } from './rest.ts';
import type { Settings } from './settings.ts';

const MAX_BODY = 32 * 1024 * 1024;
const CORS: Record<string, string> = {
  'access-control-allow-origin': '*',
  'access-control-allow-methods': 'GET, POST, PUT, PATCH, DELETE, OPTIONS, HEAD',
  'access-control-allow-headers':
    'authorization, apikey, content-type, prefer, accept, accept-profile, content-profile, range, x-client-info, x-supabase-api-version, x-region, x-retry-count',
  'access-control-expose-headers': 'content-range, content-location, x-supabase-api-version, retry-after',
  'access-control-max-age': '600',
};

export interface RecordedRequest {
  at: string;
  method: string;
  path: string;
  query: string;
  status: number;
}

function sameSecret(a: string, b: string): boolean {
  const x = Buffer.from(a);
  const y = Buffer.from(b);
  return x.length === y.length && timingSafeEqual(x, y);
}

export class Standin {
  readonly db: Database;
  readonly mailbox = new Mailbox();
  readonly requests: RecordedRequest[] = [];
  /** Bug reports the function stored, screenshots included (test-only memory). */
  readonly reports: BugReport[] = [];
  private catalog: Catalog = { relations: new Map(), procedures: new Map() };
  private server?: Server;
  private readonly auth: AuthServer;
  private readonly rest: RestServer;
  private readonly reportBugDeps: HandlerDeps;

  constructor(readonly settings: Settings) {
    this.db = new Database(settings);
    this.auth = new AuthServer(this.db, settings, this.mailbox, () => this.url);
    this.rest = new RestServer(this.db, () => this.catalog, settings.maxRows);
    this.reportBugDeps = {
      storage: {
        save: async (report) => {
          await this.db.adminTx((c) =>
            c.query(
              `insert into public.bug_reports (created_at, user_id, type, description, context, logs, screenshot_paths)
               values ($1, $2, $3, $4, $5, $6, $7)`,
              [report.receivedAt, report.userId, report.type, report.description,
                JSON.stringify({ ...report.context, screenshot_names: report.screenshots.map((s) => s.name) }),
                report.logs, report.screenshots.map((s, i) => `standin/${i}.${s.contentType.slice(6)}`)],
            ),
          );
          this.reports.push(report);
          if (this.reports.length > 50) this.reports.shift();
        },
      },
      rateLimit: {
        take: async (key, _now, limit, windowMs) => {
          const r = await this.db.adminTx((c) =>
            c.query<{ t: Date | null }>('select public.take_bug_report_slot($1, $2, make_interval(secs => $3)) as t', [
              key, limit, Math.round(windowMs / 1000),
            ]),
          );
          const t = r.rows[0].t;
          return t ? { ok: false, retryAt: t } : { ok: true };
        },
      },
      resolveUser: async (request) => {
        const token = request.headers.get('authorization')?.replace(/^Bearer\s+/i, '') ?? '';
        if (!token || token === this.settings.publishableKey) return null;
        const claims = verifyJwt(token, this.settings.jwtSecret);
        return typeof claims.sub === 'string' ? claims.sub : null;
      },
    };
  }

  get url(): string {
    const addr = this.server?.address() as AddressInfo | null;
    const host = this.settings.host.includes(':') ? `[${this.settings.host}]` : this.settings.host;
    return `http://${host}:${addr ? addr.port : this.settings.port}`;
  }

  async start(): Promise<string> {
    this.catalog = await loadCatalog(this.db.admin);
    this.server = createServer((req, res) => void this.serve(req, res));
    await new Promise<void>((resolve, reject) => {
      this.server!.once('error', reject);
      this.server!.listen(this.settings.port, this.settings.host, () => resolve());
    });
    return this.url;
  }

  async stop(): Promise<void> {
    if (this.server) {
      this.server.closeAllConnections();
      await new Promise<void>((resolve) => this.server!.close(() => resolve()));
    }
    await this.db.close();
  }

  private async serve(inc: IncomingMessage, out: ServerResponse): Promise<void> {
    let res: Res;
    let req: Req | undefined;
    try {
      const body = await readBody(inc);
      req = {
        method: inc.method ?? 'GET',
        url: new URL(inc.url ?? '/', 'http://standin.invalid'),
        headers: inc.headers,
        body: body ?? Buffer.alloc(0),
        remoteAddress: inc.socket.remoteAddress ?? '',
      };
      res = body === null ? json(413, { message: 'Payload too large' }) : await this.route(req);
    } catch (e) {
      console.error('standin: request failed:', e instanceof Error ? e.message : e);
      res = json(500, { message: 'Internal error of the stand-in' });
    }
    const path = req?.url.pathname ?? '';
    if (!path.startsWith('/__standin/')) {
      // Method, path, query and status only: never headers or bodies (keys, tokens, passwords).
      const query = new URLSearchParams(req?.url.search ?? '');
      query.delete('apikey');
      const q = query.toString();
      this.requests.push({ at: new Date().toISOString(), method: req?.method ?? '', path, query: q ? `?${decodeURIComponent(q)}` : '', status: res.status });
      if (this.requests.length > 2000) this.requests.shift();
    }
    out.writeHead(res.status, { ...CORS, ...res.headers });
    out.end(req?.method === 'HEAD' ? undefined : res.body);
  }

  private async route(req: Req): Promise<Res> {
    const path = req.url.pathname;
    if (req.method === 'OPTIONS') {
      // Preflight: every header the page asks for, as the platform's gateway allows.
      const asked = header(req, 'access-control-request-headers');
      return { status: 204, headers: asked ? { 'access-control-allow-headers': asked.replace(/[^A-Za-z0-9, _-]/g, '').slice(0, 1000) } : {}, body: '' };
    }
    if (path.startsWith('/__standin/')) return this.hook(req, path.slice('/__standin'.length));
    const m = /^\/(auth|rest|functions)\/v1(\/.*)?$/.exec(path);
    if (!m) return json(404, { message: 'no Route matched with those values' });
    const [, service, rest = '/'] = m;
    // The provider pages are opened in a browser without the key, as on the platform.
    const browser = service === 'auth' && (rest === '/authorize' || rest === '/callback');
    if (!browser) {
      const key = header(req, 'apikey') ?? req.url.searchParams.get('apikey');
      if (!key) return json(401, { message: 'No API key found in request', hint: 'No `apikey` request header or url param was found.' });
      if (!sameSecret(key, this.settings.publishableKey)) return json(401, { message: 'Invalid API key', hint: 'Double check your Supabase `anon` or `service_role` API key.' });
      if (service === 'rest') req.url.searchParams.delete('apikey');
    }
    if (service === 'auth') return this.auth.handle(req, rest);
    if (service === 'rest') {
      // Only the public schema is exposed, as deployed.
      for (const h of ['accept-profile', 'content-profile']) {
        const profile = header(req, h);
        if (profile !== undefined && profile !== 'public') {
          return json(406, { code: 'PGRST106', details: null, hint: 'Only the following schemas are exposed: public', message: 'Invalid schema: ' + profile.slice(0, 60) });
        }
      }
      const caller = this.caller(req);
      if ('status' in caller) return caller;
      return this.rest.handle(req, rest, caller);
    }
    if (rest === '/report-bug') return this.invokeReportBug(req);
    return json(404, { code: 'NOT_FOUND', message: 'Requested function was not found' });
  }

  /** The REST layer's role and claims: the publishable key is anon, a token carries its role. */
  private caller(req: Req): Caller | Res {
    const auth = header(req, 'authorization');
    const token = auth?.replace(/^Bearer\s+/i, '') ?? '';
    if (!token || token === this.settings.publishableKey) {
      return { role: 'anon', claims: { role: 'anon', iss: 'supabase' } };
    }
    try {
      const claims = verifyJwt(token, this.settings.jwtSecret);
      const role = claims.role;
      if (typeof role !== 'string' || !ROLES.includes(role as Role)) {
        return json(401, { code: 'PGRST301', details: null, hint: null, message: 'JWT role is not allowed' });
      }
      return { role: role as Role, claims };
    } catch (e) {
      if (e instanceof JwtError && e.expired) return json(401, { code: 'PGRST303', details: null, hint: null, message: 'JWT expired' });
      return json(401, { code: 'PGRST301', details: null, hint: null, message: e instanceof Error ? e.message : 'invalid JWT' });
    }
  }

  private async invokeReportBug(req: Req): Promise<Res> {
    const headers = new Headers();
    for (const [k, v] of Object.entries(req.headers)) {
      if (v !== undefined) headers.set(k, Array.isArray(v) ? v.join(', ') : v);
    }
    const hasBody = req.method !== 'GET' && req.method !== 'HEAD';
    const request = new Request(`${this.url}/functions/v1/report-bug`, {
      method: req.method,
      headers,
      body: hasBody ? new Uint8Array(req.body) : undefined,
    });
    // No proxy stands in front of the stand-in: the peer address is the client's.
    const handler = createReportBugHandler({ ...this.reportBugDeps, clientAddress: () => req.remoteAddress });
    const response = await handler(request);
    const body = Buffer.from(await response.arrayBuffer());
    const out: Record<string, string> = {};
    response.headers.forEach((v, k) => (out[k] = v));
    return { status: response.status, headers: out, body };
  }

  // --- test hooks -------------------------------------------------------------------------------

  private async hook(req: Req, path: string): Promise<Res> {
    const key = header(req, 'x-standin-hook-key') ?? '';
    if (!sameSecret(key, this.settings.hookKey)) return json(401, { message: 'hook key required' });
    const route = `${req.method} ${path}`;
    if (route === 'GET /mailbox') {
      const email = req.url.searchParams.get('email');
      return json(200, email ? this.mailbox.for(email) : this.mailbox.messages);
    }
    if (route === 'GET /requests') return json(200, this.requests);
    if (route === 'POST /reset') {
      await this.reset();
      return json(200, {});
    }
    if (route === 'POST /refresh') {
      await this.refreshCommunity();
      return json(200, {});
    }
    return json(404, { message: 'unknown hook' });
  }

  /** Removes every account (and with them profiles, runs, facts), reports and recorded state. */
  async reset(): Promise<void> {
    await this.db.adminTx(async (c) => {
      // Everything that hangs off an account goes with auth.users; the rate-limit slots have no owner.
      await c.query('truncate auth.users cascade');
      if ((await c.query("select to_regclass('public.bug_report_slots') as t")).rows[0].t) {
        await c.query('truncate public.bug_report_slots');
      }
      if ((await c.query("select to_regclass('public.bug_reports') as t")).rows[0].t) {
        await c.query('truncate public.bug_reports');
      }
    });
    this.mailbox.clear();
    this.requests.length = 0;
    this.reports.length = 0;
    await this.refreshCommunity();
  }

  async refreshCommunity(): Promise<void> {
    const r = await this.db.admin.query<{ name: string }>(
      `select p.proname as name from pg_proc p join pg_namespace n on n.oid = p.pronamespace
        where n.nspname = 'public' and p.proname = 'refresh_community_stats' and p.pronargs = 0`,
    );
    if (r.rowCount) await this.db.admin.query('select public.refresh_community_stats()');
  }
}

/** The request body, or null when it exceeds the stand-in's limit. */
function readBody(inc: IncomingMessage): Promise<Buffer | null> {
  return new Promise((resolve, reject) => {
    const chunks: Buffer[] = [];
    let size = 0;
    let over = false;
    inc.on('data', (chunk: Buffer) => {
      size += chunk.length;
      if (size > MAX_BODY) over = true;
      else chunks.push(chunk);
    });
    inc.on('end', () => resolve(over ? null : Buffer.concat(chunks)));
    inc.on('error', reject);
  });
}
