// The run header: character, ascension, mode, result, cause of death and the run's figures.
import { useEffect, useRef, useState, type ReactElement, type ReactNode } from "react";
import { Check, CheckCheck, Circle, Clock, Coins, Copy, X, type LucideIcon } from "lucide-react";
import type { RunSummary } from "../../native";
import { actDisplayName, characterColor, formatDuration, killedByDisplayName } from "../entities/display";
import { HpBar } from "../entities/HpBar";
import { NodeTypeBadge } from "../entities/NodeTypeBadge";
import { num } from "./runData";

export interface ResultStyle {
  icon: LucideIcon;
  className: string;
}

export const RESULT_STYLES: Readonly<Record<string, ResultStyle>> = Object.freeze({
  win: { icon: Check, className: "text-emerald-400 bg-emerald-400/10 border-emerald-500/30" },
  loss: { icon: X, className: "text-red-400 bg-red-400/10 border-red-500/30" },
  abandon: { icon: Circle, className: "text-amber-400 bg-amber-400/10 border-amber-500/30" },
});

/** The run's local date and time: 2-digit day, long month, year, 2-digit hour and minute. */
export function formatRunDate(timestamp: number, locale = "en"): string {
  const options: Intl.DateTimeFormatOptions = {
    day: "2-digit",
    month: "long",
    year: "numeric",
    hour: "2-digit",
    minute: "2-digit",
  };
  try {
    return new Date(timestamp * 1000).toLocaleString(locale, options);
  } catch {
    return new Date(timestamp * 1000).toLocaleString("en", options);
  }
}

/** Banner picture of a character: a public file of the interface. */
export function characterBannerPath(character: string): string {
  return `/characters/banner_${character.replace("CHARACTER.", "").toLowerCase()}.png`;
}

export function SeedCopyButton({ seed, copyLabel }: { seed: string; copyLabel?: string }) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (timer.current !== null) clearTimeout(timer.current);
  }, []);
  const copy = () => {
    const clipboard = globalThis.navigator?.clipboard;
    if (!clipboard) return;
    clipboard.writeText(seed).then(
      () => {
        setCopied(true);
        if (timer.current !== null) clearTimeout(timer.current);
        timer.current = setTimeout(() => setCopied(false), 2000);
      },
      () => undefined, // a refused write changes nothing
    );
  };
  return (
    <button
      type="button"
      onClick={copy}
      title={copyLabel}
      aria-label={copyLabel}
      className="inline-flex max-w-full items-center gap-1.5 rounded font-mono text-sm text-gray-200 hover:text-white"
    >
      <span className="truncate">{seed}</span>
      {copied ? (
        <CheckCheck size={14} className="shrink-0 text-emerald-400" data-copied />
      ) : (
        <Copy size={14} className="shrink-0 text-gray-500" />
      )}
    </button>
  );
}

export interface RunSummaryCardLabels {
  win?: string;
  loss?: string;
  abandon?: string;
  ascension?: string;
  players?: string;
  killedBy?: string;
  hp?: string;
  gold?: string;
  duration?: string;
  actReached?: string;
  seed?: string;
  date?: string;
  version?: string;
  copySeed?: string;
}

const DEFAULT_LABELS: Required<Omit<RunSummaryCardLabels, "players">> = {
  win: "Victory",
  loss: "Defeat",
  abandon: "Abandon",
  ascension: "Ascension",
  killedBy: "Killed by",
  hp: "HP",
  gold: "Gold",
  duration: "Duration",
  actReached: "Act reached",
  seed: "Seed",
  date: "Date",
  version: "Version",
  copySeed: "Copy seed",
};

export interface RunSummaryCardProps {
  run: RunSummary | Omit<RunSummary, "first_ascension_clear">;
  characterName: string;
  locale?: string;
  gameMode?: string | null;
  modifiers?: string | null;
  labels?: RunSummaryCardLabels;
  renderKilledByTooltip?: (element: ReactElement) => ReactElement;
  resolveAct?: (act: string) => string;
}

function Cell({ caption, children }: { caption: string; children: ReactNode }) {
  return (
    <div className="min-w-0">
      <div className="mb-1 text-[11px] font-medium tracking-wider text-gray-500 uppercase">{caption}</div>
      <div className="flex min-w-0 items-center gap-1.5 text-sm text-gray-200">{children}</div>
    </div>
  );
}

export function RunSummaryCard({
  run,
  characterName,
  locale = "en",
  gameMode = null,
  modifiers = null,
  labels = {},
  renderKilledByTooltip,
  resolveAct,
}: RunSummaryCardProps) {
  const l = { ...DEFAULT_LABELS, ...labels };
  const result = typeof run.result === "string" && Object.hasOwn(RESULT_STYLES, run.result) ? run.result : "loss";
  const style = RESULT_STYLES[result]!;
  const ResultIcon = style.icon;
  const resultLabel = result === "win" ? l.win : result === "abandon" ? l.abandon : l.loss;
  const accent = characterColor(run.character);
  const actName = resolveAct && run.last_act ? resolveAct(run.last_act) : actDisplayName(run.last_act);
  const killer = killedByDisplayName(run.killed_by);
  const playerCount = num(run.player_count);

  let killerElement: ReactElement | null = null;
  if (killer) {
    const inner = (
      <span className="inline-flex items-center gap-1.5">
        <NodeTypeBadge type={run.killed_by_type} />
        <span className="font-medium text-red-300">{killer}</span>
      </span>
    );
    killerElement = renderKilledByTooltip ? renderKilledByTooltip(inner) : inner;
  }

  return (
    <section
      data-section="summary"
      className="relative overflow-hidden rounded-lg border border-gray-700 p-5"
      style={{ background: `linear-gradient(165deg, ${accent}26 0%, transparent 50%), rgb(31 41 55 / 0.5)` }}
    >
      {run.character && (
        <img
          src={characterBannerPath(run.character)}
          alt=""
          aria-hidden
          data-banner
          className="pointer-events-none absolute top-0 right-0 h-full w-auto opacity-15"
          style={{
            maskImage: "linear-gradient(to right, transparent, black)",
            WebkitMaskImage: "linear-gradient(to right, transparent, black)",
          }}
          onError={(e) => (e.currentTarget.style.display = "none")}
        />
      )}
      <div className="relative">
        <div className="flex items-start justify-between gap-4">
          <div className="flex min-w-0 items-start gap-3">
            <span className="mt-1 h-10 w-1 shrink-0 rounded-full" style={{ backgroundColor: accent }} />
            <div className="min-w-0">
              <h1 className="truncate text-xl font-semibold text-gray-100">{characterName}</h1>
              <div className="mt-0.5 flex flex-wrap items-center gap-x-2 text-sm text-gray-400">
                <span>{l.ascension}</span>
                {gameMode && (
                  <>
                    <span>·</span>
                    <span data-game-mode>
                      {gameMode}
                      {modifiers ? ` — ${modifiers}` : ""}
                    </span>
                  </>
                )}
                {playerCount > 1 && labels.players && (
                  <>
                    <span>·</span>
                    <span className="text-violet-400" data-players>
                      {labels.players}
                    </span>
                  </>
                )}
              </div>
            </div>
          </div>
          <span
            data-result={result}
            className={`inline-flex shrink-0 items-center gap-1.5 rounded-md border px-2.5 py-1 text-sm font-medium ${style.className}`}
          >
            <ResultIcon size={14} />
            {resultLabel}
          </span>
        </div>

        {killerElement && (
          <div data-killed-by className="mt-3 flex flex-wrap items-center gap-2 text-sm text-gray-400">
            <span>{l.killedBy}</span>
            {killerElement}
            <span>·</span>
            <span>{actName}</span>
          </div>
        )}

        <div className="mt-4 grid grid-cols-2 gap-4 md:grid-cols-4">
          <Cell caption={l.hp}>
            <HpBar current={num(run.final_hp)} max={num(run.final_max_hp)} size="md" />
          </Cell>
          <Cell caption={l.gold}>
            <Coins size={14} className="text-amber-400" />
            <span>{num(run.final_gold)}</span>
            <span className="text-gray-500">/ {num(run.total_gold_gained)}</span>
          </Cell>
          <Cell caption={l.duration}>
            <Clock size={14} className="text-gray-400" />
            <span>{formatDuration(num(run.run_time))}</span>
          </Cell>
          <Cell caption={l.actReached}>
            <span className="truncate">{actName}</span>
          </Cell>
          <Cell caption={l.seed}>
            <SeedCopyButton seed={run.seed ?? ""} copyLabel={l.copySeed} />
          </Cell>
          <Cell caption={l.date}>
            <span>{formatRunDate(num(run.timestamp), locale)}</span>
          </Cell>
          <Cell caption={l.version}>
            <span className="font-mono">{run.build_id}</span>
          </Cell>
        </div>
      </div>
    </section>
  );
}
