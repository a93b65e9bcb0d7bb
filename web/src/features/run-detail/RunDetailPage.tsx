// One run, every section of it, act by act: loaded on mount and again for every new route
// parameter; only the answer to the newest request is applied.
import { lazy, Suspense, useEffect, useRef, useState, type ReactNode } from "react";
import { useNavigate, useParams } from "react-router";
import { ArrowLeft } from "lucide-react";
import { useTranslation } from "../../i18n/react";
import { invoke, type RunDetail } from "../../native";
import { Skeleton } from "../../ui";
import { useAuth } from "../cloud";
import { RunNotesBlock, ShareButton, useRunCloudRow } from "../notes";
import {
  CampfireSection,
  CardPicksSection,
  CombatsSection,
  DeckSection,
  EventsSection,
  PotionsSection,
  RelicChoicesSection,
  RelicsSection,
  RunStatsSection,
  RunSummarySection,
  RunTimeline,
} from "./sections";

const RunCharts = lazy(() => import("./RunCharts"));

interface LoadState {
  detail: RunDetail | null;
  loading: boolean;
  error: string | null;
}

const START: LoadState = { detail: null, loading: true, error: null };

/** The route parameter as the command's number; anything else reaches it as null. */
export function runIdOf(parameter: string | undefined): number | null {
  if (parameter === undefined || !/^\d+$/.test(parameter)) return null;
  const id = Number(parameter);
  return Number.isSafeInteger(id) ? id : null;
}

function Placeholders() {
  return (
    <div className="space-y-4" data-testid="run-detail-loading">
      <Skeleton className="w-full" style={{ height: "11rem" }} />
      <Skeleton className="w-full" style={{ height: "12rem" }} />
      <div className="grid grid-cols-2 gap-4">
        <Skeleton style={{ height: "8rem" }} />
        <Skeleton style={{ height: "8rem" }} />
      </div>
    </div>
  );
}

function Sections({ detail, notesBlock }: { detail: RunDetail; notesBlock: ReactNode }) {
  const summary = detail.summary;
  const history = Array.isArray(detail.map_point_history) ? detail.map_point_history : [];
  const players = Array.isArray(detail.players) ? detail.players : [];
  const buildId = summary.build_id ?? "";
  const ascension = summary.ascension ?? 0;
  const character = summary.character ?? "";
  return (
    <div className="space-y-4" data-testid="run-detail-sections">
      <RunSummarySection run={summary} />
      {notesBlock}
      <RunStatsSection mapPointHistory={history} />
      <DeckSection players={players} buildId={buildId} />
      <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
        <RelicsSection players={players} buildId={buildId} />
        <PotionsSection players={players} mapPointHistory={history} buildId={buildId} ascension={ascension} character={character} />
      </div>
      <Suspense fallback={<Skeleton className="w-full" style={{ height: 300 }} />}>
        <RunCharts mapPointHistory={history} />
      </Suspense>
      <RunTimeline mapPointHistory={history} result={summary.result} buildId={buildId} ascension={ascension} character={character} />
      <CombatsSection mapPointHistory={history} buildId={buildId} ascension={ascension} />
      <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
        <CardPicksSection mapPointHistory={history} buildId={buildId} />
        <RelicChoicesSection mapPointHistory={history} buildId={buildId} ascension={ascension} character={character} />
      </div>
      <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
        <CampfireSection mapPointHistory={history} buildId={buildId} />
        <EventsSection mapPointHistory={history} buildId={buildId} />
      </div>
    </div>
  );
}

export function RunDetailPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { timestamp } = useParams();
  const [state, setState] = useState<LoadState>(START);
  const latest = useRef(0);

  useEffect(() => {
    const request = ++latest.current;
    setState(START);
    invoke("get_run_detail", { timestamp: runIdOf(timestamp) as number }).then(
      (detail) => {
        if (request === latest.current) setState({ detail, loading: false, error: null });
      },
      (error: unknown) => {
        if (request !== latest.current) return;
        const text = error instanceof Error ? error.message : String(error);
        console.error("[varn] get_run_detail failed:", text);
        setState({ detail: null, loading: false, error: text });
      },
    );
  }, [timestamp]);

  const shown = state.loading ? null : state.detail;
  const { row, saveNotes } = useRunCloudRow(shown?.summary ?? null);
  const publicSharing = useAuth().profile?.upload_mode === "public";
  const notesBlock = row && shown ? <RunNotesBlock key={`${shown.summary.timestamp}:${row.rowId}`} notes={row.notes} onSave={saveNotes} /> : null;

  return (
    <div data-testid="run-detail-page" className="pb-6">
      {/* Sticks over the scroll area's top padding too, so nothing shows above the bar. */}
      <div className="sticky -top-3 z-10 -mx-1 -mt-3 mb-1 px-1">
        <div className="flex items-center justify-between bg-gray-900 pt-3 pb-2">
          <button
            type="button"
            onClick={() => void navigate("/")}
            className="inline-flex items-center gap-1.5 rounded px-2 py-1 text-sm text-gray-300 hover:bg-gray-800 hover:text-white"
          >
            <ArrowLeft size={16} />
            {t("run_detail.back")}
          </button>
          {publicSharing && row && <ShareButton key={row.shareId} shareId={row.shareId} />}
        </div>
        <div className="pointer-events-none h-3 bg-gradient-to-b from-gray-900 to-transparent" aria-hidden />
      </div>
      {state.loading && <Placeholders />}
      {state.error !== null && (
        <div role="alert" data-testid="run-detail-error" className="rounded-lg border border-red-500/40 bg-red-500/10 p-4 text-sm text-red-300">
          {t("run_detail.error", { error: state.error })}
        </div>
      )}
      {state.detail && !state.loading && <Sections detail={state.detail} notesBlock={notesBlock} />}
    </div>
  );
}
