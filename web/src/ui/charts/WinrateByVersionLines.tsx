import { useMemo, useState, type ReactNode } from "react";
import { Area, CartesianGrid, ComposedChart, Legend, Line, Tooltip, XAxis, YAxis } from "recharts";
import { ChartCard } from "../ChartCard";
import { characterColor } from "../entities/display";
import { DENSE_TICK, GRID, HIDDEN_LEGEND_COLOR, SECONDARY_TICK, TICK, TooltipPanel, percent } from "./conventions";
import { sortVersions } from "./math";

export const VERSION_TAG_COLORS: Readonly<Record<string, string>> = Object.freeze({ current: "#34d399", beta: "#fbbf24" });

export interface VersionRow {
  character?: string | null;
  version: string;
  winrate: number;
  total?: number | null;
  runs?: number | null;
}

export interface WinrateByVersionLabels {
  title?: string;
  avg?: (average: string) => ReactNode;
  tooltipRuns?: (count: number) => string;
}

interface WinrateByVersionLinesProps {
  data: readonly VersionRow[];
  gameNames?: Readonly<Record<string, string>>;
  lineColor?: string;
  labels?: WinrateByVersionLabels;
  className?: string;
  loading?: boolean;
  versionTags?: Readonly<Record<string, string>>;
}

const runsOf = (row: VersionRow) => row.total ?? row.runs ?? 0;

function seriesName(id: string, gameNames: Readonly<Record<string, string>>): string {
  if (Object.hasOwn(gameNames, id)) return gameNames[id]!;
  const bare = id.replace("CHARACTER.", "");
  return bare.charAt(0) + bare.slice(1).toLowerCase();
}

type VersionPoint = Record<string, number | string | undefined> & { version: string; _totalRuns: number };

/** The chart's rows, its characters and the runs-weighted average win rate. */
export function versionSeries(data: readonly VersionRow[]): { characters: string[]; rows: VersionPoint[]; average: number } {
  const characters = [...new Set(data.map((row) => row.character).filter((c): c is string => !!c))].sort();
  const versions = sortVersions(data.map((row) => row.version));
  const multi = characters.length > 1;
  const rows: VersionPoint[] = versions.map((version) => {
    if (!multi) {
      const first = data.find((row) => row.version === version);
      return { version, winrate: first?.winrate ?? 0, _totalRuns: first ? runsOf(first) : 0 };
    }
    const row: VersionPoint = { version, _totalRuns: 0 };
    for (const entry of data) {
      if (entry.version !== version) continue;
      row._totalRuns += runsOf(entry);
      if (entry.character) {
        row[entry.character] = entry.winrate;
        row[`${entry.character}_total`] = runsOf(entry);
      }
    }
    return row;
  });
  const weighted = multi
    ? data.map((row) => ({ winrate: row.winrate, runs: runsOf(row) }))
    : rows.map((row) => ({ winrate: Number(row.winrate), runs: row._totalRuns }));
  const runs = weighted.reduce((sum, row) => sum + row.runs, 0);
  const average = runs > 0 ? (weighted.reduce((sum, row) => sum + (row.winrate / 100) * row.runs, 0) / runs) * 100 : 0;
  return { characters, rows, average };
}

function thousands(value: number): string {
  return value >= 1000 ? `${(value / 1000).toFixed(1)}k` : String(value);
}

export function WinrateByVersionLines({
  data,
  gameNames = {},
  lineColor,
  labels = {},
  className,
  loading = false,
  versionTags = {},
}: WinrateByVersionLinesProps) {
  const series = useMemo(() => versionSeries(data), [data]);
  const multi = series.characters.length > 1;
  const characterKey = series.characters.join("|");
  const [hidden, setHidden] = useState<{ key: string; set: ReadonlySet<string> }>({ key: characterKey, set: new Set() });
  const hiddenSet = hidden.key === characterKey ? hidden.set : new Set<string>();
  const toggle = (character: string) => {
    const next = new Set(hiddenSet);
    if (!next.delete(character)) next.add(character);
    setHidden({ key: characterKey, set: next });
  };
  const runsLabel = labels.tooltipRuns ?? ((n: number) => `${n} runs`);
  const color = lineColor ?? (series.characters.length === 1 ? characterColor(series.characters[0]) : "#60a5fa");
  const hasTags = series.rows.some((row) => Object.hasOwn(versionTags, row.version));

  const tick = ({ x, y, payload }: { x?: number | string; y?: number | string; payload?: { value?: unknown } }) => {
    const version = String(payload?.value ?? "");
    const tag = Object.hasOwn(versionTags, version) ? versionTags[version] : undefined;
    return (
      <g transform={`translate(${x ?? 0},${y ?? 0})`}>
        <text dy={10} textAnchor="end" transform="rotate(-45)" fill={DENSE_TICK.fill} fontSize={11}>
          {version}
        </text>
        {tag && (
          <text dy={22} textAnchor="end" transform="rotate(-45)" fontSize={9} fontWeight={600} fill={VERSION_TAG_COLORS[tag] ?? "#9ca3af"}>
            {tag}
          </text>
        )}
      </g>
    );
  };

  const tooltip = ({ active, payload, label }: { active?: boolean; payload?: readonly { payload?: VersionPoint }[]; label?: unknown }) => {
    const row = active ? payload?.[0]?.payload : undefined;
    if (!row) return null;
    const keys = multi ? series.characters.filter((c) => !hiddenSet.has(c)) : ["winrate"];
    return (
      <TooltipPanel title={String(label)}>
        <p className="text-gray-400">{runsLabel(row._totalRuns)}</p>
        {keys.map((key) => {
          const value = row[key];
          const runs = row[`${key}_total`];
          return (
            <p key={key} style={{ color: multi ? characterColor(key) : color }}>
              {multi ? seriesName(key, gameNames) : key}: {typeof value === "number" ? percent(value) : "—"}
              {multi && typeof runs === "number" && ` (${runsLabel(runs)})`}
            </p>
          );
        })}
      </TooltipPanel>
    );
  };

  const header =
    series.rows.length > 0 ? (
      <span className="text-xs text-gray-400">
        {labels.avg ? labels.avg(series.average.toFixed(1)) : `Avg: ${series.average.toFixed(1)}%`}
      </span>
    ) : undefined;

  return (
    <ChartCard title={labels.title ?? "Win rate by version"} actions={header} loading={loading} className={className}>
      <ComposedChart data={series.rows} margin={{ left: 0, right: 20, top: 5 }}>
        <CartesianGrid {...GRID} />
        <XAxis dataKey="version" interval={0} height={hasTags ? 60 : 50} tick={tick} stroke="#4b5563" />
        <YAxis yAxisId="winrate" domain={[0, 100]} tickFormatter={(v: number) => `${v}%`} tick={TICK} stroke="#4b5563" />
        <YAxis
          yAxisId="runs"
          orientation="right"
          tick={multi ? SECONDARY_TICK : false}
          tickFormatter={thousands}
          axisLine={false}
          tickLine={false}
          width={multi ? undefined : 0}
        />
        <Tooltip content={tooltip} cursor={{ stroke: "#6b7280", strokeDasharray: "4 4" }} />
        <Area
          yAxisId="runs"
          type="monotone"
          dataKey="_totalRuns"
          fill="#6b7280"
          fillOpacity={0.12}
          stroke="#6b7280"
          strokeOpacity={0.2}
          strokeWidth={1}
          legendType="none"
          isAnimationActive={false}
        />
        {multi &&
          series.characters.map((character) => (
            <Line
              key={character}
              yAxisId="winrate"
              type="monotone"
              dataKey={character}
              name={seriesName(character, gameNames)}
              stroke={characterColor(character)}
              strokeWidth={2}
              dot={{ r: 3 }}
              connectNulls
              hide={hiddenSet.has(character)}
            />
          ))}
        {!multi && (
          <Line yAxisId="winrate" type="monotone" dataKey="winrate" stroke={color} strokeWidth={2} dot={{ r: 3, fill: color }} activeDot={{ r: 5 }} connectNulls />
        )}
        {multi && (
          <Legend
            content={() => (
              <div className="flex flex-wrap justify-center gap-3 text-xs">
                {series.characters.map((character) => (
                  <button
                    key={character}
                    type="button"
                    onClick={() => toggle(character)}
                    style={{ color: hiddenSet.has(character) ? HIDDEN_LEGEND_COLOR : characterColor(character) }}
                  >
                    {seriesName(character, gameNames)}
                  </button>
                ))}
              </div>
            )}
          />
        )}
      </ComposedChart>
    </ChartCard>
  );
}
