/* eslint-disable varn/no-literal-text -- the panel's loading and empty lines and its close label are fixed English texts */
// The panel a statistics page opens at the window's right edge to list the runs behind a
// clicked figure. Its fixed words are English in every language.
import type { ReactNode } from "react";
import { useNavigate } from "react-router";
import { ChevronRight, LoaderCircle, Skull, X } from "lucide-react";
import { useTranslation } from "../../i18n/react";
import { entityName, gameNamesStore } from "../catalogue";
import { ScrollArea } from "../../ui";
import { characterIconPath } from "../../stand-ins/characters";
import { MonsterTooltip } from "../../stand-ins/entities";
import type { RunSummary } from "../../native";
import { characterName } from "./FilterBar";
import { formatDrillDownDate } from "./format";

interface DrillDownProps {
  title: string;
  detail?: string;
  icon?: ReactNode;
  /** Null while the caller is still fetching. */
  runs: readonly RunSummary[] | null;
  onClose: () => void;
  children?: ReactNode;
}

export function DrillDown({ title, detail, icon, runs, onClose, children }: DrillDownProps) {
  return (
    <div className="fixed inset-0 z-40 flex justify-end">
      <div data-testid="drilldown-backdrop" className="absolute inset-0 bg-black/50" onClick={onClose} />
      <div
        role="dialog"
        aria-label={title}
        className="relative flex h-full w-full max-w-[32rem] flex-col border-l border-gray-700 bg-gray-900 shadow-2xl"
      >
        <ScrollArea className="min-h-0 flex-1 overflow-y-auto">
          <div className="sticky top-0 z-10 flex items-stretch gap-3 border-b border-gray-700 bg-gray-900 px-4 py-3">
            {icon && <div className="flex shrink-0 items-center">{icon}</div>}
            <div className="min-w-0 flex-1">
              <h2 className="truncate text-base font-semibold text-gray-100">{title}</h2>
              {detail && <p className="truncate text-xs text-gray-400">{detail}</p>}
              {runs !== null && (
                <p data-testid="drilldown-count" className="text-xs text-gray-500">
                  {runs.length} {runs.length === 1 ? "run" : "runs"}
                </p>
              )}
            </div>
            <button
              type="button"
              aria-label="Close"
              onClick={onClose}
              className="self-start rounded p-1 text-gray-400 hover:bg-gray-700 hover:text-gray-200"
            >
              <X size={18} />
            </button>
          </div>
          {runs === null ? (
            <div className="flex items-center justify-center gap-2 py-12 text-sm text-gray-400">
              <LoaderCircle size={24} className="animate-spin" />
              Loading runs…
            </div>
          ) : (
            children
          )}
        </ScrollArea>
      </div>
    </div>
  );
}

const RESULT_STYLES: Readonly<Record<string, { border: string; badge: string }>> = {
  win: { border: "border-l-emerald-500", badge: "text-emerald-400 bg-emerald-400/10 border-emerald-400/20" },
  loss: { border: "border-l-red-500", badge: "text-red-400 bg-red-400/10 border-red-400/20" },
  abandon: { border: "border-l-gray-500", badge: "text-gray-400 bg-gray-400/10 border-gray-400/20" },
};

function nameOf(id: string, gameNames: Readonly<Record<string, string>>): string {
  return Object.hasOwn(gameNames, id) ? gameNames[id]! : entityName(id);
}

/** One card per run, in the order given; a card opens its run. */
export function DrillDownRunList({ runs, showKilledBy = true }: { runs: readonly RunSummary[]; showKilledBy?: boolean }) {
  const navigate = useNavigate();
  const { i18n } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);

  if (runs.length === 0) return <p className="py-10 text-center text-sm text-gray-500">No matching runs</p>;

  return (
    <div className="flex flex-col gap-2 p-3">
      {runs.map((run) => {
        const style = (Object.hasOwn(RESULT_STYLES, run.result) ? RESULT_STYLES[run.result] : undefined) ?? RESULT_STYLES.loss!;
        const parts: ReactNode[] = [
          formatDrillDownDate(run.timestamp, i18n.language),
          `A${run.ascension}`,
        ];
        if (run.last_act) parts.push(nameOf(run.last_act, gameNames));
        if (showKilledBy && run.killed_by) {
          parts.push(
            <MonsterTooltip monsterId={run.killed_by} ascension={run.ascension}>
              <span className="inline-flex items-center gap-1 text-red-400/70">
                <Skull size={11} />
                {nameOf(run.killed_by, gameNames)}
              </span>
            </MonsterTooltip>,
          );
        }
        return (
          <button
            key={run.timestamp}
            type="button"
            onClick={() => void navigate(`/run/${run.timestamp}`)}
            className={`group w-full rounded border-l-2 ${style.border} bg-gray-800/60 px-3 py-2 text-left hover:bg-gray-700/60`}
          >
            <div className="flex items-center gap-2">
              <img src={characterIconPath(run.character)} width={20} height={20} alt="" />
              <span className="min-w-0 flex-1 truncate text-sm font-medium text-gray-200">
                {characterName(run.character, gameNames)}
              </span>
              <span className={`rounded border px-1.5 py-0.5 text-[10px] font-medium ${style.badge}`}>
                {run.result.charAt(0).toUpperCase() + run.result.slice(1)}
              </span>
              <ChevronRight size={14} className="text-gray-500 group-hover:text-gray-200" />
            </div>
            <div className="mt-1 flex flex-wrap items-center gap-1 text-xs text-gray-500">
              {parts.map((part, i) => (
                <span key={i} className="inline-flex items-center gap-1">
                  {i > 0 && <span aria-hidden>·</span>}
                  {part}
                </span>
              ))}
            </div>
          </button>
        );
      })}
    </div>
  );
}
