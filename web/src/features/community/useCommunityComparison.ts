// My Statistics' comparison with the community for the page's own filter: the eleven views in
// one batch, the four per-character procedures only when their tab opens for one character.
import { useEffect, useMemo, useRef, useState } from "react";
import { supabase, type CloudClient } from "../cloud";
import type { RunFilterState } from "../history";
import {
  fetchCardPickRates,
  fetchCardVictoryCorrelation,
  fetchCommunityDamageTaken,
  fetchCommunityDeathHp,
  fetchCommunityDeathStats,
  fetchCommunityDeckSizes,
  fetchCommunityGoldByAct,
  fetchCommunityHpByAct,
  fetchCommunityOverview,
  fetchCommunityRunDuration,
  fetchCommunityStreaks,
  fetchCommunityWinrates,
  fetchDailyStats,
  fetchPotionStats,
  fetchRelicStats,
} from "./api";
import { lookupCompareCache, storeCompareCache } from "./compareCache";
import type { CommunityData, CommunityFilter, CommunityRpcOptions } from "./types";

export type StatsTab = "overview" | "runs" | "cards" | "relics";

export type ComparisonFilter = Pick<RunFilterState, "characters" | "results" | "game_mode" | "player_count" | "ascension" | "build_version">;

export interface CommunityComparison {
  communityData: CommunityData | null;
  communityLoading: boolean;
  communityCardsLoading: boolean;
  communityRelicsLoading: boolean;
}

const sorted = (list: readonly string[] | null | undefined) => [...(list ?? [])].sort();

/** The cache key: field order fixed, lists sorted; act and mode are not part of it. */
export function comparisonKey(filter: ComparisonFilter): string {
  return JSON.stringify({
    c: sorted(filter.characters),
    r: sorted(filter.results),
    gm: sorted(filter.game_mode),
    pc: filter.player_count ?? null,
    asc: filter.ascension ?? null,
    bv: filter.build_version ?? null,
  });
}

const single = (list: readonly string[] | null | undefined) => (list && list.length === 1 ? list[0]! : null);

export function useCommunityComparison(
  enabled: boolean,
  filter: ComparisonFilter,
  tab: StatsTab = "overview",
  client: CloudClient | null = supabase,
): CommunityComparison {
  const key = comparisonKey(filter);
  const character = single(filter.characters);
  const gameMode = single(filter.game_mode);
  const playerCount = filter.player_count ?? null;
  const ascensionText = JSON.stringify(filter.ascension ?? null);
  const buildVersion = filter.build_version ?? null;

  const [data, setData] = useState<CommunityData | null>(null);
  const [loading, setLoading] = useState(false);
  const [cardsLoading, setCardsLoading] = useState(false);
  const [relicsLoading, setRelicsLoading] = useState(false);
  const generation = useRef(0);
  const cardsRequested = useRef(false);
  const relicsRequested = useRef(false);

  // The data the lazy loads merge into. Set by the main load as well as by each render, so that a
  // lazy load started in the same commit as a new filter sees the new filter's data, not the old.
  const dataRef = useRef<CommunityData | null>(null);
  dataRef.current = data;

  const rpcOptions = useMemo<CommunityRpcOptions>(
    () => ({ game_mode: gameMode, player_count: playerCount, ascension: JSON.parse(ascensionText), build_version: buildVersion }),
    [gameMode, playerCount, ascensionText, buildVersion],
  );

  useEffect(() => {
    if (!enabled) {
      generation.current += 1;
      dataRef.current = null;
      setData(null);
      setLoading(false);
      setCardsLoading(false);
      setRelicsLoading(false);
      return;
    }
    const current = ++generation.current;
    cardsRequested.current = false;
    relicsRequested.current = false;
    setCardsLoading(false);
    setRelicsLoading(false);
    const cached = lookupCompareCache(key);
    if (cached) {
      dataRef.current = cached;
      setData(cached);
      setLoading(false);
      return;
    }
    dataRef.current = null;
    setData(null);
    setLoading(true);
    // Ascension, results and build are not columns of the views.
    const view: CommunityFilter = {};
    if (gameMode) view.game_mode = gameMode;
    if (playerCount) view.player_count = playerCount;
    if (character) view.character = character;
    Promise.all([
      fetchCommunityOverview(view, client),
      fetchCommunityWinrates(view, client),
      fetchCommunityDeathStats(view, client),
      fetchCommunityDeckSizes(view, client),
      fetchCommunityDamageTaken(view, client),
      fetchCommunityStreaks(client),
      fetchDailyStats(view, client),
      fetchCommunityDeathHp(view, client),
      fetchCommunityHpByAct(view, client),
      fetchCommunityGoldByAct(view, client),
      fetchCommunityRunDuration(view, client),
    ])
      .then(([overview, winrates, deaths, deckSizes, damageTaken, streaks, dailyStats, deathHp, hpByAct, goldByAct, runDuration]) => {
        if (generation.current !== current) return;
        const loaded: CommunityData = {
          overview,
          winrates,
          deaths,
          deckSizes,
          damageTaken,
          streaks,
          dailyStats,
          deathHp,
          hpByAct,
          goldByAct,
          runDuration,
          cardPicks: null,
          cardCorrelation: null,
          relicStats: null,
          potionStats: null,
        };
        dataRef.current = loaded;
        setData(loaded);
        storeCompareCache(key, loaded);
        setLoading(false);
      })
      .catch(() => {
        if (generation.current === current) setLoading(false);
      });
  }, [enabled, key, character, gameMode, playerCount, ascensionText, buildVersion, client]);

  useEffect(() => {
    const base = dataRef.current;
    if (!enabled || tab !== "cards" || !character || !base || base.cardPicks !== null || cardsRequested.current) return;
    const current = generation.current;
    cardsRequested.current = true;
    setCardsLoading(true);
    Promise.all([fetchCardPickRates(character, rpcOptions, client), fetchCardVictoryCorrelation(character, rpcOptions, client)])
      .then(([cardPicks, cardCorrelation]) => {
        if (generation.current !== current) return;
        const latest = dataRef.current;
        if (latest) {
          const merged = { ...latest, cardPicks, cardCorrelation };
          dataRef.current = merged;
          setData(merged);
          storeCompareCache(key, merged);
        }
        setCardsLoading(false);
      })
      .catch(() => {
        if (generation.current !== current) return;
        cardsRequested.current = false;
        setCardsLoading(false);
      });
  }, [enabled, tab, character, data, rpcOptions, key, client]);

  useEffect(() => {
    const base = dataRef.current;
    if (!enabled || tab !== "relics" || !character || !base || base.relicStats !== null || relicsRequested.current) return;
    const current = generation.current;
    relicsRequested.current = true;
    setRelicsLoading(true);
    Promise.all([fetchRelicStats(character, rpcOptions, client), fetchPotionStats(character, rpcOptions, client)])
      .then(([relicStats, potionStats]) => {
        if (generation.current !== current) return;
        const latest = dataRef.current;
        if (latest) {
          const merged = { ...latest, relicStats, potionStats };
          dataRef.current = merged;
          setData(merged);
          storeCompareCache(key, merged);
        }
        setRelicsLoading(false);
      })
      .catch(() => {
        if (generation.current !== current) return;
        relicsRequested.current = false;
        setRelicsLoading(false);
      });
  }, [enabled, tab, character, data, rpcOptions, key, client]);

  return { communityData: data, communityLoading: loading, communityCardsLoading: cardsLoading, communityRelicsLoading: relicsLoading };
}
