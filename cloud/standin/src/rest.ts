// The REST layer: the query grammar the client library sends (select, horizontal filters, order,
// limit/offset, on_conflict, columns, Prefer, single-object Accept) over the closed list of
// relations and procedures. Client text only ever travels as bound parameters; identifiers come
// from the catalogue and are quoted.
import type pg from 'pg';
import { quote, type Catalog, type Procedure, type Relation } from './catalog.ts';
import type { Database, Role } from './db.ts';
import { BodyError, empty, header, json, jsonBody, type Req, type Res } from './http.ts';

const OBJECT_ACCEPT = 'application/vnd.pgrst.object+json';
const RESERVED = new Set(['select', 'order', 'limit', 'offset', 'on_conflict', 'columns']);
const OPERATORS: Record<string, string> = { eq: '=', neq: '<>', gt: '>', gte: '>=', lt: '<', lte: '<=', like: 'like', ilike: 'ilike' };
const IS_VALUES: Record<string, string> = { null: 'null', true: 'true', false: 'false', unknown: 'unknown' };

export class RestError extends Error {
  constructor(
    readonly status: number,
    readonly code: string,
    message: string,
    readonly details: string | null = null,
    readonly hint: string | null = null,
  ) {
    super(message);
  }
  toRes(): Res {
    return json(this.status, { code: this.code, details: this.details, hint: this.hint, message: this.message });
  }
}

const parseError = (what: string, details: string) =>
  new RestError(400, 'PGRST100', `"failed to parse ${what} parameter (${details})"`, details);

/** Bound parameters of one statement. */
class Params {
  values: unknown[] = [];
  add(value: unknown): string {
    this.values.push(value);
    return `$${this.values.length}`;
  }
}

interface Filter {
  column: string;
  negate: boolean;
  op: string;
  value: string;
}

interface Order {
  column: string;
  desc: boolean;
  nulls?: 'first' | 'last';
}

interface Query {
  select: string[] | null; // null = every column
  filters: Filter[];
  order: Order[];
  limit?: number;
  offset?: number;
}

function parseSelect(raw: string | null, columns: Map<string, string>, relName: string): string[] | null {
  if (raw === null || raw.trim() === '' || raw.trim() === '*') return null;
  const out: string[] = [];
  for (const item of raw.split(',')) {
    const name = item.trim();
    if (name === '*') return null;
    if (!/^[A-Za-z_][A-Za-z0-9_]*$/.test(name)) throw parseError('select', `unexpected "${name.slice(0, 40)}"`);
    if (!columns.has(name)) throw new RestError(400, '42703', `column ${relName}.${name} does not exist`);
    out.push(name);
  }
  return out;
}

function parseOrder(raw: string | null, columns: Map<string, string>, relName: string): Order[] {
  if (!raw) return [];
  return raw.split(',').map((item) => {
    const [column, ...mods] = item.trim().split('.');
    if (!columns.has(column)) throw new RestError(400, '42703', `column ${relName}.${column} does not exist`);
    const order: Order = { column, desc: false };
    for (const m of mods) {
      if (m === 'asc') order.desc = false;
      else if (m === 'desc') order.desc = true;
      else if (m === 'nullsfirst') order.nulls = 'first';
      else if (m === 'nullslast') order.nulls = 'last';
      else throw parseError('order', `unexpected "${m.slice(0, 20)}"`);
    }
    return order;
  });
}

function parseCount(raw: string | null, what: string): number | undefined {
  if (raw === null) return undefined;
  if (!/^\d{1,9}$/.test(raw)) throw parseError(what, `unexpected "${raw.slice(0, 20)}"`);
  return Number(raw);
}

function parseFilter(column: string, raw: string): Filter {
  let rest = raw;
  let negate = false;
  if (rest.startsWith('not.')) {
    negate = true;
    rest = rest.slice(4);
  }
  const dot = rest.indexOf('.');
  if (dot < 0) throw parseError('filter', `unexpected "${raw.slice(0, 20)}"`);
  const op = rest.slice(0, dot);
  const value = rest.slice(dot + 1);
  if (!(op in OPERATORS) && op !== 'is' && op !== 'in') throw parseError('filter', `unknown operator "${op.slice(0, 20)}"`);
  return { column, negate, op, value };
}

/** Splits "(a,b,"c,d")" into its items, honouring double quotes and backslash escapes. */
function parseList(value: string): string[] {
  if (!value.startsWith('(') || !value.endsWith(')')) throw parseError('filter', 'in requires a parenthesised list');
  const body = value.slice(1, -1);
  const items: string[] = [];
  let cur = '';
  let quoted = false;
  let wasQuoted = false;
  for (let i = 0; i < body.length; i++) {
    const ch = body[i];
    if (quoted) {
      if (ch === '\\' && i + 1 < body.length) cur += body[++i];
      else if (ch === '"') quoted = false;
      else cur += ch;
    } else if (ch === '"') {
      quoted = true;
      wasQuoted = true;
    } else if (ch === ',') {
      items.push(wasQuoted ? cur : cur.trim());
      cur = '';
      wasQuoted = false;
    } else cur += ch;
  }
  if (quoted) throw parseError('filter', 'unclosed quote');
  if (body.length > 0) items.push(wasQuoted ? cur : cur.trim());
  return items;
}

function parseQuery(url: URL, columns: Map<string, string>, relName: string, extraReserved: Set<string> = new Set()): Query {
  const p = url.searchParams;
  const filters: Filter[] = [];
  for (const [key, value] of p) {
    if (RESERVED.has(key) || extraReserved.has(key)) continue;
    if (key === 'or' || key === 'and' || key === 'not.or' || key === 'not.and') throw parseError('logic tree', 'not supported');
    if (!columns.has(key)) throw new RestError(400, '42703', `column ${relName}.${key} does not exist`);
    filters.push(parseFilter(key, value));
  }
  return {
    select: parseSelect(p.get('select'), columns, relName),
    filters,
    order: parseOrder(p.get('order'), columns, relName),
    limit: parseCount(p.get('limit'), 'limit'),
    offset: parseCount(p.get('offset'), 'offset'),
  };
}

function whereSql(filters: Filter[], columns: Map<string, string>, alias: string, params: Params): string {
  if (filters.length === 0) return '';
  const parts = filters.map((f) => {
    const col = `${alias}.${quote(f.column)}`;
    const type = columns.get(f.column)!;
    let cond: string;
    if (f.op === 'is') {
      const v = IS_VALUES[f.value.toLowerCase()];
      if (!v) throw parseError('filter', `is requires null, true, false or unknown`);
      cond = `${col} is ${v}`;
    } else if (f.op === 'in') {
      cond = `${col} = any(${params.add(parseList(f.value))}::${type}[])`;
    } else if (f.op === 'like' || f.op === 'ilike') {
      cond = `${col}::text ${OPERATORS[f.op]} ${params.add(f.value.replaceAll('*', '%'))}`;
    } else {
      cond = `${col} ${OPERATORS[f.op]} ${params.add(f.value)}::${type}`;
    }
    return f.negate ? `not (${cond})` : cond;
  });
  return ` where ${parts.join(' and ')}`;
}

function orderSql(order: Order[], alias: string): string {
  if (order.length === 0) return '';
  const items = order.map((o) => {
    let s = `${alias}.${quote(o.column)} ${o.desc ? 'desc' : 'asc'}`;
    if (o.nulls) s += ` nulls ${o.nulls}`;
    return s;
  });
  return ` order by ${items.join(', ')}`;
}

function selectList(select: string[] | null, alias: string): string {
  return select === null ? `${alias}.*` : select.map((c) => `${alias}.${quote(c)}`).join(', ');
}

/** Only the selected columns come back; a minimal answer needs no read of the row at all. */
function returning(q: Query, representation: boolean): string {
  return representation ? ` returning ${selectList(q.select, 'pgrst_t')}` : ' returning 1';
}

/** The Prefer header's tokens, from every Prefer header sent. */
function preferences(req: Req): Map<string, string> {
  const out = new Map<string, string>();
  for (const token of (header(req, 'prefer') ?? '').split(',')) {
    const [k, v] = token.trim().split('=');
    if (k) out.set(k, v ?? '');
  }
  return out;
}

function wantsObject(req: Req): boolean {
  const accept = header(req, 'accept') ?? '';
  return accept.split(',').some((a) => a.trim().startsWith(OBJECT_ACCEPT));
}

class Rollback extends Error {
  constructor(readonly res: Res) {
    super('rollback');
  }
}

/** Shapes an array answer; a single-object request with 0 or several rows is the "no row" error. */
function answer(status: number, rowsJson: string, count: number, single: boolean, offset = 0): Res {
  const range = count === 0 ? '*/*' : `${offset}-${offset + count - 1}/*`;
  if (single) {
    if (count !== 1) {
      throw new Rollback(
        new RestError(406, 'PGRST116', 'Cannot coerce the result to a single JSON object', `The result contains ${count} rows`).toRes(),
      );
    }
    const one = JSON.stringify(JSON.parse(rowsJson)[0]);
    return { status, headers: { 'content-type': `${OBJECT_ACCEPT}; charset=utf-8`, 'content-range': range }, body: one };
  }
  return { status, headers: { 'content-type': 'application/json; charset=utf-8', 'content-range': range }, body: rowsJson };
}

/** PostgreSQL errors as the platform's REST layer answers them. */
function pgErrorRes(e: pg.DatabaseError, role: Role): Res {
  const code = e.code ?? '';
  let status = 400;
  if (code === '23505' || code === '23503') status = 409;
  else if (code === '42501') status = role === 'anon' ? 401 : 403;
  else if (code === '42883' || code === '42P01') status = 404;
  else if (code === '25006') status = 405;
  else if (code === 'P0001') status = 400;
  else if (/^(08|53)/.test(code)) status = 503;
  else if (/^(09|25|2D|38|39|3B|40|54|55|57|58|F0|HV|P0|XX)/.test(code)) status = 500;
  return json(status, { code, details: e.detail ?? null, hint: e.hint ?? null, message: e.message });
}

export interface Caller {
  role: Role;
  claims: Record<string, unknown>;
}

export class RestServer {
  constructor(
    private readonly db: Database,
    private readonly catalog: () => Catalog,
    private readonly maxRows: number,
  ) {}

  async handle(req: Req, path: string, caller: Caller): Promise<Res> {
    try {
      const rpc = /^\/rpc\/([A-Za-z0-9_]+)$/.exec(path);
      if (rpc) return await this.rpc(req, rpc[1], caller);
      const rel = /^\/([A-Za-z0-9_]+)$/.exec(path);
      const relation = rel ? this.catalog().relations.get(rel[1]) : undefined;
      if (!relation) {
        const name = rel ? rel[1] : path.slice(1, 60);
        return new RestError(404, 'PGRST205', `Could not find the table 'public.${name}' in the schema cache`).toRes();
      }
      switch (req.method) {
        case 'GET':
        case 'HEAD':
          return await this.read(req, relation, caller);
        case 'POST':
          return await this.insert(req, relation, caller);
        case 'PATCH':
          return await this.update(req, relation, caller);
        case 'DELETE':
          return await this.remove(req, relation, caller);
        default:
          return new RestError(405, 'PGRST117', `Unsupported HTTP method: ${req.method.slice(0, 10)}`).toRes();
      }
    } catch (e) {
      if (e instanceof Rollback) return e.res;
      if (e instanceof RestError) return e.toRes();
      if (e instanceof BodyError) return new RestError(400, 'PGRST102', 'Empty or invalid json').toRes();
      if (e && typeof e === 'object' && 'severity' in e) return pgErrorRes(e as pg.DatabaseError, caller.role);
      throw e;
    }
  }

  private run<T>(caller: Caller, readOnly: boolean, fn: (c: pg.PoolClient) => Promise<T>): Promise<T> {
    return this.db.requestTx(caller.role, caller.claims, readOnly, fn);
  }

  private limitOf(q: Query): number {
    return Math.min(q.limit ?? this.maxRows, this.maxRows);
  }

  private async read(req: Req, rel: Relation, caller: Caller): Promise<Res> {
    const q = parseQuery(req.url, rel.columns, rel.name);
    const params = new Params();
    const sql =
      `select count(*)::int as n, coalesce(json_agg(_r), '[]')::text as body from (` +
      `select ${selectList(q.select, 'pgrst_t')} from public.${quote(rel.name)} as pgrst_t` +
      whereSql(q.filters, rel.columns, 'pgrst_t', params) +
      orderSql(q.order, 'pgrst_t') +
      ` limit ${params.add(this.limitOf(q))} offset ${params.add(q.offset ?? 0)}) _r`;
    const res = await this.run(caller, true, async (c) => {
      const r = await c.query<{ n: number; body: string }>(sql, params.values);
      return answer(200, r.rows[0].body, r.rows[0].n, wantsObject(req), q.offset ?? 0);
    });
    return req.method === 'HEAD' ? { ...res, body: '' } : res;
  }

  /** Columns a body may write: the `columns` parameter or the keys of the (first) object. */
  private bodyColumns(req: Req, rel: Relation, body: unknown): string[] {
    const fromParam = req.url.searchParams.get('columns');
    let names: string[];
    if (fromParam !== null) {
      names = fromParam.split(',').map((c) => c.trim().replace(/^"(.*)"$/, '$1'));
    } else {
      const first = Array.isArray(body) ? body[0] : body;
      names = first && typeof first === 'object' ? Object.keys(first) : [];
    }
    for (const n of names) {
      if (!rel.columns.has(n)) {
        throw new RestError(400, 'PGRST204', `Could not find the '${n.slice(0, 60)}' column of '${rel.name}' in the schema cache`);
      }
    }
    return [...new Set(names)];
  }

  private async insert(req: Req, rel: Relation, caller: Caller): Promise<Res> {
    if (!rel.table) throw new RestError(405, 'PGRST', `Cannot insert into the view '${rel.name}'`);
    const body = jsonBody(req);
    const isArray = Array.isArray(body);
    if (!isArray && (typeof body !== 'object' || body === null)) throw new BodyError();
    if (isArray && !body.every((x) => typeof x === 'object' && x !== null && !Array.isArray(x))) throw new BodyError();
    const q = parseQuery(req.url, rel.columns, rel.name);
    if (q.filters.length || q.limit !== undefined || q.offset !== undefined) {
      throw parseError('insert', 'filters, limit and offset do not apply to an insert');
    }
    const cols = this.bodyColumns(req, rel, body);
    const prefer = preferences(req);
    const representation = prefer.get('return') === 'representation';
    const resolution = prefer.get('resolution');
    const params = new Params();
    const table = `public.${quote(rel.name)}`;
    const colList = cols.map(quote).join(', ');
    const rows = `json_populate_recordset(null::${table}, ${params.add(JSON.stringify(isArray ? body : [body]))}::json)`;
    let sql = cols.length
      ? `insert into ${table} as pgrst_t (${colList}) select ${colList} from ${rows} _`
      : `insert into ${table} as pgrst_t default values`;
    if (resolution === 'ignore-duplicates' || resolution === 'merge-duplicates') {
      const target = req.url.searchParams.get('on_conflict');
      const conflict = target
        ? target.split(',').map((c) => {
            const name = c.trim();
            if (!rel.columns.has(name)) throw new RestError(400, '42703', `column ${rel.name}.${name} does not exist`);
            return name;
          })
        : rel.primaryKey;
      if (conflict.length === 0) throw new RestError(400, '42P10', 'there is no unique or exclusion constraint matching the ON CONFLICT specification');
      sql += ` on conflict (${conflict.map(quote).join(', ')})`;
      const updates = cols.filter((c) => !conflict.includes(c));
      if (resolution === 'ignore-duplicates' || updates.length === 0) sql += ' do nothing';
      else sql += ` do update set ${updates.map((c) => `${quote(c)} = excluded.${quote(c)}`).join(', ')}`;
    }
    sql += returning(q, representation);
    return this.mutate(req, caller, sql, params, q, representation, 201);
  }

  private async update(req: Req, rel: Relation, caller: Caller): Promise<Res> {
    if (!rel.table) throw new RestError(405, 'PGRST', `Cannot update the view '${rel.name}'`);
    const body = jsonBody(req);
    if (typeof body !== 'object' || body === null || Array.isArray(body)) throw new BodyError();
    const q = parseQuery(req.url, rel.columns, rel.name);
    if (q.limit !== undefined || q.offset !== undefined || q.order.length) {
      throw parseError('update', 'limit, offset and order do not apply here');
    }
    const cols = this.bodyColumns(req, rel, body);
    const representation = preferences(req).get('return') === 'representation';
    if (cols.length === 0) {
      // Nothing to change: the platform answers the matching rows unchanged (none without return).
      return representation ? this.read(new RequestLike(req, 'GET'), rel, caller) : empty(204);
    }
    const params = new Params();
    const table = `public.${quote(rel.name)}`;
    const record = `json_populate_record(null::${table}, ${params.add(JSON.stringify(body))}::json)`;
    let sql = `update ${table} as pgrst_t set ${cols.map((c) => `${quote(c)} = _.${quote(c)}`).join(', ')} from ${record} _`;
    const where = whereSql(q.filters, rel.columns, 'pgrst_t', params);
    sql += where;
    sql += returning(q, representation);
    return this.mutate(req, caller, sql, params, q, representation, representation ? 200 : 204);
  }

  private async remove(req: Req, rel: Relation, caller: Caller): Promise<Res> {
    if (!rel.table) throw new RestError(405, 'PGRST', `Cannot delete from the view '${rel.name}'`);
    const q = parseQuery(req.url, rel.columns, rel.name);
    if (q.limit !== undefined || q.offset !== undefined || q.order.length) {
      throw parseError('delete', 'limit, offset and order do not apply here');
    }
    const representation = preferences(req).get('return') === 'representation';
    const params = new Params();
    let sql = `delete from public.${quote(rel.name)} as pgrst_t` + whereSql(q.filters, rel.columns, 'pgrst_t', params);
    sql += returning(q, representation);
    return this.mutate(req, caller, sql, params, q, representation, representation ? 200 : 204);
  }

  private async mutate(req: Req, caller: Caller, sql: string, params: Params, q: Query, representation: boolean, status: number): Promise<Res> {
    const wrapped = `with pgrst_source as (${sql}) select count(*)::int as n, ` +
      (representation ? `coalesce(json_agg(_r), '[]')::text as body from (select ${selectList(q.select, 'pgrst_source')} from pgrst_source) _r` : `'' as body from pgrst_source`);
    return this.run(caller, false, async (c) => {
      const r = await c.query<{ n: number; body: string }>(wrapped, params.values);
      const { n, body } = r.rows[0];
      if (!representation) {
        // A single-object request that touched 0 or several rows rolls back, as on the platform.
        if (wantsObject(req) && n !== 1) answer(status, '[]', n, true);
        return empty(status, { 'content-range': `*/*` });
      }
      return answer(status, body, n, wantsObject(req));
    });
  }

  // --- procedures -------------------------------------------------------------------------------

  private async rpc(req: Req, name: string, caller: Caller): Promise<Res> {
    const proc = this.catalog().procedures.get(name);
    let args: Record<string, unknown>;
    if (req.method === 'POST') {
      const body = jsonBody(req) ?? {};
      if (typeof body !== 'object' || body === null || Array.isArray(body)) throw new BodyError();
      args = body as Record<string, unknown>;
    } else if (req.method === 'GET' || req.method === 'HEAD') {
      args = {};
      if (proc) {
        for (const a of proc.args) {
          const v = req.url.searchParams.get(a.name);
          if (v !== null) args[a.name] = v;
        }
      }
    } else {
      return new RestError(405, 'PGRST101', 'Cannot use the ' + req.method.slice(0, 10) + ' method on RPC').toRes();
    }
    const given = Object.keys(args);
    if (!proc || !this.matches(proc, given)) {
      const list = given.join(', ');
      return new RestError(
        404,
        'PGRST202',
        `Could not find the function public.${name}(${list}) in the schema cache`,
        `Searched for the function public.${name} with parameter${given.length === 1 ? '' : 's'} ${list || 'none'} or with a single unnamed json/jsonb parameter, but no matches were found in the schema cache.`,
      ).toRes();
    }
    if (req.method !== 'POST' && !proc.readOnly) {
      return new RestError(405, 'PGRST101', 'Cannot use the GET method on RPC with a volatile function').toRes();
    }
    const extra = new Set(req.method === 'POST' ? [] : proc.args.map((a) => a.name));
    const q = parseQuery(req.url, proc.columns, name, extra);
    const params = new Params();
    const used = proc.args.filter((a) => a.name in args);
    const record = used.length
      ? `json_to_record(${params.add(JSON.stringify(args))}::json) as _(${used.map((a) => `${quote(a.name)} ${a.type}`).join(', ')}), `
      : '';
    const call = `public.${quote(name)}(${used.map((a) => `${quote(a.name)} := _.${quote(a.name)}`).join(', ')})`;
    const from = used.length ? `from ${record}` : 'from ';
    const readOnly = proc.readOnly || req.method !== 'POST';

    return this.run(caller, readOnly, async (c) => {
      if (proc.shape === 'void' || proc.shape === 'scalar') {
        const r = await c.query<{ body: string }>(`select to_json(${call})::text as body ${used.length ? `from ${record.slice(0, -2)}` : ''}`, params.values);
        if (proc.shape === 'void') return empty(204);
        return { status: 200, headers: { 'content-type': 'application/json; charset=utf-8' }, body: r.rows[0].body ?? 'null' };
      }
      if (proc.shape === 'scalars') {
        const r = await c.query<{ n: number; body: string }>(
          `select count(*)::int as n, coalesce(json_agg(_r.v), '[]')::text as body from (select pgrst_t as v ${from}${call} as pgrst_t` +
            ` limit ${params.add(this.limitOf(q))} offset ${params.add(q.offset ?? 0)}) _r`,
          params.values,
        );
        return answer(200, r.rows[0].body, r.rows[0].n, wantsObject(req), q.offset ?? 0);
      }
      const inner =
        `select ${selectList(q.select, 'pgrst_t')} ${from}${call} as pgrst_t` +
        whereSql(q.filters, proc.columns, 'pgrst_t', params) +
        orderSql(q.order, 'pgrst_t') +
        (proc.shape === 'rows' ? ` limit ${params.add(this.limitOf(q))} offset ${params.add(q.offset ?? 0)}` : '');
      const r = await c.query<{ n: number; body: string }>(
        `select count(*)::int as n, coalesce(json_agg(_r), '[]')::text as body from (${inner}) _r`,
        params.values,
      );
      if (proc.shape === 'record') {
        const rows = JSON.parse(r.rows[0].body) as unknown[];
        return json(200, rows[0] ?? null);
      }
      return answer(200, r.rows[0].body, r.rows[0].n, wantsObject(req), q.offset ?? 0);
    });
  }

  /** The platform finds a function by the argument names sent: all required, none unknown. */
  private matches(proc: Procedure, given: string[]): boolean {
    const names = new Set(proc.args.map((a) => a.name));
    return given.every((g) => names.has(g)) && proc.args.every((a) => a.optional || given.includes(a.name));
  }
}

/** The same request seen as a read (for an update that changes nothing). */
class RequestLike implements Req {
  method: string;
  url: URL;
  headers: Req['headers'];
  body: Buffer;
  remoteAddress: string;
  constructor(req: Req, method: string) {
    this.method = method;
    this.url = req.url;
    this.headers = req.headers;
    this.body = Buffer.alloc(0);
    this.remoteAddress = req.remoteAddress;
  }
}
