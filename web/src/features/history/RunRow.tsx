// One row of the history table. A table holds thousands of these, so a row takes every text
// it shares with the others from one prepared view and subscribes to nothing itself.
import { memo, type CSSProperties, type ReactNode } from "react";
import { StickyNote, Trophy } from "lucide-react";
import type { RunResult, RunSummary } from "../../native";
import { characterColor, HoverTooltip, RunNotesView } from "../../ui";
import { characterIconPath } from "../../stand-ins/characters";
import { HpBar } from "../../ui";
import { MonsterTooltip } from "../entities";
import type { HistoryColumnKey } from "./columns";
import { EncounterTypeBadge, type EncounterLabels } from "./EncounterTypeBadge";
import type { Translate } from "./format";

export interface RowView {
  shown: Readonly<Record<HistoryColumnKey, boolean>>;
  showName: boolean;
  showIcon: boolean;
  t: Translate;
  /** The run's age as shown ("3h"); ages repeat, so the view remembers their texts. */
  age: (timestamp: number) => string;
  results: Readonly<Record<RunResult, string>>;
  gameModes: Readonly<Record<string, string>>;
  solo: string;
  firstClear: string;
  encounters: EncounterLabels;
  characterName: (id: string) => string;
  actLabel: (act: string) => string;
  killerName: (id: string) => string;
}

const RESULT_CLASSES: Readonly<Record<RunResult, string>> = {
  win: "text-emerald-400 bg-emerald-400/10",
  loss: "text-red-400 bg-red-400/10",
  abandon: "text-amber-400 bg-amber-400/10",
};

export function noteKey(run: RunSummary): string {
  return `${run.timestamp}-${run.seed}-${run.character}`;
}

function CharacterCell({ run, view }: { run: RunSummary; view: RowView }) {
  const ids = run.player_count > 1 ? run.characters : [run.character];
  const parts: ReactNode[] = [];
  ids.forEach((id, i) => {
    const separator = view.showName ? (i === 1 ? "(+" : i > 1 ? "+" : "") : i > 0 ? "+" : "";
    if (separator) parts.push(<span key={`s${i}`} className="text-gray-500">{separator}</span>);
    const name = view.characterName(id);
    if (view.showIcon) parts.push(<img key={`i${i}`} src={characterIconPath(id)} width={24} height={24} alt={name} />);
    if (view.showName) parts.push(<b key={`n${i}`}>{name}</b>);
  });
  if (view.showName && ids.length > 1) parts.push(<span key="close" className="text-gray-500">)</span>);
  return <span className="run-history-character inline-flex items-center gap-0.5 whitespace-nowrap">{parts}</span>;
}

function RunRowImpl({ run, view, note }: { run: RunSummary; view: RowView; note: string | undefined }) {
  const { shown } = view;
  const result = Object.hasOwn(RESULT_CLASSES, run.result) ? run.result : "loss";
  const gameMode = run.game_mode as string | undefined | null;
  const cells = (
    <>
      {/* The full date is written into the title when the pointer first reaches the cell. */}
      <td data-date-cell className="w-px px-2.5 py-2 text-center whitespace-nowrap text-gray-300">
        {view.age(run.timestamp)}
        {note !== undefined && <StickyNote size={12} className="ml-1 inline text-amber-400/60" aria-hidden />}
      </td>
      <td className="px-2.5 py-2">
        <span className={`inline-flex items-center gap-1 rounded px-2 py-0.5 text-xs font-medium whitespace-nowrap ${RESULT_CLASSES[result]}`}>
          <span className={`run-result-icon ${result}`} />
          {view.results[run.result] ?? run.result}
        </span>
      </td>
      {shown.mode && (
        <td className="px-2.5 py-2">
          {run.player_count > 1 ? (
            <span
              className="rounded bg-violet-500/15 px-2 py-0.5 text-xs font-medium whitespace-nowrap text-violet-300"
              title={run.characters.map(view.characterName).join(", ")}
            >
              {view.t("run_list.multi_count", { count: run.player_count })}
            </span>
          ) : (
            <span className="text-xs text-gray-500">{view.solo}</span>
          )}
        </td>
      )}
      {shown.game_mode && (
        <td className="px-2.5 py-2 text-xs whitespace-nowrap text-gray-300">
          {gameMode == null ? "—" : (view.gameModes[gameMode] ?? gameMode)}
        </td>
      )}
      <td className="px-2.5 py-2 text-sm">
        <CharacterCell run={run} view={view} />
      </td>
      {shown.ascension && (
        <td className="px-2.5 py-2 text-center whitespace-nowrap tabular-nums">
          {run.ascension}
          {run.first_ascension_clear === true && (
            <span title={view.firstClear} className="ml-1 inline-block align-[-2px] text-amber-400">
              <Trophy size={13} aria-label={view.firstClear} />
            </span>
          )}
        </td>
      )}
      {shown.last_act && <td className="px-2.5 py-2 text-sm whitespace-nowrap text-gray-300">{view.actLabel(run.last_act)}</td>}
      {shown.hp && (
        <td className="px-2.5 py-2">
          <HpBar current={run.final_hp} max={run.final_max_hp} />
        </td>
      )}
      {shown.gold && (
        <td className="px-2.5 py-2 text-xs whitespace-nowrap text-gray-500 tabular-nums">
          <span className="text-amber-300/70">{run.final_gold}</span>
          {" / "}
          <span className="text-amber-300/40">{run.total_gold_gained}</span>
        </td>
      )}
      {shown.killed_by && (
        <td className="px-2.5 py-2 text-sm">
          {run.killed_by ? (
            <MonsterTooltip monsterId={run.killed_by} ascension={run.ascension}>
              <span className="inline-flex max-w-[16rem] items-center gap-1.5">
                <EncounterTypeBadge type={run.killed_by_type} labels={view.encounters} />
                <span className="truncate text-gray-300">{view.killerName(run.killed_by)}</span>
              </span>
            </MonsterTooltip>
          ) : (
            <span className="text-gray-500">—</span>
          )}
        </td>
      )}
      {shown.version && <td className="px-2.5 py-2 text-xs whitespace-nowrap text-gray-500">{run.build_id}</td>}
    </>
  );
  const rowProps = {
    "data-ts": run.timestamp,
    className: "run-history-row cursor-pointer border-t border-gray-700/40",
    style: { "--row-color": characterColor(run.character) } as CSSProperties,
  };
  if (note === undefined) return <tr {...rowProps}>{cells}</tr>;
  return (
    <HoverTooltip as="tr" {...rowProps} data-has-notes="" content={<NotesTooltip notes={note} />}>
      {cells}
    </HoverTooltip>
  );
}

function NotesTooltip({ notes }: { notes: string }) {
  return (
    <div className="max-w-sm rounded-lg border border-gray-700 bg-gray-900/90 p-3 shadow-xl backdrop-blur" data-notes-tooltip>
      <RunNotesView notes={notes} bare />
    </div>
  );
}

export const RunRow = memo(RunRowImpl);
