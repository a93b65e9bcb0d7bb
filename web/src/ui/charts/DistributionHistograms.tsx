// How the runs spread over one number (final deck size, maximum HP at the end, duration):
// stacked bars per bucket, a moving average and the community scaled to the player's runs.
import { useEffect, useMemo, useState, type ReactNode } from "react";
import { Bar, BarChart, Brush, CartesianGrid, ComposedChart, Legend, Line, ResponsiveContainer, Tooltip, XAxis, YAxis } from "recharts";
import { ChartCard } from "../ChartCard";
import { BAR_HOVER, COMMUNITY_COLOR, COMMUNITY_LINE, DENSE_TICK, GRID, ModeButtons, RESULT_COLORS, TICK, TooltipPanel, labelText } from "./conventions";
import {
  deathHpRows,
  deckSizeAverages,
  deckSizeOutlierRange,
  deckSizeRows,
  durationAverages,
  runDurationRows,
  type BrushRange,
  type CommunityDeathHpInput,
  type CommunityDeckSizeInput,
  type CommunityRunDurationInput,
  type DeathHpInput,
  type DeckSizeInput,
  type DurationBucketWidth,
  type HistogramRow,
  type HistogramStack,
  type HpBucketWidth,
  type RunDurationInput,
} from "./histogramRows";

const AVG_COLOR = "#d1d5db";

interface StackSpec {
  key: HistogramStack;
  label: string;
}

interface HistogramChartProps {
  rows: readonly HistogramRow[];
  stacks: readonly StackSpec[];
  communityLabel: string;
  avgLabel: string;
  header: (row: HistogramRow) => ReactNode;
  total: (sum: number) => ReactNode;
  /** Tooltip lines for every stack, even empty ones. */
  allStacks?: boolean;
  /** Community value the tooltip shows: the unsmoothed one for deck sizes. */
  tooltipCommunity: (row: HistogramRow) => number | undefined;
  firstAndLastTicks: boolean;
  legend: boolean;
  swatch: "square" | "rounded";
}

export function HistogramLegend({
  stacks,
  avgLabel,
  communityLabel,
  comparing,
  swatch,
}: {
  stacks: readonly StackSpec[];
  avgLabel: string;
  communityLabel: string;
  comparing: boolean;
  swatch: "square" | "rounded";
}) {
  const size = swatch === "rounded" ? 12 : 10;
  return (
    <div data-testid="histogram-legend" className="flex flex-wrap justify-center gap-3 pt-1 text-xs text-gray-400">
      {stacks.map((stack) => (
        <span key={stack.key} className="flex items-center gap-1">
          <span
            aria-hidden
            style={{ width: size, height: size, background: RESULT_COLORS[stack.key], borderRadius: swatch === "rounded" ? 2 : 0 }}
          />
          {stack.label}
        </span>
      ))}
      <span className="flex items-center gap-1">
        <svg width={12} height={2} aria-hidden>
          <line x1={0} y1={1} x2={12} y2={1} stroke={AVG_COLOR} strokeWidth={2} />
        </svg>
        {avgLabel}
      </span>
      {comparing && (
        <span className="flex items-center gap-1">
          <svg width={12} height={2} aria-hidden>
            <line x1={0} y1={1} x2={12} y2={1} stroke={COMMUNITY_COLOR} strokeWidth={2} strokeDasharray="3 2" />
          </svg>
          {communityLabel}
        </span>
      )}
    </div>
  );
}

/** The plot; deck sizes draw their smoothed community as `communityAvg`, the others as `community`. */
function histogramChart(props: HistogramChartProps, dataKeyOfCommunity: "community" | "communityAvg") {
  const { rows, stacks } = props;
  const comparing = rows.some((row) => (row as unknown as Record<string, unknown>)[dataKeyOfCommunity] !== undefined);
  const tooltip = ({ active, payload }: { active?: boolean; payload?: readonly { payload?: HistogramRow }[] }) => {
    const row = active ? payload?.[0]?.payload : undefined;
    if (!row) return null;
    const sum = stacks.reduce((total, stack) => total + row[stack.key], 0);
    const community = props.tooltipCommunity(row);
    return (
      <TooltipPanel title={props.header(row)}>
        {stacks
          .filter((stack) => props.allStacks || row[stack.key] > 0)
          .map((stack) => (
            <p key={stack.key} style={{ color: RESULT_COLORS[stack.key] }}>
              {stack.label}: {row[stack.key]}
            </p>
          ))}
        <p className="text-gray-200">{props.total(sum)}</p>
        {community !== undefined && community > 0 && (
          <p style={{ color: COMMUNITY_COLOR }}>
            {props.communityLabel}: {Math.round(community)}
          </p>
        )}
      </TooltipPanel>
    );
  };
  const top = stacks[stacks.length - 1]!.key;
  return (
    <ComposedChart data={rows as HistogramRow[]} margin={{ left: 0, right: 20, top: 5 }}>
      <CartesianGrid {...GRID} />
      <XAxis dataKey="bucket" tick={DENSE_TICK} interval={props.firstAndLastTicks ? "preserveStartEnd" : undefined} stroke="#4b5563" />
      <YAxis allowDecimals={false} tick={TICK} stroke="#4b5563" />
      <Tooltip cursor={BAR_HOVER} content={tooltip} />
      {stacks.map((stack) => (
        <Bar
          key={stack.key}
          dataKey={stack.key}
          stackId="results"
          name={stack.label}
          fill={RESULT_COLORS[stack.key]}
          radius={stack.key === top ? [4, 4, 0, 0] : undefined}
        />
      ))}
      <Line
        type="monotone"
        dataKey="avg"
        name={props.avgLabel}
        stroke={AVG_COLOR}
        strokeWidth={1.5}
        strokeOpacity={0.4}
        dot={false}
        connectNulls
        animationDuration={800}
      />
      {comparing && (
        <Line type="monotone" dataKey={dataKeyOfCommunity} name={props.communityLabel} {...COMMUNITY_LINE} animationDuration={800} />
      )}
      {props.legend && (
        <Legend
          content={() => (
            <HistogramLegend
              stacks={stacks}
              avgLabel={props.avgLabel}
              communityLabel={props.communityLabel}
              comparing={comparing}
              swatch={props.swatch}
            />
          )}
        />
      )}
    </ComposedChart>
  );
}

// --- deck sizes ---

export interface DeckSizeHistogramLabels {
  title?: string;
  avg?: (win: string, loss: string) => ReactNode;
  wins?: string;
  losses?: string;
  total?: string;
  cards?: (bucket: string) => ReactNode;
  legendWin?: string;
  legendLoss?: string;
  labelAvg?: string;
}

export interface DeckSizeHistogramProps {
  data: readonly DeckSizeInput[];
  communityDeckSizes?: readonly CommunityDeckSizeInput[] | null;
  communityLabel?: string;
  labels?: DeckSizeHistogramLabels;
  className?: string;
  loading?: boolean;
  brushRange?: BrushRange | null;
  onBrushChange?: (range: BrushRange) => void;
}

/** Deck-size rows keep the raw community value and draw the smoothed one as `communityAvg`. */
type DeckRow = HistogramRow & { communityAvg?: number };

export function DeckSizeHistogram({
  data,
  communityDeckSizes,
  communityLabel,
  labels = {},
  className,
  loading = false,
  brushRange,
  onBrushChange,
}: DeckSizeHistogramProps) {
  const rows = useMemo<DeckRow[]>(
    () => deckSizeRows(data, communityDeckSizes).map(({ community, ...row }) => ({ ...row, communityAvg: community })),
    [data, communityDeckSizes],
  );
  const outlierRange = useMemo(() => deckSizeOutlierRange(rows), [rows]);
  const initial = brushRange ?? outlierRange;
  const [range, setRange] = useState<BrushRange | null>(initial);
  useEffect(() => setRange(brushRange ?? outlierRange), [brushRange, outlierRange]);
  const averages = useMemo(() => deckSizeAverages(data), [data]);

  const wins = labels.wins ?? "Wins";
  const losses = labels.losses ?? "Losses";
  const stacks: StackSpec[] = [
    { key: "win", label: wins },
    { key: "loss", label: losses },
  ];
  const legendStacks: StackSpec[] = [
    { key: "win", label: labels.legendWin ?? wins },
    { key: "loss", label: labels.legendLoss ?? losses },
  ];
  const community = communityLabel ?? "Community";
  const avgLabel = labels.labelAvg ?? "Average";
  const comparing = rows.some((row) => row.communityAvg !== undefined);
  // A stored range may reach past the rows: its end is cut to the last row, its start to the end.
  const end = range ? Math.min(range.endIndex, rows.length - 1) : rows.length - 1;
  const start = range ? Math.max(0, Math.min(range.startIndex, end)) : 0;
  const chartProps = (legend: boolean): HistogramChartProps => ({
    rows: rows.slice(start, end + 1),
    stacks,
    communityLabel: community,
    avgLabel,
    header: (row) => labelText(labels.cards, (bucket: string) => `${bucket} cards`, row.bucket),
    total: (sum) => `${labels.total ?? "Total"}: ${sum}`,
    allStacks: true,
    tooltipCommunity: (row) => row._community,
    firstAndLastTicks: false,
    legend,
    swatch: "rounded",
  });
  const actions = (
    <span data-testid="deck-size-averages" className="text-xs text-gray-400">
      {labelText(labels.avg, (win: string, loss: string) => `Avg: ${win} win / ${loss} loss`, averages.win, averages.loss)}
    </span>
  );
  const title = labels.title ?? "Deck size distribution";

  if (!range || loading) {
    return (
      <ChartCard title={title} actions={actions} className={className} loading={loading}>
        {histogramChart(chartProps(true), "communityAvg")}
      </ChartCard>
    );
  }
  const first = rows[0]?.bucket;
  const last = rows[rows.length - 1]?.bucket;
  return (
    <ChartCard title={title} actions={actions} className={className} raw>
      <div data-testid="deck-size-brush-chart">
        <ResponsiveContainer key={`${rows.length}:${first}:${last}`} width="100%" height={250}>
          {histogramChart(chartProps(false), "communityAvg")}
        </ResponsiveContainer>
        <ResponsiveContainer width="100%" height={40}>
          <BarChart data={rows} margin={{ left: 55, right: 20, top: 0, bottom: 0 }}>
            <XAxis dataKey="bucket" hide />
            <YAxis hide />
            <Brush
              dataKey="bucket"
              height={40}
              y={0}
              stroke="#4b5563"
              fill="#1f2937"
              startIndex={start}
              endIndex={end}
              tickFormatter={() => ""}
              onChange={(next) => {
                const chosen = { startIndex: next.startIndex ?? 0, endIndex: next.endIndex ?? rows.length - 1 };
                setRange(chosen);
                onBrushChange?.(chosen);
              }}
            >
              <BarChart data={rows}>
                <Bar dataKey="win" stackId="mini" fill={RESULT_COLORS.win} isAnimationActive={false} />
                <Bar dataKey="loss" stackId="mini" fill={RESULT_COLORS.loss} isAnimationActive={false} />
              </BarChart>
            </Brush>
          </BarChart>
        </ResponsiveContainer>
        <HistogramLegend stacks={legendStacks} avgLabel={avgLabel} communityLabel={community} comparing={comparing} swatch="rounded" />
      </div>
    </ChartCard>
  );
}

// --- HP at the end of runs not won ---

export interface DeathHpHistogramLabels {
  title?: string;
  tooltipMaxHp?: (bucket: string) => ReactNode;
  tooltipTotal?: string;
  labelLosses?: string;
  labelAbandons?: string;
  labelAvg?: string;
}

export interface DeathHpHistogramProps {
  data: readonly DeathHpInput[];
  communityDeathHp?: readonly CommunityDeathHpInput[] | null;
  communityLabel?: string;
  labels?: DeathHpHistogramLabels;
  className?: string;
  loading?: boolean;
}

export function DeathHpHistogram({ data, communityDeathHp, communityLabel, labels = {}, className, loading = false }: DeathHpHistogramProps) {
  const [width, setWidth] = useState<HpBucketWidth>(10);
  const rows = useMemo(() => deathHpRows(data, communityDeathHp, width), [data, communityDeathHp, width]);
  const actions = (
    <ModeButtons<string>
      options={[
        { value: "10", label: "10 HP" },
        { value: "1", label: "1 HP" },
      ]}
      value={String(width)}
      onChange={(value) => setWidth(value === "1" ? 1 : 10)}
    />
  );
  return (
    <ChartCard title={labels.title ?? "Death HP Distribution"} actions={actions} className={className} loading={loading}>
      {histogramChart(
        {
          rows,
          stacks: [
            { key: "loss", label: labels.labelLosses ?? "Losses" },
            { key: "abandon", label: labels.labelAbandons ?? "Abandons" },
          ],
          communityLabel: communityLabel ?? "Community",
          avgLabel: labels.labelAvg ?? "Average",
          header: (row) => labelText(labels.tooltipMaxHp, (bucket: string) => `Max HP: ${bucket}`, row.bucket),
          total: (sum) => `${labels.tooltipTotal ?? "Total"} ${sum}`,
          tooltipCommunity: (row) => row.community,
          firstAndLastTicks: true,
          legend: true,
          swatch: "square",
        },
        "community",
      )}
    </ChartCard>
  );
}

// --- run durations ---

export interface RunDurationHistogramLabels {
  title?: string;
  tooltipTotal?: string;
  labelWins?: string;
  labelLosses?: string;
  labelAbandons?: string;
  labelAvg?: string;
  avgDuration?: (win: string, loss: string) => ReactNode;
}

export interface RunDurationHistogramProps {
  data: readonly RunDurationInput[];
  communityRunDuration?: readonly CommunityRunDurationInput[] | null;
  communityLabel?: string;
  labels?: RunDurationHistogramLabels;
  className?: string;
  loading?: boolean;
}

export function RunDurationHistogram({
  data,
  communityRunDuration,
  communityLabel,
  labels = {},
  className,
  loading = false,
}: RunDurationHistogramProps) {
  const [width, setWidth] = useState<DurationBucketWidth>(5);
  const rows = useMemo(() => runDurationRows(data, communityRunDuration, width), [data, communityRunDuration, width]);
  const averages = useMemo(() => durationAverages(data), [data]);
  const actions = (
    <>
      <ModeButtons<string>
        options={[
          { value: "1", label: "1 min" },
          { value: "5", label: "5 min" },
        ]}
        value={String(width)}
        onChange={(value) => setWidth(value === "1" ? 1 : 5)}
      />
      <span data-testid="duration-averages" className="text-xs text-gray-400">
        {labelText(
          labels.avgDuration,
          (win: string, loss: string) => `Avg: ${win} min (W) / ${loss} min (L)`,
          averages.win,
          averages.loss,
        )}
      </span>
    </>
  );
  return (
    <ChartCard title={labels.title ?? "Run Duration"} actions={actions} className={className} loading={loading}>
      {histogramChart(
        {
          rows,
          stacks: [
            { key: "win", label: labels.labelWins ?? "Wins" },
            { key: "loss", label: labels.labelLosses ?? "Losses" },
            { key: "abandon", label: labels.labelAbandons ?? "Abandons" },
          ],
          communityLabel: communityLabel ?? "Community",
          avgLabel: labels.labelAvg ?? "Average",
          header: (row) => `${row.bucket} min`,
          total: (sum) => `${labels.tooltipTotal ?? "Total"} ${sum}`,
          tooltipCommunity: (row) => row.community,
          firstAndLastTicks: true,
          legend: true,
          swatch: "square",
        },
        "community",
      )}
    </ChartCard>
  );
}
