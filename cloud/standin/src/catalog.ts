// The closed list of what the REST layer serves, with the column and argument facts read from
// the database's own catalogue. Only names from this list ever reach SQL, always quoted.
import type pg from 'pg';

export const TABLES = ['profiles', 'runs'] as const;
export const VIEWS = [
  'community_overview',
  'community_winrates',
  'community_death_stats',
  'community_deck_sizes',
  'community_stats_metadata',
  'community_damage_taken',
  'community_daily_stats',
  'community_hp_by_act',
  'community_death_hp',
  'community_gold_by_act',
  'community_run_duration',
  'community_player_leaderboard',
] as const;
export const PROCEDURES = [
  'process_run_upload',
  'check_handle_available',
  'set_handle',
  'delete_own_account',
  'get_card_pick_rates',
  'get_card_victory_correlation',
  'get_relic_stats',
  'get_potion_stats',
  'get_player_title_stats',
  'get_title_global_stats',
] as const;

export interface Relation {
  name: string;
  /** Writable through the REST layer (tables); views are read-only here. */
  table: boolean;
  columns: Map<string, string>; // name -> SQL type as the catalogue formats it
  primaryKey: string[];
}

export interface Procedure {
  name: string;
  args: { name: string; type: string; optional: boolean }[];
  /** How the answer is shaped: rows (set or table), one record, one value, or nothing. */
  shape: 'rows' | 'record' | 'scalar' | 'scalars' | 'void';
  /** Columns of the rows answered, for filters and order on the result. */
  columns: Map<string, string>;
  readOnly: boolean;
}

export interface Catalog {
  relations: Map<string, Relation>;
  procedures: Map<string, Procedure>;
}

const q = (ident: string) => `"${ident.replaceAll('"', '""')}"`;
export const quote = q;

export async function loadCatalog(c: pg.PoolClient | pg.Pool): Promise<Catalog> {
  const relations = new Map<string, Relation>();
  const rel = await c.query<{ relname: string; relkind: string; attname: string; type: string; pk: boolean }>(
    `select c.relname, c.relkind, a.attname, format_type(a.atttypid, a.atttypmod) as type,
            coalesce(a.attnum = any(i.indkey), false) as pk
       from pg_class c
       join pg_namespace n on n.oid = c.relnamespace
       join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped
       left join pg_index i on i.indrelid = c.oid and i.indisprimary
      where n.nspname = 'public' and c.relname = any($1) and c.relkind in ('r', 'p', 'v', 'm')
      order by c.relname, a.attnum`,
    [[...TABLES, ...VIEWS]],
  );
  for (const r of rel.rows) {
    let entry = relations.get(r.relname);
    if (!entry) {
      entry = { name: r.relname, table: (TABLES as readonly string[]).includes(r.relname), columns: new Map(), primaryKey: [] };
      relations.set(r.relname, entry);
    }
    entry.columns.set(r.attname, r.type);
    if (r.pk) entry.primaryKey.push(r.attname);
  }

  const procedures = new Map<string, Procedure>();
  const proc = await c.query<{
    proname: string; proretset: boolean; provolatile: string; argnames: string[] | null; argmodes: string[] | null;
    alltypes: string[]; nargdefaults: number; typtype: string; rettype: string; rettypid: number; typrelid: number;
  }>(
    `select p.proname, p.proretset, p.provolatile, p.proargnames as argnames, p.proargmodes::text[] as argmodes,
            array(select format_type(t, null) from unnest(coalesce(p.proallargtypes, p.proargtypes::oid[])) t) as alltypes,
            p.pronargdefaults as nargdefaults, t.typtype, format_type(p.prorettype, null) as rettype,
            p.prorettype as rettypid, t.typrelid
       from pg_proc p
       join pg_namespace n on n.oid = p.pronamespace
       join pg_type t on t.oid = p.prorettype
      where n.nspname = 'public' and p.proname = any($1) and p.prokind = 'f'`,
    [[...PROCEDURES]],
  );
  for (const p of proc.rows) {
    const names = p.argnames ?? [];
    const modes = p.argmodes ?? p.alltypes.map(() => 'i');
    const inputs: { name: string; type: string; optional: boolean }[] = [];
    const outputs = new Map<string, string>();
    p.alltypes.forEach((type, i) => {
      const mode = modes[i];
      if (mode === 'i' || mode === 'b' || mode === 'v') inputs.push({ name: names[i] ?? '', type, optional: false });
      if (mode === 'o' || mode === 'b' || mode === 't') outputs.set(names[i] ?? '', type);
    });
    // The last pronargdefaults inputs have defaults.
    for (let i = inputs.length - p.nargdefaults; i < inputs.length; i++) inputs[i].optional = true;
    let shape: Procedure['shape'];
    if (p.rettype === 'void') shape = 'void';
    else if (outputs.size > 0 || p.typtype === 'c') shape = p.proretset ? 'rows' : 'record';
    else shape = p.proretset ? 'scalars' : 'scalar';
    if (p.typtype === 'c' && outputs.size === 0) {
      const cols = await c.query<{ attname: string; type: string }>(
        `select attname, format_type(atttypid, atttypmod) as type from pg_attribute
          where attrelid = $1 and attnum > 0 and not attisdropped order by attnum`,
        [p.typrelid],
      );
      for (const col of cols.rows) outputs.set(col.attname, col.type);
    }
    procedures.set(p.proname, {
      name: p.proname,
      args: inputs,
      shape,
      columns: outputs,
      readOnly: p.provolatile !== 'v',
    });
  }
  return { relations, procedures };
}
