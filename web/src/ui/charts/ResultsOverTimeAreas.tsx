import { useMemo, useState } from "react";
import { Area, CartesianGrid, ComposedChart, Legend, Line, Tooltip, XAxis, YAxis } from "recharts";
import { ChartCard } from "../ChartCard";
import {
  COMMUNITY_COLOR,
  COMMUNITY_LINE,
  DENSE_TICK,
  GRID,
  ModeButton,
  RESULT_COLORS,
  SECONDARY_TICK,
  TICK,
  TooltipPanel,
  percent,
} from "./conventions";
import { isoWeekKey, monthKey } from "./math";

export const RESULT_PERIODS = ["day", "week", "month"] as const;
export type ResultPeriod = (typeof RESULT_PERIODS)[number];

export interface PeriodRow {
  period: string;
  wins: number;
  losses: number;
  abandons: number;
  total: number;
}

export interface CommunityDayRow {
  day: string;
  wins: number;
  total_runs: number;
}

export interface ResultsOverTimeLabels {
  title?: string;
  granularityDay?: string;
  granularityWeek?: string;
  granularityMonth?: string;
  cumulative?: string;
  tooltipWins?: string;
  tooltipLosses?: string;
  tooltipAbandons?: string;
  tooltipTotal?: string;
}

interface ResultsOverTimeAreasProps {
  byDay: readonly PeriodRow[];
  byWeek: readonly PeriodRow[];
  byMonth: readonly PeriodRow[];
  communityDaily?: readonly CommunityDayRow[] | null;
  communityLabel?: string;
  labels?: ResultsOverTimeLabels;
  loading?: boolean;
}

interface Sums {
  wins: number;
  total: number;
}

/** Community wins and runs per period of the granularity; periods without runs are left out. */
export function communityPeriodSums(daily: readonly CommunityDayRow[] | null | undefined, period: ResultPeriod): Map<string, Sums> {
  const out = new Map<string, Sums>();
  for (const row of daily ?? []) {
    const key = period === "day" ? row.day : period === "week" ? isoWeekKey(row.day) : monthKey(row.day);
    if (key === null) continue;
    const sum = out.get(key) ?? { wins: 0, total: 0 };
    sum.wins += row.wins || 0;
    sum.total += row.total_runs || 0;
    out.set(key, sum);
  }
  for (const [key, sum] of out) if (!(sum.total > 0)) out.delete(key);
  return out;
}

export interface ResultsRow extends PeriodRow {
  communityWinrate?: number;
}

/**
 * The chart's rows. Cumulative rows carry running sums; their community rate is the running
 * rate over the community runs of the rows so far that have any (at weeks and months, the
 * days inside those periods).
 */
export function resultsRows(
  list: readonly PeriodRow[],
  community: ReadonlyMap<string, Sums>,
  cumulative: boolean,
): ResultsRow[] {
  if (!cumulative) {
    return list.map((row) => {
      const sum = community.get(row.period);
      return sum ? { ...row, communityWinrate: (sum.wins / sum.total) * 100 } : { ...row };
    });
  }
  let wins = 0;
  let losses = 0;
  let abandons = 0;
  let communityWins = 0;
  let communityTotal = 0;
  return list.map((row) => {
    wins += row.wins;
    losses += row.losses;
    abandons += row.abandons;
    const out: ResultsRow = { period: row.period, wins, losses, abandons, total: wins + losses + abandons };
    const sum = community.get(row.period);
    if (sum) {
      communityWins += sum.wins;
      communityTotal += sum.total;
    }
    if (communityTotal > 0) out.communityWinrate = (communityWins / communityTotal) * 100;
    return out;
  });
}

const stripColon = (text: string) => text.replace(/[:：]\s*$/, "");

export function ResultsOverTimeAreas({
  byDay,
  byWeek,
  byMonth,
  communityDaily,
  communityLabel,
  labels = {},
  loading = false,
}: ResultsOverTimeAreasProps) {
  const [granularity, setGranularity] = useState<ResultPeriod>("day");
  const [cumulative, setCumulative] = useState(false);
  const list = granularity === "day" ? byDay : granularity === "week" ? byWeek : byMonth;
  const community = useMemo(() => communityPeriodSums(communityDaily, granularity), [communityDaily, granularity]);
  const comparing = community.size > 0;
  const rows = useMemo(() => resultsRows(list, community, cumulative), [list, community, cumulative]);

  const names = {
    wins: stripColon(labels.tooltipWins ?? "Wins"),
    losses: stripColon(labels.tooltipLosses ?? "Losses"),
    abandons: stripColon(labels.tooltipAbandons ?? "Abandons"),
  };
  const communityName = communityLabel ?? "Community WR";
  const periodLabels: Record<ResultPeriod, string> = {
    day: labels.granularityDay ?? "Day",
    week: labels.granularityWeek ?? "Week",
    month: labels.granularityMonth ?? "Month",
  };

  const actions = (
    <div className="flex gap-1">
      {RESULT_PERIODS.map((period) => (
        <ModeButton key={period} active={granularity === period} onClick={() => setGranularity(period)}>
          {periodLabels[period]}
        </ModeButton>
      ))}
      <ModeButton active={cumulative} onClick={() => setCumulative((on) => !on)}>
        {labels.cumulative ?? "Cumulative"}
      </ModeButton>
    </div>
  );

  const tooltip = ({ active, payload, label }: { active?: boolean; payload?: readonly { payload?: ResultsRow }[]; label?: unknown }) => {
    const row = active ? payload?.[0]?.payload : undefined;
    if (!row) return null;
    return (
      <TooltipPanel title={String(label)}>
        <p style={{ color: RESULT_COLORS.win }}>{labels.tooltipWins ?? "Wins"} {row.wins}</p>
        <p style={{ color: RESULT_COLORS.loss }}>{labels.tooltipLosses ?? "Losses"} {row.losses}</p>
        <p style={{ color: RESULT_COLORS.abandon }}>{labels.tooltipAbandons ?? "Abandons"} {row.abandons}</p>
        <p className="text-gray-200">{labels.tooltipTotal ?? "Total"} {row.total}</p>
        {row.communityWinrate !== undefined && (
          <p style={{ color: COMMUNITY_COLOR }}>{communityName} {percent(row.communityWinrate)}</p>
        )}
      </TooltipPanel>
    );
  };

  const legend = () => (
    <div className="flex flex-wrap justify-center gap-3 pt-1 text-xs text-gray-400">
      {(["win", "loss", "abandon"] as const).map((result) => (
        <span key={result} className="flex items-center gap-1">
          <svg width={12} height={2} aria-hidden>
            <line x1={0} y1={1} x2={12} y2={1} stroke={RESULT_COLORS[result]} strokeWidth={2} />
          </svg>
          {result === "win" ? names.wins : result === "loss" ? names.losses : names.abandons}
        </span>
      ))}
      <span className="flex items-center gap-1">
        <svg width={12} height={2} aria-hidden>
          <line x1={0} y1={1} x2={12} y2={1} stroke={COMMUNITY_COLOR} strokeWidth={2} strokeDasharray="3 2" />
        </svg>
        {communityName}
      </span>
    </div>
  );

  return (
    <ChartCard title={labels.title ?? "Results over time"} actions={actions} loading={loading}>
      <ComposedChart data={rows} margin={{ left: 0, right: comparing ? 10 : 20, top: 5 }}>
        <defs>
          <linearGradient id="gradWin" x1="0" y1="0" x2="0" y2="1">
            <stop offset="5%" stopColor={RESULT_COLORS.win} stopOpacity={0.3} />
            <stop offset="95%" stopColor={RESULT_COLORS.win} stopOpacity={0} />
          </linearGradient>
          <linearGradient id="gradLoss" x1="0" y1="0" x2="0" y2="1">
            <stop offset="5%" stopColor={RESULT_COLORS.loss} stopOpacity={0.3} />
            <stop offset="95%" stopColor={RESULT_COLORS.loss} stopOpacity={0} />
          </linearGradient>
          <linearGradient id="gradAbandon" x1="0" y1="0" x2="0" y2="1">
            <stop offset="5%" stopColor={RESULT_COLORS.abandon} stopOpacity={0.3} />
            <stop offset="95%" stopColor={RESULT_COLORS.abandon} stopOpacity={0} />
          </linearGradient>
        </defs>
        <CartesianGrid {...GRID} />
        <XAxis dataKey="period" tick={DENSE_TICK} interval="preserveStartEnd" stroke="#4b5563" />
        <YAxis yAxisId="count" allowDecimals={false} tick={TICK} stroke="#4b5563" />
        {comparing && (
          <YAxis
            yAxisId="rate"
            orientation="right"
            domain={[0, 100]}
            width={40}
            tickFormatter={(v: number) => `${v}%`}
            tick={SECONDARY_TICK}
            stroke="#4b5563"
          />
        )}
        <Tooltip content={tooltip} />
        <Area yAxisId="count" type="monotone" dataKey="wins" stackId="results" name={names.wins} stroke={RESULT_COLORS.win} strokeWidth={2} fill="url(#gradWin)" />
        <Area yAxisId="count" type="monotone" dataKey="losses" stackId="results" name={names.losses} stroke={RESULT_COLORS.loss} strokeWidth={2} fill="url(#gradLoss)" />
        <Area yAxisId="count" type="monotone" dataKey="abandons" stackId="results" name={names.abandons} stroke={RESULT_COLORS.abandon} strokeWidth={2} fill="url(#gradAbandon)" />
        {comparing && (
          <Line yAxisId="rate" type="monotone" dataKey="communityWinrate" name={communityName} {...COMMUNITY_LINE} animationDuration={800} />
        )}
        {comparing && <Legend content={legend} />}
      </ComposedChart>
    </ChartCard>
  );
}
