// Loading of the personal statistics: the unfiltered summary for the page's lists, then the
// filtered one; filter changes query again after a 200 ms pause.
import { useEffect, useMemo, useRef, useState } from "react";
import { invoke, type StatsFilter, type StatsSummary } from "../../native";

export const FILTER_DEBOUNCE_MS = 200;

export interface MyStatsState {
  stats: StatsSummary | null;
  characters: string[];
  ascensions: number[];
  versions: string[];
  totalCount: number;
  error: string | null;
}

const INITIAL: MyStatsState = { stats: null, characters: [], ascensions: [], versions: [], totalCount: 0, error: null };

function message(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/**
 * `filter` is the page's native filter (null for none). Loads on mount and on every change of
 * `runsVersion`; only the newest statistics request may set `stats`.
 */
export function useMyStats(filter: StatsFilter | null, runsVersion: number, enabled = true): MyStatsState {
  const [state, setState] = useState<MyStatsState>(INITIAL);
  const filterJson = useMemo(() => JSON.stringify(filter), [filter]);
  const currentFilter = useRef(filterJson);
  currentFilter.current = filterJson;
  const latest = useRef(0);

  const query = (json: string) => {
    const request = ++latest.current;
    invoke("get_stats_summary", { filter: JSON.parse(json) as StatsFilter | null }).then(
      (stats) => {
        if (request === latest.current) setState((s) => ({ ...s, stats, error: null }));
      },
      (error: unknown) => {
        if (request === latest.current) setState((s) => ({ ...s, error: message(error) }));
      },
    );
  };

  useEffect(() => {
    if (!enabled) return;
    let live = true;
    invoke("get_runs_page", { filter: null }).then(
      (page) => {
        if (live) setState((s) => ({ ...s, versions: page.filter_options?.build_versions ?? [] }));
      },
      () => {},
    );
    const request = ++latest.current;
    invoke("get_stats_summary", { filter: null }).then(
      (all) => {
        if (!live) return;
        setState((s) => ({
          ...s,
          characters: all.by_character.map((row) => row.character),
          ascensions: all.by_ascension.map((row) => row.ascension).sort((a, b) => a - b),
          totalCount: all.total_runs,
          error: null,
        }));
        if (request !== latest.current) return;
        if (currentFilter.current === "null") setState((s) => ({ ...s, stats: all }));
        else query(currentFilter.current);
      },
      (error: unknown) => {
        if (live && request === latest.current) setState((s) => ({ ...s, error: message(error) }));
      },
    );
    return () => {
      live = false;
    };
    // The filter is read when the answer arrives; its changes are the debounced query's.
  }, [runsVersion, enabled]);

  // The filter last queried or shown; the first render's filter is the load's.
  const queried = useRef(filterJson);
  useEffect(() => {
    if (queried.current === filterJson || !enabled) return;
    queried.current = filterJson;
    const timer = setTimeout(() => query(filterJson), FILTER_DEBOUNCE_MS);
    return () => clearTimeout(timer);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [filterJson]);

  return state;
}
