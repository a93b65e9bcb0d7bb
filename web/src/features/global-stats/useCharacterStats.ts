// The character page's data: the views under the view filter and the procedures under the
// full options, each half shown at once from its single-entry cache and fetched again.
import { useEffect, useState } from "react";
import { supabase, type CloudClient } from "../cloud";
import {
  fetchCardPickRates,
  fetchCardVictoryCorrelation,
  fetchCommunityDamageTaken,
  fetchCommunityDeathStats,
  fetchCommunityDeckSizes,
  fetchCommunityWinrates,
  fetchRelicStats,
  fetchStatsMetadata,
  type CommunityFilter,
  type CommunityRpcOptions,
} from "../community";
import { CHAR_RPC_KEY, CHAR_STATS_KEY, readKeyedCache, writeKeyedCache, type CharRpcData, type CharStatsData } from "./cache";

export type CharViewState = { [K in keyof CharStatsData]: K extends "metadata" ? CharStatsData[K] : CharStatsData[K] | null } & {
  loading: boolean;
  offline: boolean;
};

const NO_VIEWS: CharViewState = {
  winrates: null,
  deaths: null,
  deckSizes: null,
  damageTaken: null,
  metadata: null,
  loading: true,
  offline: false,
};

/** The view filter's cache key: character, then game mode and players when set. */
export function viewKey(character: string, server: CommunityFilter): string {
  return JSON.stringify({ character, ...server });
}

/** The procedures' cache key: `c` then the options' fields. */
export function rpcKey(character: string, options: CommunityRpcOptions): string {
  return JSON.stringify({ c: character, ...options });
}

export function useCharacterViews(key: string, client: CloudClient | null = supabase): CharViewState {
  const [state, setState] = useState<CharViewState>(NO_VIEWS);

  useEffect(() => {
    let superseded = false;
    const filter = JSON.parse(key) as CommunityFilter;
    const entry = readKeyedCache<CharStatsData>(CHAR_STATS_KEY, key);
    if (entry) {
      setState((old) => ({ ...old, ...entry, metadata: entry.metadata ?? old.metadata, loading: false }));
    } else {
      setState((old) => ({ ...old, winrates: null, deaths: null, deckSizes: null, damageTaken: null, loading: true }));
    }
    Promise.all([
      fetchCommunityWinrates(filter, client),
      fetchCommunityDeathStats(filter, client),
      fetchCommunityDeckSizes(filter, client),
      fetchCommunityDamageTaken(filter, client),
      fetchStatsMetadata(client),
    ])
      .then(([winrates, deaths, deckSizes, damageTaken, metadata]) => {
        if (superseded) return;
        // No rows and no metadata row: the backend failed. No rows with the metadata row
        // present is a real answer (no community run under this filter).
        if ((winrates ?? []).length === 0 && metadata === null) {
          setState((old) => ({ ...old, offline: old.offline || !entry, loading: false }));
          return;
        }
        const data: CharStatsData = { winrates, deaths, deckSizes, damageTaken, metadata };
        setState({ ...data, loading: false, offline: false });
        writeKeyedCache(CHAR_STATS_KEY, key, data);
      })
      .catch(() => {
        if (!superseded) setState((old) => ({ ...old, offline: old.offline || !entry, loading: false }));
      });
    return () => {
      superseded = true;
    };
  }, [key, client]);

  return state;
}

export type CharRpcState = { [K in keyof CharRpcData]: CharRpcData[K] | null };

export function useCharacterProcedures(key: string, client: CloudClient | null = supabase): CharRpcState {
  const [state, setState] = useState<CharRpcState>({ cardPicks: null, cardCorrelation: null, relics: null });

  useEffect(() => {
    let superseded = false;
    const { c: character, ...options } = JSON.parse(key) as CommunityRpcOptions & { c: string };
    const entry = readKeyedCache<CharRpcData>(CHAR_RPC_KEY, key);
    setState(entry ?? { cardPicks: null, cardCorrelation: null, relics: null });
    Promise.all([
      fetchCardPickRates(character, options, client),
      fetchCardVictoryCorrelation(character, options, client),
      fetchRelicStats(character, options, client),
    ])
      .then(([cardPicks, cardCorrelation, relics]) => {
        if (superseded) return;
        const data: CharRpcData = { cardPicks, cardCorrelation, relics };
        setState(data);
        writeKeyedCache(CHAR_RPC_KEY, key, data);
      })
      .catch(() => undefined);
    return () => {
      superseded = true;
    };
  }, [key, client]);

  return state;
}
