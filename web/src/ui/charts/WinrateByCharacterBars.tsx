import { useMemo, useState, type ReactNode } from "react";
import { Bar, BarChart, CartesianGrid, Legend, ReferenceLine, Tooltip, XAxis, YAxis } from "recharts";
import { ChartCard } from "../ChartCard";
import { characterColor, characterDisplayName } from "../entities/display";
import {
  BAR_HOVER,
  COMMUNITY_COLOR,
  GRID,
  HIDDEN_LEGEND_COLOR,
  TICK,
  TooltipPanel,
  differenceColor,
  percent,
  signedPercent,
} from "./conventions";
import { communityRates, communityTotal } from "./math";

export interface CharacterWinrateRow {
  character: string;
  winrate: number;
}

export interface CommunityCharacterRow {
  character: string;
  wins: number;
  total_runs?: number | null;
  total?: number | null;
}

export interface WinrateByCharacterLabels {
  title?: string;
  tooltipWinrate?: (winrate: number) => ReactNode;
  tooltipExtra?: (row: CharacterWinrateRow & Record<string, unknown>) => ReactNode;
}

interface WinrateByCharacterBarsProps {
  data: readonly CharacterWinrateRow[];
  communityWinrates?: readonly CommunityCharacterRow[] | null;
  onBarClick?: (character: string) => void;
  gameNames?: Readonly<Record<string, string>>;
  labels?: WinrateByCharacterLabels;
  communityLabel?: string;
  className?: string;
  loading?: boolean;
}

export interface CharacterBarRow extends CharacterWinrateRow {
  name: string;
  communityWinrate: number | null;
}

export const BAR_SIZE = 28;
const COMMUNITY_BAR = { size: 22, offset: 16 };

/** The rows in the given order with their names and community rates. */
export function characterBarRows(
  data: readonly CharacterWinrateRow[],
  community: readonly CommunityCharacterRow[] | null | undefined,
  gameNames: Readonly<Record<string, string>> = {},
): CharacterBarRow[] {
  const rates = communityRates(community ?? [], (row) => row.character);
  return data.map((row) => ({
    ...row,
    name: Object.hasOwn(gameNames, row.character) ? gameNames[row.character]! : characterDisplayName(row.character),
    communityWinrate: rates.get(row.character) ?? null,
  }));
}

/** The community average over all rows, or null without runs. */
export function communityAverage(community: readonly CommunityCharacterRow[] | null | undefined): number | null {
  let wins = 0;
  let total = 0;
  for (const row of community ?? []) {
    wins += row.wins || 0;
    total += communityTotal(row);
  }
  return total > 0 ? (wins / total) * 100 : null;
}

/** Length of the community bar behind a bar of `width` pixels; none at a 0 % win rate. */
export function communityBarWidth(width: number, winrate: number, communityWinrate: number | null): number {
  if (communityWinrate === null || !(winrate > 0)) return 0;
  return (width * communityWinrate) / winrate;
}

interface ShapeProps {
  x?: number;
  y?: number;
  width?: number;
  height?: number;
  payload?: CharacterBarRow;
  onBarClick?: (character: string) => void;
}

/** One character's bar with its community bar behind and its value label. */
export function CharacterBar({ x = 0, y = 0, width = 0, height = 0, payload, onBarClick }: ShapeProps) {
  if (!payload) return null;
  const top = y + (height - BAR_SIZE) / 2;
  const color = characterColor(payload.character);
  const community = payload.communityWinrate;
  const communityWidth = communityBarWidth(width, payload.winrate, community);
  const labelX = x + Math.max(width, communityWidth) + 6;
  const difference = community === null ? null : payload.winrate - community;
  return (
    <g
      data-testid="character-bar"
      data-character={payload.character}
      style={onBarClick ? { cursor: "pointer" } : undefined}
      onClick={onBarClick ? () => onBarClick(payload.character) : undefined}
    >
      {communityWidth > 0 && (
        <rect
          data-testid="community-bar"
          x={x}
          y={top + COMMUNITY_BAR.offset}
          width={communityWidth}
          height={COMMUNITY_BAR.size}
          rx={4}
          fill={color}
          fillOpacity={0.15}
          stroke={color}
          strokeOpacity={0.3}
          strokeWidth={1}
        />
      )}
      <rect x={x} y={top} width={Math.max(0, width)} height={BAR_SIZE} rx={4} fill={color} />
      <text x={labelX} y={top + BAR_SIZE / 2} dominantBaseline="central" fontSize={11}>
        <tspan fill="#9ca3af">{percent(payload.winrate)}</tspan>
        {difference !== null && (
          <tspan data-testid="bar-difference" dx={4} fill={differenceColor(difference)}>
            {signedPercent(difference)}
          </tspan>
        )}
      </text>
    </g>
  );
}

function defaultWinrate(winrate: number): ReactNode {
  return (
    <span className="text-gray-300">
      Win rate: <span className="text-emerald-400">{percent(winrate)}</span>
    </span>
  );
}

export function WinrateByCharacterBars({
  data,
  communityWinrates,
  onBarClick,
  gameNames,
  labels = {},
  communityLabel,
  className,
  loading = false,
}: WinrateByCharacterBarsProps) {
  const [showAverage, setShowAverage] = useState(true);
  const rows = useMemo(() => characterBarRows(data, communityWinrates, gameNames), [data, communityWinrates, gameNames]);
  const comparing = rows.some((row) => row.communityWinrate !== null);
  const average = comparing ? communityAverage(communityWinrates) : null;
  const height = Math.max(200, comparing ? rows.length * 60 + 40 : rows.length * 42 + 20);

  const tooltip = ({ active, payload }: { active?: boolean; payload?: readonly { payload?: CharacterBarRow }[] }) => {
    const row = active ? payload?.[0]?.payload : undefined;
    if (!row) return null;
    const difference = row.communityWinrate === null ? null : row.winrate - row.communityWinrate;
    return (
      <TooltipPanel title={row.name}>
        <p>{labels.tooltipWinrate ? labels.tooltipWinrate(row.winrate) : defaultWinrate(row.winrate)}</p>
        {difference !== null && (
          <p className="text-gray-300">
            Community: {percent(row.communityWinrate!)}{" "}
            <span style={{ color: differenceColor(difference) }}>({signedPercent(difference)})</span>
          </p>
        )}
        {labels.tooltipExtra && <p className="text-gray-400">{labels.tooltipExtra(row as CharacterBarRow & Record<string, unknown>)}</p>}
      </TooltipPanel>
    );
  };

  return (
    <ChartCard title={labels.title ?? "Win Rate by Character"} height={height} stretch loading={loading} className={className}>
      {rows.length === 0 ? (
        <svg />
      ) : (
        <BarChart data={rows} layout="vertical" margin={{ left: 20, right: 70, bottom: 5, top: average !== null ? 16 : 5 }}>
          <CartesianGrid {...GRID} horizontal={false} vertical />
          <XAxis type="number" domain={[0, 100]} tickFormatter={(v: number) => `${v}%`} tick={TICK} stroke="#4b5563" />
          <YAxis type="category" dataKey="name" width={100} tick={TICK} stroke="#4b5563" />
          <Tooltip cursor={BAR_HOVER} content={tooltip} />
          <Bar
            dataKey="winrate"
            barSize={BAR_SIZE}
            shape={(props: unknown) => <CharacterBar {...(props as ShapeProps)} onBarClick={onBarClick} />}
          />
          {average !== null && showAverage && (
            <ReferenceLine
              x={average}
              stroke={COMMUNITY_COLOR}
              strokeDasharray="6 3"
              strokeOpacity={0.6}
              label={{ value: percent(average), position: "top", fontSize: 10, fill: COMMUNITY_COLOR }}
            />
          )}
          {average !== null && (
            <Legend
              content={() => (
                <button
                  type="button"
                  onClick={() => setShowAverage((shown) => !shown)}
                  className="mx-auto flex items-center gap-1.5 text-xs"
                  style={{ color: showAverage ? COMMUNITY_COLOR : HIDDEN_LEGEND_COLOR }}
                >
                  <svg width={16} height={2} aria-hidden>
                    <line x1={0} y1={1} x2={16} y2={1} stroke="currentColor" strokeWidth={2} strokeDasharray="4 2" />
                  </svg>
                  {communityLabel ?? "Community avg"} ({percent(average)})
                </button>
              )}
            />
          )}
        </BarChart>
      )}
    </ChartCard>
  );
}
