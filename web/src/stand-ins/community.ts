// Stand-in for the community comparison until the statistics page is wired to the community feature.
/** The community figures a statistics page reads; every field null until loaded. */
export interface CommunityData {
  overview?: { global_winrate?: string | number | null; avg_run_time_ms?: number | null; avg_ascension?: number | null } | null;
  streaks?: { avg?: number | null } | null;
  winrates?: { character?: string; ascension?: number; wins: number; total_runs?: number | null; total?: number | null }[] | null;
  dailyStats?: { day: string; wins: number; total_runs: number }[] | null;
  [field: string]: unknown;
}

export interface CommunityComparison {
  communityData: CommunityData | null;
  communityLoading: boolean;
  communityCardsLoading: boolean;
  communityRelicsLoading: boolean;
}

/** No community figures without the cloud. */
export function useCommunityComparison(_on: boolean, _filter: unknown, _tab: string): CommunityComparison {
  return { communityData: null, communityLoading: false, communityCardsLoading: false, communityRelicsLoading: false };
}
