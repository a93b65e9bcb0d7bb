// How runs go act by act: deaths per act by encounter type, HP at each act's end, and the
// gold that came and went, each with an optional community comparison.
import { useMemo, useState, type ReactNode } from "react";
import { Info } from "lucide-react";
import { Bar, BarChart, CartesianGrid, Legend, Line, LineChart, ReferenceLine, Tooltip, XAxis, YAxis } from "recharts";
import { ChartCard } from "../ChartCard";
import { BAR_HOVER, COMMUNITY_COLOR, GRID, ModeButtons, RESULT_COLORS, TICK, TooltipPanel, labelText } from "./conventions";

type Names = Readonly<Record<string, string>>;

const own = (map: Names | undefined, key: string) => (map && Object.hasOwn(map, key) ? map[key] : undefined);

function HollowSwatch() {
  return <span aria-hidden style={{ width: 10, height: 10, border: "2px solid #9ca3af", opacity: 0.6 }} />;
}

function SwatchLegend({ items, communityLabel }: { items: readonly { key: string; color: string; label: ReactNode }[]; communityLabel?: string }) {
  return (
    <div className="flex flex-wrap justify-center gap-3 pt-1 text-xs text-gray-400">
      {items.map((item) => (
        <span key={item.key} className="flex items-center gap-1">
          <span aria-hidden style={{ width: 10, height: 10, background: item.color }} />
          {item.label}
        </span>
      ))}
      {communityLabel !== undefined && (
        <span className="flex items-center gap-1">
          <HollowSwatch />
          {communityLabel}
        </span>
      )}
    </div>
  );
}

// --- deaths by act ---

export const ACT_DEATH_TYPES = Object.freeze([
  { key: "boss", color: "#f87171" },
  { key: "elite", color: "#fbbf24" },
  { key: "combat", color: "#9ca3af" },
  { key: "event", color: "#c084fc" },
] as const);

export type ActDeathType = (typeof ACT_DEATH_TYPES)[number]["key"];

const DEATH_TYPE_KEYS = ACT_DEATH_TYPES.map((type) => type.key) as readonly string[];

export interface ActDeathInput {
  act: string;
  encounter_type: string;
  count: number;
}

export interface CommunityActDeathInput {
  last_act?: string | number | null;
  killed_by_type?: string | null;
  death_count: number;
}

export type DeathsByActRow = { name: string; act: string } & Record<ActDeathType | `c_${ActDeathType}`, number | undefined>;

/** Unknown or missing encounter types count as combat. */
export function deathType(type: string | null | undefined): ActDeathType {
  const lower = (type ?? "").toLowerCase();
  return (DEATH_TYPE_KEYS.includes(lower) ? lower : "combat") as ActDeathType;
}

export function actName(act: string, gameNames?: Names): string {
  const name = own(gameNames, act);
  if (name) return name;
  return act
    .replace(/^ACT\./, "")
    .split("_")
    .filter(Boolean)
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1).toLowerCase())
    .join(" ");
}

/** Player rows per act in first-seen order; community bars scaled to the player's deaths. */
export function deathsByActRows(
  data: readonly ActDeathInput[],
  community: readonly CommunityActDeathInput[] | null | undefined,
  gameNames?: Names,
): DeathsByActRow[] {
  const rows = new Map<string, DeathsByActRow>();
  let playerTotal = 0;
  for (const stat of data) {
    let row = rows.get(stat.act);
    if (!row) {
      row = { name: actName(stat.act, gameNames), act: stat.act, boss: 0, elite: 0, combat: 0, event: 0 } as DeathsByActRow;
      rows.set(stat.act, row);
    }
    row[deathType(stat.encounter_type)]! += stat.count;
    playerTotal += stat.count;
  }
  const byAct = new Map<string, Record<ActDeathType, number>>();
  let communityTotal = 0;
  for (const death of community ?? []) {
    if (death.last_act === null || death.last_act === undefined || death.last_act === "" || death.last_act === "UNKNOWN") continue;
    const act = String(death.last_act);
    const counts = byAct.get(act) ?? { boss: 0, elite: 0, combat: 0, event: 0 };
    counts[deathType(death.killed_by_type)] += death.death_count;
    communityTotal += death.death_count;
    byAct.set(act, counts);
  }
  if (communityTotal > 0) {
    for (const row of rows.values()) {
      const counts = byAct.get(row.act);
      if (!counts) continue;
      for (const type of DEATH_TYPE_KEYS as ActDeathType[]) row[`c_${type}`] = (counts[type] / communityTotal) * playerTotal;
    }
  }
  return [...rows.values()];
}

export interface DeathsByActLabels {
  title?: string;
  tooltipTotal?: string;
  communityLabel?: string;
  communityDisclaimer?: string;
  encounterLabels?: Partial<Record<string, string>>;
}

export interface DeathsByActBarsProps {
  data: readonly ActDeathInput[];
  communityDeaths?: readonly CommunityActDeathInput[] | null;
  gameNames?: Names;
  labels?: DeathsByActLabels;
  className?: string;
  loading?: boolean;
}

const DEFAULT_DISCLAIMER =
  "Community comparison shows death proportions, not conditional rates. If you reach later acts more often, your death share there will naturally be higher — this doesn't mean you perform worse.";

/** The colour of a share difference: grey when small, red when the player dies more there. */
export function shareDifferenceColor(points: number): string {
  if (Math.abs(points) < 0.5) return "#9ca3af";
  return points > 0 ? "#f87171" : "#34d399";
}

export function DeathsByActBars({ data, communityDeaths, gameNames, labels = {}, className, loading = false }: DeathsByActBarsProps) {
  const [disclaimerOpen, setDisclaimerOpen] = useState(false);
  const rows = useMemo(() => deathsByActRows(data, communityDeaths, gameNames), [data, communityDeaths, gameNames]);
  const comparing = rows.some((row) => row.c_boss !== undefined);
  const typeLabel = (type: string) => own(labels.encounterLabels as Names, type) ?? type;
  const communityLabel = labels.communityLabel ?? "Community";

  const actions = comparing && (
    <div
      className="relative"
      onMouseEnter={() => setDisclaimerOpen(true)}
      onMouseLeave={() => setDisclaimerOpen(false)}
    >
      <button type="button" aria-label={communityLabel} onClick={() => setDisclaimerOpen((open) => !open)} className="text-gray-400 hover:text-gray-200">
        <Info size={14} />
      </button>
      {disclaimerOpen && (
        <div role="tooltip" className="absolute right-0 z-30 mt-1 w-64 rounded-md border border-gray-700 bg-gray-800 p-2 text-xs text-gray-300 shadow-lg">
          {labels.communityDisclaimer ?? DEFAULT_DISCLAIMER}
        </div>
      )}
    </div>
  );

  const tooltip = ({ active, payload }: { active?: boolean; payload?: readonly { payload?: DeathsByActRow }[] }) => {
    const row = active ? payload?.[0]?.payload : undefined;
    if (!row) return null;
    const total = ACT_DEATH_TYPES.reduce((sum, type) => sum + (row[type.key] ?? 0), 0);
    const communityTotal = ACT_DEATH_TYPES.reduce((sum, type) => sum + (row[`c_${type.key}`] ?? 0), 0);
    return (
      <TooltipPanel title={row.name}>
        {ACT_DEATH_TYPES.filter((type) => (row[type.key] ?? 0) > 0).map((type) => {
          const count = row[type.key] ?? 0;
          const community = row[`c_${type.key}`];
          const points =
            community !== undefined && communityTotal > 0 && total > 0 ? (count / total - community / communityTotal) * 100 : null;
          return (
            <p key={type.key} style={{ color: type.color }}>
              {typeLabel(type.key)}: {count}
              {points !== null && (
                <span style={{ color: shareDifferenceColor(points) }}>
                  {" "}
                  ({points >= 0 ? "+" : ""}
                  {points.toFixed(1)}%)
                </span>
              )}
            </p>
          );
        })}
        <p className="text-gray-200">
          {labels.tooltipTotal ?? "Total"} {total}
        </p>
      </TooltipPanel>
    );
  };

  return (
    <ChartCard title={labels.title ?? "Deaths by Act"} actions={actions || undefined} className={className} loading={loading}>
      <BarChart data={rows} margin={{ left: 0, right: 20, top: 5 }}>
        <CartesianGrid {...GRID} />
        <XAxis dataKey="name" tick={TICK} stroke="#4b5563" />
        <YAxis allowDecimals={false} tick={TICK} stroke="#4b5563" />
        <Tooltip cursor={BAR_HOVER} content={tooltip} />
        {ACT_DEATH_TYPES.map((type, i) => (
          <Bar
            key={type.key}
            dataKey={type.key}
            stackId="personal"
            fill={type.color}
            radius={i === ACT_DEATH_TYPES.length - 1 ? [4, 4, 0, 0] : undefined}
          />
        ))}
        {comparing &&
          ACT_DEATH_TYPES.map((type) => (
            <Bar
              key={`c_${type.key}`}
              dataKey={`c_${type.key}`}
              stackId="community"
              fill={type.color}
              fillOpacity={0.2}
              stroke={type.color}
              strokeOpacity={0.3}
              strokeWidth={1}
              isAnimationActive={false}
            />
          ))}
        <Legend
          content={() => (
            <SwatchLegend
              items={ACT_DEATH_TYPES.map((type) => ({ key: type.key, color: type.color, label: typeLabel(type.key) }))}
              communityLabel={comparing ? communityLabel : undefined}
            />
          )}
        />
      </BarChart>
    </ChartCard>
  );
}

// --- HP by act ---

export interface ActHpInput {
  act_index: number;
  result: string;
  avg_hp: number | string;
  run_count?: number | null;
}

export interface HpByActRow {
  act_index: number;
  [series: string]: number | undefined;
}

export function hpByActRows(data: readonly ActHpInput[], community: readonly ActHpInput[] | null | undefined): HpByActRow[] {
  const rows = new Map<number, HpByActRow>();
  const rowOf = (act: number) => {
    let row = rows.get(act);
    if (!row) {
      row = { act_index: act };
      rows.set(act, row);
    }
    return row;
  };
  for (const stat of data) {
    const row = rowOf(stat.act_index);
    row[stat.result] = Number(stat.avg_hp);
    if (stat.run_count !== null && stat.run_count !== undefined) row[`${stat.result}_count`] = stat.run_count;
  }
  const sums = new Map<string, { act: number; result: string; hp: number; runs: number }>();
  for (const stat of community ?? []) {
    const key = `${stat.act_index}\u0000${stat.result}`;
    const sum = sums.get(key) ?? { act: stat.act_index, result: stat.result, hp: 0, runs: 0 };
    const hp = Number(stat.avg_hp);
    const runs = stat.run_count ? stat.run_count : 1;
    sum.hp += (Number.isFinite(hp) ? hp : 0) * runs;
    sum.runs += runs;
    sums.set(key, sum);
  }
  for (const sum of sums.values()) rowOf(sum.act)[`c_${sum.result}`] = sum.hp / sum.runs;
  return [...rows.values()].sort((a, b) => a.act_index - b.act_index);
}

export interface HpByActLabels {
  title?: string;
  actLabel?: (n: number) => string;
  tooltipAct?: (n: number) => ReactNode;
  tooltipHp?: (value: string) => ReactNode;
  tooltipRuns?: (count: number) => ReactNode;
  labelWins?: string;
  labelLosses?: string;
}

export interface HpByActLinesProps {
  data: readonly ActHpInput[];
  communityHpByAct?: readonly ActHpInput[] | null;
  communityLabel?: string;
  labels?: HpByActLabels;
  className?: string;
  loading?: boolean;
}

const HP_SERIES = [
  { key: "win", color: RESULT_COLORS.win },
  { key: "loss", color: RESULT_COLORS.loss },
] as const;

export function HpByActLines({ data, communityHpByAct, communityLabel, labels = {}, className, loading = false }: HpByActLinesProps) {
  const rows = useMemo(() => hpByActRows(data, communityHpByAct), [data, communityHpByAct]);
  const comparing = rows.some((row) => row.c_win !== undefined || row.c_loss !== undefined);
  const community = communityLabel ?? "Community";
  const actLabel = (n: number) => labelText(labels.actLabel, (act: number) => `Act ${act}`, n) as string;
  const seriesLabel = (key: string) => (key === "win" ? (labels.labelWins ?? "Wins") : (labels.labelLosses ?? "Losses"));

  const tooltip = ({ active, payload }: { active?: boolean; payload?: readonly { payload?: HpByActRow }[] }) => {
    const row = active ? payload?.[0]?.payload : undefined;
    if (!row) return null;
    return (
      <TooltipPanel title={labelText(labels.tooltipAct, (act: number) => `Act ${act}`, row.act_index + 1)}>
        {HP_SERIES.filter((series) => row[series.key] !== undefined).map((series) => {
          const count = row[`${series.key}_count`];
          const other = row[`c_${series.key}`];
          return (
            <p key={series.key} style={{ color: series.color }}>
              {seriesLabel(series.key)}: {labelText(labels.tooltipHp, (value: string) => `${value} HP`, row[series.key]!.toFixed(1))}
              {count !== undefined && <> ({labelText(labels.tooltipRuns, (n: number) => `${n} runs`, count)})</>}
              {other !== undefined && (
                <span style={{ color: COMMUNITY_COLOR }}>
                  {" — "}
                  {community}: {other.toFixed(1)} HP
                </span>
              )}
            </p>
          );
        })}
      </TooltipPanel>
    );
  };

  return (
    <ChartCard title={labels.title ?? "HP by Act"} className={className} loading={loading}>
      <LineChart data={rows} margin={{ left: 0, right: 20, top: 5 }}>
        <CartesianGrid {...GRID} />
        <XAxis dataKey="act_index" tickFormatter={(index: number) => actLabel(index + 1)} tick={TICK} stroke="#4b5563" />
        <YAxis tick={TICK} stroke="#4b5563" />
        <Tooltip content={tooltip} />
        {HP_SERIES.map((series) => (
          <Line
            key={series.key}
            type="monotone"
            dataKey={series.key}
            name={seriesLabel(series.key)}
            stroke={series.color}
            strokeWidth={2}
            dot={{ r: 4, fill: series.color }}
            connectNulls
          />
        ))}
        {comparing &&
          HP_SERIES.map((series) => (
            <Line
              key={`c_${series.key}`}
              type="monotone"
              dataKey={`c_${series.key}`}
              stroke={series.color}
              strokeDasharray="6 3"
              strokeOpacity={0.4}
              strokeWidth={2}
              dot={false}
              connectNulls
              isAnimationActive={false}
            />
          ))}
        <Legend
          content={() => (
            <div className="flex flex-wrap justify-center gap-3 pt-1 text-xs text-gray-400">
              {HP_SERIES.map((series) => (
                <span key={series.key} className="flex items-center gap-1">
                  <svg width={12} height={2} aria-hidden>
                    <line x1={0} y1={1} x2={12} y2={1} stroke={series.color} strokeWidth={2} />
                  </svg>
                  {seriesLabel(series.key)}
                </span>
              ))}
              {comparing && (
                <span className="flex items-center gap-1">
                  <svg width={12} height={2} aria-hidden>
                    <line x1={0} y1={1} x2={12} y2={1} stroke={COMMUNITY_COLOR} strokeWidth={2} strokeDasharray="3 2" />
                  </svg>
                  {community}
                </span>
              )}
            </div>
          )}
        />
      </LineChart>
    </ChartCard>
  );
}

// --- gold by act ---

export const GOLD_SERIES = Object.freeze([
  { key: "gained", color: "#34d399" },
  { key: "stolen", color: "#fbbf24" },
  { key: "spent", color: "#f87171" },
  { key: "lost", color: "#9ca3af" },
] as const);

export type GoldSeries = (typeof GOLD_SERIES)[number]["key"];
export type GoldFilter = "all" | "win" | "loss";

export interface ActGoldInput {
  act_index: number;
  result: string;
  avg_gained: number;
  avg_stolen: number;
  avg_spent: number;
  avg_lost: number;
  run_count?: number | null;
}

export type GoldByActRow = { name: string; act_index: number } & Partial<Record<GoldSeries | `c_${GoldSeries}`, number>>;

const SIGN: Record<GoldSeries, number> = { gained: 1, stolen: 1, spent: -1, lost: -1 };

/**
 * The player's side is a plain mean of the act's rows (each row once, whatever its runs); the
 * community's is weighted by its runs. Spending and losses point downward.
 */
export function goldByActRows(
  data: readonly ActGoldInput[],
  community: readonly ActGoldInput[] | null | undefined,
  filter: GoldFilter,
  actLabel: (n: number) => string = (n) => `Act ${n}`,
): GoldByActRow[] {
  const keep = (row: ActGoldInput) => filter === "all" || row.result === filter;
  const mean = (list: readonly ActGoldInput[], weight: (row: ActGoldInput) => number) => {
    const groups = new Map<number, { sums: Record<GoldSeries, number>; weight: number }>();
    for (const row of list) {
      if (!keep(row)) continue;
      const group = groups.get(row.act_index) ?? { sums: { gained: 0, stolen: 0, spent: 0, lost: 0 }, weight: 0 };
      const w = weight(row);
      for (const series of GOLD_SERIES) group.sums[series.key] += (Number(row[`avg_${series.key}`]) || 0) * w;
      group.weight += w;
      groups.set(row.act_index, group);
    }
    return groups;
  };
  const player = mean(data, () => 1);
  const others = mean(community ?? [], (row) => row.run_count ?? 1);
  return [...player].map(([act, group]) => {
    const row: GoldByActRow = { name: actLabel(act + 1), act_index: act };
    for (const series of GOLD_SERIES) row[series.key] = (SIGN[series.key] * group.sums[series.key]) / group.weight;
    const other = others.get(act);
    if (other && other.weight > 0) {
      for (const series of GOLD_SERIES) row[`c_${series.key}`] = (SIGN[series.key] * other.sums[series.key]) / other.weight;
    }
    return row;
  });
}

export interface GoldByActLabels {
  title?: string;
  actLabel?: (n: number) => string;
  labelAll?: string;
  labelWins?: string;
  labelLosses?: string;
  goldAmount?: (value: number) => ReactNode;
  encounterLabels?: Partial<Record<string, string>>;
  communityLabel?: string;
}

export interface GoldByActBarsProps {
  data: readonly ActGoldInput[];
  communityGold?: readonly ActGoldInput[] | null;
  labels?: GoldByActLabels;
  className?: string;
  loading?: boolean;
}

export function GoldByActBars({ data, communityGold, labels = {}, className, loading = false }: GoldByActBarsProps) {
  const [filter, setFilter] = useState<GoldFilter>("all");
  const actLabel = labels.actLabel;
  const rows = useMemo(
    () => goldByActRows(data, communityGold, filter, actLabel ?? ((n) => `Act ${n}`)),
    [data, communityGold, filter, actLabel],
  );
  const comparing = rows.some((row) => row.c_gained !== undefined);
  const seriesLabel = (key: string) => own(labels.encounterLabels as Names, key) ?? key;
  const community = labels.communityLabel ?? "Community";

  const actions = (
    <ModeButtons<GoldFilter>
      options={[
        { value: "all", label: labels.labelAll ?? "All" },
        { value: "win", label: labels.labelWins ?? "Wins" },
        { value: "loss", label: labels.labelLosses ?? "Losses" },
      ]}
      value={filter}
      onChange={setFilter}
    />
  );

  const tooltip = ({ active, payload }: { active?: boolean; payload?: readonly { payload?: GoldByActRow }[] }) => {
    const row = active ? payload?.[0]?.payload : undefined;
    if (!row) return null;
    return (
      <TooltipPanel title={row.name}>
        {GOLD_SERIES.filter((series) => Math.abs(row[series.key] ?? 0) > 0.1).map((series) => {
          const magnitude = Math.abs(row[series.key] ?? 0);
          const other = row[`c_${series.key}`];
          const difference = other === undefined ? null : Math.round(magnitude - Math.abs(other));
          return (
            <p key={series.key} style={{ color: series.color }}>
              {seriesLabel(series.key)}: {labelText(labels.goldAmount, (value: number) => `${value} gold`, Math.round(magnitude))}
              {difference !== null && (
                <span style={{ color: COMMUNITY_COLOR }}>
                  {" "}
                  ({difference > 0 ? "+" : ""}
                  {difference})
                </span>
              )}
            </p>
          );
        })}
      </TooltipPanel>
    );
  };

  return (
    <ChartCard title={labels.title ?? "Gold by Act"} actions={actions} className={className} loading={loading}>
      <BarChart data={rows} stackOffset="sign" margin={{ left: 0, right: 20, top: 5 }}>
        <CartesianGrid {...GRID} />
        <XAxis dataKey="name" tick={TICK} stroke="#4b5563" />
        <YAxis tick={TICK} stroke="#4b5563" />
        <Tooltip cursor={BAR_HOVER} content={tooltip} />
        <ReferenceLine y={0} stroke="#4b5563" />
        {GOLD_SERIES.map((series) => (
          <Bar key={series.key} dataKey={series.key} stackId="personal" fill={series.color} />
        ))}
        {comparing &&
          GOLD_SERIES.map((series) => (
            <Bar
              key={`c_${series.key}`}
              dataKey={`c_${series.key}`}
              stackId="community"
              fill={series.color}
              fillOpacity={0.2}
              stroke={series.color}
              strokeOpacity={0.3}
              strokeWidth={1}
              isAnimationActive={false}
            />
          ))}
        <Legend
          content={() => (
            <SwatchLegend
              items={GOLD_SERIES.map((series) => ({ key: series.key, color: series.color, label: seriesLabel(series.key) }))}
              communityLabel={comparing ? community : undefined}
            />
          )}
        />
      </BarChart>
    </ChartCard>
  );
}
