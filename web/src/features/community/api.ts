// Read-only access to the community views and procedures. No fetcher throws: a missing
// client, an error or no data gives the fetcher's empty answer (errors are logged).
import { supabase, type CloudClient } from "../cloud";
import { createLogger } from "../diagnostics";
import type {
  CardPickRateRow,
  CardVictoryCorrelationRow,
  CommunityDailyStatsRow,
  CommunityDamageTakenRow,
  CommunityDeathHpRow,
  CommunityDeathRow,
  CommunityDeckSizeRow,
  CommunityFilter,
  CommunityGoldByActRow,
  CommunityHpByActRow,
  CommunityOverview,
  CommunityOverviewRow,
  CommunityRpcOptions,
  CommunityRunDurationRow,
  CommunityStatsMetadata,
  CommunityStreaks,
  CommunityWinrateRow,
  PotionStatsRow,
  RelicStatsRow,
} from "./types";

const log = createLogger("Supabase");

export const RELIC_PAGE_SIZE = 1000;

interface Answer {
  data: unknown;
  error: { message?: string } | null;
}

/** The part of the client's view query builder used here, kept loose of the library's row typing. */
export interface ViewQuery extends PromiseLike<Answer> {
  eq(column: string, value: unknown): ViewQuery;
  gt(column: string, value: unknown): ViewQuery;
  gte(column: string, value: unknown): ViewQuery;
  lte(column: string, value: unknown): ViewQuery;
  order(column: string, options: { ascending: boolean }): ViewQuery;
}

function view(client: CloudClient, name: string, columns: string): ViewQuery {
  return client.from(name).select(columns) as unknown as ViewQuery;
}

/** Game mode, then "solo" (exactly one player) or "multi" (more than one). */
export function applyCommunityFilter(query: ViewQuery, filter: CommunityFilter): ViewQuery {
  let q = query;
  if (filter.game_mode) q = q.eq("game_mode", filter.game_mode);
  if (filter.player_count === "solo") q = q.eq("player_count", 1);
  else if (filter.player_count === "multi") q = q.gt("player_count", 1);
  return q;
}

function failure(name: string, error: unknown): void {
  const message = error instanceof Error ? error.message : typeof error === "object" && error && "message" in error ? String((error as { message: unknown }).message) : String(error);
  log.error(`${name} failed:`, message);
}

/** Runs one request; the data when there is some, else null (an error is logged). */
async function request(name: string, run: () => PromiseLike<Answer>): Promise<unknown> {
  try {
    const { data, error } = await run();
    if (error) {
      failure(name, error);
      return null;
    }
    return data ?? null;
  } catch (error) {
    failure(name, error);
    return null;
  }
}

async function rows<T>(name: string, client: CloudClient | null, run: (c: CloudClient) => PromiseLike<Answer>): Promise<T[]> {
  if (!client) return [];
  const data = await request(name, () => run(client));
  return Array.isArray(data) ? (data as T[]) : [];
}

const hasAscension = (filter: CommunityFilter) => filter.ascension !== null && filter.ascension !== undefined;

export function aggregateOverview(list: CommunityOverviewRow[]): CommunityOverview {
  let total_runs = 0;
  let total_wins = 0;
  let total_losses = 0;
  let total_abandons = 0;
  let time = 0;
  let ascension = 0;
  for (const row of list) {
    const n = Number(row.total_runs ?? 0);
    total_runs += n;
    total_wins += Number(row.total_wins ?? 0);
    total_losses += Number(row.total_losses ?? 0);
    total_abandons += Number(row.total_abandons ?? 0);
    time += Number(row.avg_run_time_ms ?? 0) * n;
    ascension += Number(row.avg_ascension ?? 0) * n;
  }
  const some = total_runs > 0;
  return {
    total_runs,
    total_wins,
    total_losses,
    total_abandons,
    global_winrate: some ? ((total_wins / total_runs) * 100).toFixed(2) : "0",
    avg_run_time_ms: some ? Math.round(time / total_runs) : 0,
    avg_ascension: some ? ascension / total_runs : 0,
  };
}

export async function fetchCommunityOverview(filter: CommunityFilter = {}, client: CloudClient | null = supabase): Promise<CommunityOverview | null> {
  if (!client) return null;
  const data = await request("fetchCommunityOverview", () => applyCommunityFilter(view(client, "community_overview", "*"), filter));
  // No rows is a real answer (zero runs); only a failure gives no overview.
  return Array.isArray(data) ? aggregateOverview(data as CommunityOverviewRow[]) : null;
}

export function fetchCommunityWinrates(filter: CommunityFilter = {}, client: CloudClient | null = supabase): Promise<CommunityWinrateRow[]> {
  return rows("fetchCommunityWinrates", client, (c) => {
    let q = view(c, "community_winrates", "*").order("character", { ascending: true }).order("ascension", { ascending: true });
    if (filter.character) q = q.eq("character", filter.character);
    if (hasAscension(filter)) q = q.eq("ascension", filter.ascension);
    return applyCommunityFilter(q, filter);
  });
}

export function fetchCommunityDeathStats(filter: CommunityFilter = {}, client: CloudClient | null = supabase): Promise<CommunityDeathRow[]> {
  return rows("fetchCommunityDeathStats", client, (c) => {
    let q = view(c, "community_death_stats", "*").order("death_count", { ascending: false });
    if (filter.character) q = q.eq("character", filter.character);
    if (hasAscension(filter)) q = q.eq("ascension", filter.ascension);
    return applyCommunityFilter(q, filter);
  });
}

export function fetchCommunityDamageTaken(filter: CommunityFilter = {}, client: CloudClient | null = supabase): Promise<CommunityDamageTakenRow[]> {
  return rows("fetchCommunityDamageTaken", client, (c) => {
    let q = view(c, "community_damage_taken", "*").order("avg_damage", { ascending: false });
    if (filter.character) q = q.eq("character", filter.character);
    if (hasAscension(filter)) q = q.eq("ascension", filter.ascension);
    return applyCommunityFilter(q, filter);
  });
}

export function fetchDailyStats(filter: CommunityFilter = {}, client: CloudClient | null = supabase): Promise<CommunityDailyStatsRow[]> {
  return rows("fetchDailyStats", client, (c) => {
    let q = view(c, "community_daily_stats", "*").order("day", { ascending: true });
    if (filter.character) q = q.eq("character", filter.character);
    if (filter.from) q = q.gte("day", filter.from);
    if (filter.to) q = q.lte("day", filter.to);
    return applyCommunityFilter(q, filter);
  });
}

/** The views read by character only, with fixed columns. */
function characterView<T>(name: string, viewName: string, columns: string) {
  return (filter: CommunityFilter = {}, client: CloudClient | null = supabase): Promise<T[]> =>
    rows<T>(name, client, (c) => {
      let q = view(c, viewName, columns);
      if (filter.character) q = q.eq("character", filter.character);
      return applyCommunityFilter(q, filter);
    });
}

export const fetchCommunityDeckSizes = characterView<CommunityDeckSizeRow>(
  "fetchCommunityDeckSizes",
  "community_deck_sizes",
  "character, build_id, result, deck_size, run_count",
);
export const fetchCommunityHpByAct = characterView<CommunityHpByActRow>("fetchCommunityHpByAct", "community_hp_by_act", "act_index, result, avg_hp, run_count");
export const fetchCommunityDeathHp = characterView<CommunityDeathHpRow>("fetchCommunityDeathHp", "community_death_hp", "final_max_hp, result, run_count");
export const fetchCommunityGoldByAct = characterView<CommunityGoldByActRow>(
  "fetchCommunityGoldByAct",
  "community_gold_by_act",
  "act_index, result, avg_gained, avg_stolen, avg_spent, avg_lost, run_count",
);
export const fetchCommunityRunDuration = characterView<CommunityRunDurationRow>(
  "fetchCommunityRunDuration",
  "community_run_duration",
  "run_time_minutes, result, run_count",
);

export async function fetchStatsMetadata(client: CloudClient | null = supabase): Promise<CommunityStatsMetadata | null> {
  if (!client) return null;
  const data = await request("fetchStatsMetadata", () =>
    client.from("community_stats_metadata").select("last_refreshed_at, total_runs, total_contributors").eq("id", 1).single(),
  );
  return data && typeof data === "object" ? (data as CommunityStatsMetadata) : null;
}

export async function fetchCommunityStreaks(client: CloudClient | null = supabase): Promise<CommunityStreaks | null> {
  const list = await rows<{ best_win_streak: number }>("fetchCommunityStreaks", client, (c) =>
    view(c, "community_player_leaderboard", "best_win_streak").gt("best_win_streak", 0),
  );
  if (list.length === 0) return null;
  const streaks = list.map((row) => Number(row.best_win_streak));
  return { avg: streaks.reduce((sum, s) => sum + s, 0) / streaks.length, max: Math.max(...streaks) };
}

function rangeBound(value: number | string | null | undefined): number | null {
  if (value === null || value === undefined || value === "") return null;
  const n = Number(value);
  return Number.isFinite(n) ? n : null;
}

/**
 * The procedure parameters: the character always (null for all characters, as the global page
 * asks), every option only when set (ascension 0 included).
 */
export function rpcParams(character: string | null | undefined, options: CommunityRpcOptions = {}): Record<string, string | number | null> {
  const params: Record<string, string | number | null> = { p_character: character || null };
  if (options.game_mode) params.p_game_mode = options.game_mode;
  if (options.player_count) params.p_player_count_mode = options.player_count;
  const min = rangeBound(options.ascension?.min);
  const max = rangeBound(options.ascension?.max);
  if (min !== null) params.p_ascension_min = min;
  if (max !== null) params.p_ascension_max = max;
  if (options.build_version) params.p_build_id = options.build_version;
  return params;
}

export function fetchCardPickRates(character: string | null | undefined, options: CommunityRpcOptions = {}, client: CloudClient | null = supabase): Promise<CardPickRateRow[]> {
  return rows("fetchCardPickRates", client, (c) => c.rpc("get_card_pick_rates", rpcParams(character, options)));
}

export function fetchCardVictoryCorrelation(
  character: string | null | undefined,
  options: CommunityRpcOptions = {},
  client: CloudClient | null = supabase,
): Promise<CardVictoryCorrelationRow[]> {
  return rows("fetchCardVictoryCorrelation", client, (c) => c.rpc("get_card_victory_correlation", rpcParams(character, options)));
}

export function fetchPotionStats(character: string | null | undefined, options: CommunityRpcOptions = {}, client: CloudClient | null = supabase): Promise<PotionStatsRow[]> {
  return rows("fetchPotionStats", client, (c) => c.rpc("get_potion_stats", rpcParams(character, options)));
}

/** Paged, since a character's relic rows can exceed the rows one response may carry. */
export async function fetchRelicStats(character: string | null | undefined, options: CommunityRpcOptions = {}, client: CloudClient | null = supabase): Promise<RelicStatsRow[]> {
  if (!client) return [];
  const params = rpcParams(character, options);
  const all: RelicStatsRow[] = [];
  for (let from = 0; ; from += RELIC_PAGE_SIZE) {
    const data = await request("fetchRelicStats", () => client.rpc("get_relic_stats", params).range(from, from + RELIC_PAGE_SIZE - 1));
    if (!Array.isArray(data) || data.length === 0) break;
    all.push(...(data as RelicStatsRow[]));
    if (data.length < RELIC_PAGE_SIZE) break;
  }
  return all;
}
