// The global page's data: seven parallel fetches per server filter, filled at once from the
// snapshot when the filter is empty, and the card data of one selected character.
import { useEffect, useState } from "react";
import { supabase, type CloudClient } from "../cloud";
import {
  fetchCardPickRates,
  fetchCardVictoryCorrelation,
  fetchCommunityDamageTaken,
  fetchCommunityDeathStats,
  fetchCommunityDeckSizes,
  fetchCommunityOverview,
  fetchCommunityWinrates,
  fetchRelicStats,
  fetchStatsMetadata,
  type CardPickRateRow,
  type CardVictoryCorrelationRow,
  type CommunityDamageTakenRow,
  type CommunityDeathRow,
  type CommunityDeckSizeRow,
  type CommunityFilter,
  type CommunityOverview,
  type CommunityStatsMetadata,
  type CommunityWinrateRow,
  type RelicStatsRow,
} from "../community";
import { readCommunitySnapshot, writeCommunitySnapshot } from "./cache";
import { isEmptyFilter, serverRpcOptions } from "./derive";

export type GlobalRelicRow = RelicStatsRow & { character?: string };

export interface GlobalStatsData {
  overview: CommunityOverview | null;
  winrates: CommunityWinrateRow[] | null;
  deaths: CommunityDeathRow[] | null;
  deckSizes: CommunityDeckSizeRow[] | null;
  damageTaken: CommunityDamageTakenRow[] | null;
  metadata: CommunityStatsMetadata | null;
  relics: GlobalRelicRow[] | null;
  loading: boolean;
  offline: boolean;
}

const EMPTY: GlobalStatsData = {
  overview: null,
  winrates: null,
  deaths: null,
  deckSizes: null,
  damageTaken: null,
  metadata: null,
  relics: null,
  loading: true,
  offline: false,
};

export function useGlobalStats(server: CommunityFilter, client: CloudClient | null = supabase): GlobalStatsData {
  const [state, setState] = useState<GlobalStatsData>(EMPTY);
  const key = JSON.stringify(server);

  useEffect(() => {
    const filter = JSON.parse(key) as CommunityFilter;
    let superseded = false;
    const unfiltered = isEmptyFilter(filter);
    const snapshot = unfiltered ? readCommunitySnapshot() : null;
    if (snapshot) {
      setState((old) => ({
        ...old,
        overview: snapshot.overview,
        winrates: snapshot.winrates,
        deaths: snapshot.deaths,
        ...(snapshot.deckSizes ? { deckSizes: snapshot.deckSizes } : {}),
        ...(snapshot.damageTaken ? { damageTaken: snapshot.damageTaken } : {}),
        loading: false,
      }));
    }
    Promise.all([
      fetchCommunityOverview(filter, client),
      fetchCommunityWinrates(filter, client),
      fetchCommunityDeathStats(filter, client),
      fetchCommunityDeckSizes(filter, client),
      fetchCommunityDamageTaken(filter, client),
      fetchStatsMetadata(client),
      fetchRelicStats(null, serverRpcOptions(filter), client) as Promise<GlobalRelicRow[]>,
    ])
      .then(([overview, winrates, deaths, deckSizes, damageTaken, metadata, relics]) => {
        if (superseded) return;
        if (overview === null) {
          setState((old) => ({ ...old, offline: old.offline || !snapshot, loading: false }));
          return;
        }
        setState({ overview, winrates, deaths, deckSizes, damageTaken, metadata, relics, offline: false, loading: false });
        if (unfiltered) writeCommunitySnapshot({ overview, winrates, deaths, deckSizes, damageTaken });
      })
      .catch(() => {
        if (!superseded) setState((old) => ({ ...old, offline: old.offline || !snapshot, loading: false }));
      });
    return () => {
      superseded = true;
    };
  }, [key, client]);

  return state;
}

export interface CardData {
  cardPicks: CardPickRateRow[] | null;
  cardCorrelation: CardVictoryCorrelationRow[] | null;
}

/** Pick rates and correlations of the one selected character; nothing without exactly one. */
export function useCardData(character: string | null, server: CommunityFilter, client: CloudClient | null = supabase): CardData {
  const [data, setData] = useState<CardData>({ cardPicks: null, cardCorrelation: null });
  const key = JSON.stringify(server);

  useEffect(() => {
    setData({ cardPicks: null, cardCorrelation: null });
    if (!character) return;
    const options = JSON.parse(key) as CommunityFilter;
    let superseded = false;
    const rpc = serverRpcOptions(options);
    Promise.all([fetchCardPickRates(character, rpc, client), fetchCardVictoryCorrelation(character, rpc, client)])
      .then(([cardPicks, cardCorrelation]) => {
        if (!superseded) setData({ cardPicks, cardCorrelation });
      })
      .catch(() => undefined);
    return () => {
      superseded = true;
    };
  }, [character, key, client]);

  return data;
}
