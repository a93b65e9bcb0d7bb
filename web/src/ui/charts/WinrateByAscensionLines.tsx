import { useEffect, useMemo, useRef, useState } from "react";
import { CartesianGrid, Legend, Line, LineChart, Tooltip, XAxis, YAxis } from "recharts";
import { ChartCard } from "../ChartCard";
import { characterColor, characterDisplayName } from "../entities/display";
import {
  COMMUNITY_COLOR,
  COMMUNITY_LINE,
  GRID,
  HIDDEN_LEGEND_COLOR,
  ModeButtons,
  TICK,
  TooltipPanel,
  percent,
} from "./conventions";
import { SPARK_HEIGHT, SPARK_PAD, communityRates, sparkX, sparkY, sparklinePath } from "./math";

export const ASCENSION_CHART_MODES = ["merged", "split"] as const;
export type AscensionChartMode = (typeof ASCENSION_CHART_MODES)[number];

export interface CharacterAscensionRow {
  character: string;
  ascension: number;
  winrate: number;
  total: number;
}

export interface CommunityAscensionRow {
  ascension: number;
  wins: number;
  total_runs?: number | null;
  total?: number | null;
}

export interface WinrateByAscensionLabels {
  title?: string;
  modeMerged?: string;
  modeSplit?: string;
  tooltipAscension?: (level: number | string) => string;
  tooltipRuns?: (count: number) => string;
  communityLabel?: string;
}

interface WinrateByAscensionLinesProps {
  byAscension: readonly { ascension: number }[];
  byCharacterAscension: readonly CharacterAscensionRow[];
  communityWinrates?: readonly CommunityAscensionRow[] | null;
  gameNames?: Readonly<Record<string, string>>;
  mode?: AscensionChartMode;
  onModeChange?: (mode: AscensionChartMode) => void;
  labels?: WinrateByAscensionLabels;
  loading?: boolean;
}

const defaultAscension = (level: number | string) => `Ascension ${level}`;
const defaultRuns = (count: number) => `${count} runs`;

/** `gameNames` short name, else the full name, else the name made from the id. */
export function characterShortName(id: string, gameNames: Readonly<Record<string, string>> = {}): string {
  const short = id.replace("CHARACTER.", "CHARACTER_SHORT.");
  if (Object.hasOwn(gameNames, short)) return gameNames[short]!;
  if (Object.hasOwn(gameNames, id)) return gameNames[id]!;
  return characterDisplayName(id);
}

/** Win rate per ascension over all community rows (no entry for levels without runs). */
export function communityWinrateByAscension(rows: readonly CommunityAscensionRow[] | null | undefined): Map<number, number> {
  return communityRates(rows ?? [], (row) => row.ascension) as Map<number, number>;
}

/** Characters ordered by the win rate at their highest played level, then by that level. */
export function splitGroups(rows: readonly CharacterAscensionRow[]): { character: string; rows: CharacterAscensionRow[] }[] {
  const groups = new Map<string, CharacterAscensionRow[]>();
  for (const row of rows) {
    const list = groups.get(row.character) ?? [];
    list.push(row);
    groups.set(row.character, list);
  }
  const out = [...groups].map(([character, list]) => ({
    character,
    rows: [...list].sort((a, b) => a.ascension - b.ascension),
  }));
  const top = (g: (typeof out)[number]) => g.rows[g.rows.length - 1]!;
  return out.sort((a, b) => top(b).winrate - top(a).winrate || top(b).ascension - top(a).ascension);
}

function dotColor(winrate: number): string {
  if (winrate >= 50) return "#34d399";
  if (winrate > 0) return "#fb923c";
  return "#f87171";
}

interface SparklineProps {
  rows: readonly CharacterAscensionRow[];
  community: ReadonlyMap<number, number>;
  tooltipAscension: (level: number | string) => string;
  tooltipRuns: (count: number) => string;
}

export function AscensionSparkline({ rows, community, tooltipAscension, tooltipRuns }: SparklineProps) {
  const box = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(0);
  useEffect(() => {
    const element = box.current;
    if (!element) return;
    const measure = () => setWidth(Math.floor(element.getBoundingClientRect().width));
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const maxLevel = rows.reduce((max, row) => Math.max(max, row.ascension), 0);
  const communityPoints = [];
  for (let level = 0; level <= maxLevel; level++) {
    const rate = community.get(level);
    if (rate !== undefined) communityPoints.push({ ascension: level, winrate: rate });
  }
  const slots = Array.from({ length: maxLevel + 1 }, (_, level) => level);
  return (
    <div ref={box} className="min-w-0 flex-1" style={{ height: SPARK_HEIGHT }}>
      {width > 0 && rows.length > 0 && (
        <svg width={width} height={SPARK_HEIGHT} data-testid="ascension-sparkline">
          <line x1={SPARK_PAD.left} x2={width - SPARK_PAD.right} y1={sparkY(50)} y2={sparkY(50)} stroke="#374151" strokeDasharray="2 2" strokeWidth={0.5} />
          {communityPoints.length >= 2 && (
            <path d={sparklinePath(communityPoints, maxLevel, width)} fill="none" stroke="#9ca3af" strokeWidth={1.5} strokeDasharray="4 3" opacity={0.4} />
          )}
          {rows.length >= 2 && <path d={sparklinePath(rows, maxLevel, width)} fill="none" stroke="#9ca3af" strokeWidth={1.5} />}
          {rows.map((row) => (
            <circle key={row.ascension} cx={sparkX(row.ascension, maxLevel, width)} cy={sparkY(row.winrate)} r={3} fill={dotColor(row.winrate)}>
              <title>{`${tooltipAscension(row.ascension)}: ${row.winrate.toFixed(1)}% (${tooltipRuns(row.total)})`}</title>
            </circle>
          ))}
          {slots.map((level) => (
            <text
              key={level}
              x={sparkX(level, maxLevel, width)}
              y={SPARK_HEIGHT - 2}
              textAnchor="middle"
              fontSize={9}
              fill="#6b7280"
              style={{ userSelect: "none" }}
            >
              A{level}
            </text>
          ))}
        </svg>
      )}
    </div>
  );
}

export function AscensionSplitList({
  rows,
  community,
  gameNames = {},
  tooltipAscension = defaultAscension,
  tooltipRuns = defaultRuns,
}: {
  rows: readonly CharacterAscensionRow[];
  community: ReadonlyMap<number, number>;
  gameNames?: Readonly<Record<string, string>>;
  tooltipAscension?: (level: number | string) => string;
  tooltipRuns?: (count: number) => string;
}) {
  const groups = useMemo(() => splitGroups(rows), [rows]);
  if (groups.length === 0) return null;
  return (
    <div data-testid="ascension-split" className="divide-y divide-gray-700/60">
      {groups.map((group) => {
        const name = characterShortName(group.character, gameNames);
        const slug = group.character.replace("CHARACTER.", "").toLowerCase();
        return (
          <div key={group.character} data-character={group.character} className="flex items-center gap-3 py-1">
            <img src={`/characters/character_icon_${slug}.png`} width={20} height={20} alt={name} title={name} />
            <AscensionSparkline rows={group.rows} community={community} tooltipAscension={tooltipAscension} tooltipRuns={tooltipRuns} />
          </div>
        );
      })}
    </div>
  );
}

type MergedRow = Record<string, number | undefined> & { ascension: number };

export function mergedAscensionRows(
  byAscension: readonly { ascension: number }[],
  byCharacterAscension: readonly CharacterAscensionRow[],
  community: ReadonlyMap<number, number>,
): { characters: string[]; rows: MergedRow[] } {
  const characters = [...new Set(byCharacterAscension.map((row) => row.character))].sort();
  const levels = [...new Set(byAscension.map((row) => row.ascension))].sort((a, b) => a - b);
  const rows = levels.map((ascension) => {
    const row: MergedRow = { ascension };
    for (const entry of byCharacterAscension) {
      if (entry.ascension !== ascension) continue;
      row[entry.character] = entry.winrate;
      row[`${entry.character}_total`] = entry.total;
    }
    const rate = community.get(ascension);
    if (rate !== undefined) row._community = rate;
    return row;
  });
  return { characters, rows };
}

export function WinrateByAscensionLines({
  byAscension,
  byCharacterAscension,
  communityWinrates,
  gameNames = {},
  mode,
  onModeChange,
  labels = {},
  loading = false,
}: WinrateByAscensionLinesProps) {
  const [ownMode, setOwnMode] = useState<AscensionChartMode>("merged");
  const [hidden, setHidden] = useState<ReadonlySet<string>>(() => new Set());
  const shownMode = mode ?? ownMode;
  const changeMode = onModeChange ?? setOwnMode;
  const tooltipAscension = labels.tooltipAscension ?? defaultAscension;
  const tooltipRuns = labels.tooltipRuns ?? defaultRuns;
  const communityName = labels.communityLabel ?? "Community";

  const community = useMemo(() => communityWinrateByAscension(communityWinrates), [communityWinrates]);
  const merged = useMemo(
    () => mergedAscensionRows(byAscension, byCharacterAscension, community),
    [byAscension, byCharacterAscension, community],
  );
  const showCommunity = (communityWinrates?.length ?? 0) > 0;
  const toggle = (key: string) =>
    setHidden((previous) => {
      const next = new Set(previous);
      if (!next.delete(key)) next.add(key);
      return next;
    });

  const actions = (
    <ModeButtons
      options={ASCENSION_CHART_MODES.map((value) => ({
        value,
        label: value === "merged" ? (labels.modeMerged ?? "Merged") : (labels.modeSplit ?? "Split"),
      }))}
      value={shownMode}
      onChange={changeMode}
    />
  );
  const title = labels.title ?? "Win rate by ascension";

  if (shownMode === "split") {
    return (
      <ChartCard title={title} actions={actions} raw stretch loading={loading}>
        <AscensionSplitList
          rows={byCharacterAscension}
          community={community}
          gameNames={gameNames}
          tooltipAscension={tooltipAscension}
          tooltipRuns={tooltipRuns}
        />
      </ChartCard>
    );
  }

  const nameOf = (key: string) => (key === "_community" ? communityName : characterShortName(key, gameNames));
  const tooltip = ({ active, payload, label }: { active?: boolean; payload?: readonly { dataKey?: unknown; payload?: MergedRow }[]; label?: unknown }) => {
    const row = active ? payload?.[0]?.payload : undefined;
    if (!row) return null;
    const keys = [...merged.characters.filter((c) => !hidden.has(c)), ...(showCommunity && !hidden.has("_community") ? ["_community"] : [])];
    return (
      <TooltipPanel title={tooltipAscension(label as number)}>
        {keys.map((key) => {
          const value = row[key];
          const total = row[`${key}_total`];
          return (
            <p key={key} style={{ color: key === "_community" ? COMMUNITY_COLOR : characterColor(key) }}>
              {nameOf(key)}: {value === undefined ? "—" : percent(value)}
              {total !== undefined && ` (${tooltipRuns(total)})`}
            </p>
          );
        })}
      </TooltipPanel>
    );
  };

  const legend = () => (
    <div className="flex flex-wrap justify-center gap-3 pt-1 text-xs">
      {merged.characters.map((character) => (
        <button
          key={character}
          type="button"
          onClick={() => toggle(character)}
          className="flex items-center gap-1"
          style={{ color: hidden.has(character) ? HIDDEN_LEGEND_COLOR : characterColor(character) }}
        >
          <svg width={14} height={8} aria-hidden>
            <line x1={0} y1={4} x2={14} y2={4} stroke="currentColor" strokeWidth={2} />
            <circle cx={7} cy={4} r={2.5} fill="currentColor" />
          </svg>
          {characterShortName(character, gameNames)}
        </button>
      ))}
      {showCommunity && (
        <button
          type="button"
          onClick={() => toggle("_community")}
          className="flex items-center gap-1"
          style={{ color: hidden.has("_community") ? HIDDEN_LEGEND_COLOR : COMMUNITY_COLOR }}
        >
          <svg width={16} height={10} aria-hidden>
            <line x1={0} y1={5} x2={16} y2={5} stroke="currentColor" strokeWidth={2} strokeDasharray="4 2" />
          </svg>
          {communityName}
        </button>
      )}
    </div>
  );

  return (
    <ChartCard title={title} actions={actions} stretch loading={loading}>
      <LineChart data={merged.rows} margin={{ left: 0, right: 20, top: 5 }}>
        <CartesianGrid {...GRID} />
        <XAxis dataKey="ascension" tick={TICK} stroke="#4b5563" />
        <YAxis domain={[0, 100]} tickFormatter={(v: number) => `${v}%`} tick={TICK} stroke="#4b5563" />
        <Tooltip content={tooltip} />
        <Legend content={legend} />
        {merged.characters.map((character) => (
          <Line
            key={character}
            type="monotone"
            dataKey={character}
            name={characterShortName(character, gameNames)}
            stroke={characterColor(character)}
            strokeWidth={2}
            dot={{ r: 3, fill: characterColor(character) }}
            connectNulls
            hide={hidden.has(character)}
          />
        ))}
        {showCommunity && (
          <Line
            type="monotone"
            dataKey="_community"
            name={communityName}
            {...COMMUNITY_LINE}
            isAnimationActive={false}
            hide={hidden.has("_community")}
          />
        )}
      </LineChart>
    </ChartCard>
  );
}
