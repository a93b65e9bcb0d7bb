// The community datasets as the cloud views and procedures answer them.

export type PlayerCountMode = "solo" | "multi";

/** Options of the view fetchers; every field optional. */
export interface CommunityFilter {
  game_mode?: string;
  player_count?: PlayerCountMode | string | null;
  character?: string;
  /** 0 is a real ascension; only null or absent means no filter. */
  ascension?: number | null;
  from?: string;
  to?: string;
}

export interface CommunityAscensionRange {
  min?: number | string | null;
  max?: number | string | null;
}

/** Options of the four procedure fetchers. */
export interface CommunityRpcOptions {
  game_mode?: string | null;
  player_count?: PlayerCountMode | null;
  ascension?: CommunityAscensionRange | null;
  build_version?: string | null;
}

export interface CommunityOverviewRow {
  game_mode?: string;
  player_count?: number;
  total_runs: number | null;
  total_wins: number | null;
  total_losses: number | null;
  total_abandons: number | null;
  avg_run_time_ms: number | null;
  avg_ascension: number | null;
}

export interface CommunityOverview {
  total_runs: number;
  total_wins: number;
  total_losses: number;
  total_abandons: number;
  /** Win percentage with two decimals, "0" without runs. */
  global_winrate: string;
  /** Seconds despite the name, as the local run time. */
  avg_run_time_ms: number;
  avg_ascension: number;
}

export interface CommunityWinrateRow {
  character: string;
  ascension: number;
  build_id: string | null;
  wins: number;
  losses: number;
  abandons: number;
  total_runs: number;
  game_mode?: string;
  player_count?: number;
}

export interface CommunityDeathRow {
  killed_by: string;
  killed_by_type: string | null;
  death_count: number;
  last_act: string | null;
  character: string;
  ascension: number;
  build_id: string | null;
}

export interface CommunityDeckSizeRow {
  character: string;
  build_id: string | null;
  result: string;
  deck_size: number;
  run_count: number;
}

export interface CommunityStatsMetadata {
  last_refreshed_at: string | null;
  total_runs: number;
  total_contributors: number;
}

export interface CommunityDamageTakenRow {
  name: string;
  encounter_type: string | null;
  total_damage: number;
  encounter_count: number;
  avg_damage: number;
  monster_ids: string[] | null;
  character: string;
  ascension: number;
  build_id: string | null;
}

export interface CommunityDailyStatsRow {
  day: string;
  wins: number;
  total_runs: number;
}

export interface CommunityHpByActRow {
  act_index: number;
  result: string;
  avg_hp: number;
  run_count: number;
}

export interface CommunityDeathHpRow {
  final_max_hp: number;
  result: string;
  run_count: number;
}

export interface CommunityGoldByActRow {
  act_index: number;
  result: string;
  avg_gained: number;
  avg_stolen: number;
  avg_spent: number;
  avg_lost: number;
  run_count: number;
}

export interface CommunityRunDurationRow {
  run_time_minutes: number;
  result: string;
  run_count: number;
}

export interface CommunityStreaks {
  avg: number;
  max: number;
}

export interface CardPickRateRow {
  card_id: string;
  is_upgraded: boolean;
  times_offered: number;
  times_picked: number;
}

export interface CardVictoryCorrelationRow {
  card_id: string;
  is_upgraded: boolean;
  in_wins: number;
  in_losses: number;
  total_wins: number;
  total_losses: number;
}

export interface RelicStatsRow {
  relic_id: string;
  runs_with: number;
  wins_with: number;
  losses_with: number;
}

export interface PotionStatsRow {
  potion_id: string;
  obtained: number;
  used: number;
}

/** What the comparison with the community holds for one filter. */
export interface CommunityData {
  overview: CommunityOverview | null;
  winrates: CommunityWinrateRow[];
  deaths: CommunityDeathRow[];
  deckSizes: CommunityDeckSizeRow[];
  damageTaken: CommunityDamageTakenRow[];
  streaks: CommunityStreaks | null;
  dailyStats: CommunityDailyStatsRow[];
  deathHp: CommunityDeathHpRow[];
  hpByAct: CommunityHpByActRow[];
  goldByAct: CommunityGoldByActRow[];
  runDuration: CommunityRunDurationRow[];
  /** The four per-character datasets: null until their tab loads them. */
  cardPicks: CardPickRateRow[] | null;
  cardCorrelation: CardVictoryCorrelationRow[] | null;
  relicStats: RelicStatsRow[] | null;
  potionStats: PotionStatsRow[] | null;
}
