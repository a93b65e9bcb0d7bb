// Connections to the private PostgreSQL server: the owner's (auth server, hooks) and the REST
// layer's login role, which takes the request's role and claims inside each transaction.
import pg from 'pg';
import type { Settings } from './settings.ts';

export type Role = 'anon' | 'authenticated' | 'service_role';
export const ROLES: readonly Role[] = ['anon', 'authenticated', 'service_role'];

// Integers and numerics come back as JSON numbers, as the platform's REST layer answers them.
pg.types.setTypeParser(20, (v) => Number(v)); // int8
pg.types.setTypeParser(1700, (v) => Number(v)); // numeric

export class Database {
  readonly admin: pg.Pool;
  readonly api: pg.Pool;

  constructor(settings: Settings) {
    const base = { host: settings.pgHost, port: settings.pgPort, database: settings.pgDatabase, max: 8 };
    this.admin = new pg.Pool({ ...base, user: settings.pgAdminUser });
    this.api = new pg.Pool({ ...base, user: settings.pgApiUser });
  }

  /** One transaction as the owner. */
  async adminTx<T>(fn: (c: pg.PoolClient) => Promise<T>): Promise<T> {
    const client = await this.admin.connect();
    try {
      await client.query('begin');
      const out = await fn(client);
      await client.query('commit');
      return out;
    } catch (e) {
      await client.query('rollback').catch(() => {});
      throw e;
    } finally {
      client.release();
    }
  }

  /**
   * One API request's transaction: the role and the JWT claims are local to it, as the
   * platform's REST layer sets them, so row security and column grants apply as deployed.
   */
  async requestTx<T>(
    role: Role,
    claims: Record<string, unknown>,
    readOnly: boolean,
    fn: (c: pg.PoolClient) => Promise<T>,
  ): Promise<T> {
    if (!ROLES.includes(role)) throw new Error('unknown role');
    const client = await this.api.connect();
    try {
      await client.query(readOnly ? 'begin isolation level read committed read only' : 'begin');
      // The role name is one of three fixed identifiers, never client text.
      await client.query(`set local role "${role}"`);
      await client.query("select set_config('request.jwt.claims', $1, true)", [JSON.stringify(claims)]);
      const out = await fn(client);
      await client.query('commit');
      return out;
    } catch (e) {
      await client.query('rollback').catch(() => {});
      throw e;
    } finally {
      client.release();
    }
  }

  async close(): Promise<void> {
    await Promise.all([this.admin.end(), this.api.end()]);
  }
}
