// The start page: every cached run that passes the page's filter, reloaded on every filter
// change and whenever the native side reports new runs.
import { useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "../../i18n/react";
import { useAppContext } from "../../app/AppContext";
import { invoke, type FilterOptions, type RunSummary } from "../../native";
import { RunListSkeleton } from "../../ui";
import { toStatsFilter, useFilters } from "./filters";
import { RunList } from "./RunList";
import { markHistory } from "./marks";
import { useNoteMarkers } from "../notes";

interface Loaded {
  runs: RunSummary[] | null;
  total: number;
  filterOptions: FilterOptions | null;
  error: string | null;
}

export function HistoryPage() {
  const { t } = useTranslation();
  const context = useAppContext();
  const config = context?.config ?? null;
  const runsVersion = context?.runsVersion ?? 0;
  const filters = useFilters("history");
  // The text form: a state that changes without changing the native filter loads nothing.
  const filterJson = useMemo(() => JSON.stringify(toStatsFilter(filters.filter, "history")), [filters.filter]);
  const [loaded, setLoaded] = useState<Loaded>({ runs: null, total: 0, filterOptions: null, error: null });
  const latest = useRef(0);

  useEffect(() => {
    if (!config) return;
    // Only the answer to the newest request is applied; an older one that arrives late is dropped.
    const request = ++latest.current;
    setLoaded((previous) => ({ ...previous, runs: null }));
    markHistory("request");
    invoke("get_runs_page", { filter: JSON.parse(filterJson) as ReturnType<typeof toStatsFilter> }).then(
      (page) => {
        if (request !== latest.current) return;
        markHistory("answer");
        setLoaded({ runs: page.runs, total: page.total, filterOptions: page.filter_options, error: null });
      },
      (error: unknown) => {
        if (request !== latest.current) return;
        setLoaded((previous) => ({ ...previous, error: error instanceof Error ? error.message : String(error) }));
      },
    );
  }, [config, filterJson, runsVersion]);
  const runsWithNotes = useNoteMarkers(loaded.runs);

  const waiting = loaded.runs === null;
  useEffect(() => {
    if (waiting) markHistory("placeholder");
  }, [waiting]);

  return (
    <div data-testid="history-page" className="flex h-full min-h-0 flex-col">
      {loaded.error !== null && <p className="mb-2 text-sm text-red-400">{t("home.error", { error: loaded.error })}</p>}
      {loaded.runs === null ? (
        <RunListSkeleton />
      ) : (
        <RunList
          runs={loaded.runs}
          total={loaded.total}
          filterOptions={loaded.filterOptions}
          runsWithNotes={runsWithNotes}
          {...filters}
        />
      )}
    </div>
  );
}
