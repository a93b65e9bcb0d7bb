// The HP and gold charts of a run, side by side; loaded lazily with the chart library.
/* eslint-disable varn/no-literal-text -- the chart tooltips are fixed English texts in every language */
import { useMemo, useState, type ReactNode } from "react";
import { Area, AreaChart, CartesianGrid, ReferenceLine, Tooltip, XAxis, YAxis } from "recharts";
import { useTranslation } from "../../i18n/react";
import { ChartCard, type MapPointHistory } from "../../ui";
import { buildChartData, MARKER_TYPES, type ChartData, type ChartPoint, type MarkerType } from "./chartData";

export const MARKER_COLORS: Readonly<Record<MarkerType, string>> = { elite: "#eab308", shop: "#10b981", event: "#a855f7", rest: "#3b82f6" };
const MARKER_LABEL_KEYS: Readonly<Record<MarkerType, string>> = {
  elite: "stats_run.label_elite",
  shop: "stats_run.label_shop",
  event: "stats_run.label_event",
  rest: "stats_run.label_rest",
};

export function markerOpacity(type: MarkerType, highlighted: MarkerType | null): number {
  if (highlighted === null) return 0.4;
  return type === highlighted ? 0.85 : 0.08;
}

function Legend({ highlighted, onHighlight }: { highlighted: MarkerType | null; onHighlight: (type: MarkerType | null) => void }) {
  const { t } = useTranslation();
  return (
    <div className="flex items-center gap-3" data-chart-legend onMouseLeave={() => onHighlight(null)}>
      {MARKER_TYPES.map((type) => (
        <span
          key={type}
          data-legend={type}
          onMouseEnter={() => onHighlight(type)}
          className="flex cursor-default items-center gap-1 text-xs text-gray-400"
          style={{ opacity: highlighted === null || highlighted === type ? 1 : 0.35, transition: "opacity 0.15s" }}
        >
          <svg width={14} height={4} aria-hidden>
            <line x1={0} y1={2} x2={14} y2={2} stroke={MARKER_COLORS[type]} strokeWidth={1.5} strokeDasharray="2 3" />
          </svg>
          {t(MARKER_LABEL_KEYS[type])}
        </span>
      ))}
    </div>
  );
}

function TooltipBox({ point, children }: { point: ChartPoint; children: ReactNode }) {
  return (
    <div className="rounded-md border border-gray-700 bg-gray-900 px-3 py-2 text-xs shadow-lg" data-chart-tooltip>
      <div className="mb-1 text-gray-300">
        {point.act} — Node {point.node + 1}
        {point.type ? ` (${point.type})` : ""}
      </div>
      {children}
    </div>
  );
}

interface TooltipArgs {
  active?: boolean;
  payload?: readonly { payload?: ChartPoint }[];
}

function HpTooltip({ active, payload }: TooltipArgs) {
  const point = active ? payload?.[0]?.payload : undefined;
  if (!point) return null;
  return (
    <TooltipBox point={point}>
      <div className="text-emerald-400">
        HP: {point.hp}/{point.maxHp}
      </div>
      {point.damage > 0 && <div className="text-red-400">Damage: -{point.damage}</div>}
      {point.healed > 0 && <div className="text-green-400">Healed: +{point.healed}</div>}
    </TooltipBox>
  );
}

function GoldTooltip({ active, payload }: TooltipArgs) {
  const point = active ? payload?.[0]?.payload : undefined;
  if (!point) return null;
  return (
    <TooltipBox point={point}>
      <div className="text-amber-400">Gold: {point.gold}</div>
      {point.gained > 0 && <div className="text-emerald-400">Gained: +{point.gained}</div>}
      {point.spent > 0 && <div className="text-red-400">Spent: -{point.spent}</div>}
      {point.lost > 0 && <div className="text-orange-400">Lost: -{point.lost}</div>}
      {point.stolen > 0 && <div className="text-purple-400">Stolen: -{point.stolen}</div>}
    </TooltipBox>
  );
}

function RunChart({ data, kind, title }: { data: ChartData; kind: "hp" | "gold"; title: string }) {
  const [highlighted, setHighlighted] = useState<MarkerType | null>(null);
  if (data.points.length === 0) return null;
  const shown = new Set(data.points.map((p) => p.idx));
  const hp = kind === "hp";
  return (
    <div data-chart={kind} className="min-w-0">
      <ChartCard title={title} height={250} actions={<Legend highlighted={highlighted} onHighlight={setHighlighted} />}>
        <AreaChart data={data.points} syncId="run-charts" margin={{ left: 0, right: 10, top: 5, bottom: 0 }}>
          <CartesianGrid strokeDasharray="3 3" stroke="#374151" />
          <XAxis dataKey="idx" tick={false} axisLine={{ stroke: "#4b5563" }} />
          <YAxis
            tick={{ fill: "#9ca3af", fontSize: 11 }}
            domain={[0, hp ? "dataMax + 5" : "dataMax + 10"]}
            width={hp ? 35 : 40}
          />
          {data.actBoundaries
            .filter((i) => shown.has(i))
            .map((i) => (
              <ReferenceLine key={`act-${i}`} x={i} stroke="#4b5563" strokeDasharray="4 4" />
            ))}
          {MARKER_TYPES.flatMap((type) =>
            data.markers[type].map((i) => (
              <ReferenceLine
                key={`${type}-${i}`}
                x={i}
                stroke={MARKER_COLORS[type]}
                strokeDasharray="2 4"
                strokeOpacity={markerOpacity(type, highlighted)}
                className={`marker-${type}`}
              />
            )),
          )}
          <Tooltip content={hp ? <HpTooltip /> : <GoldTooltip />} />
          {hp ? (
            <>
              <Area type="monotone" dataKey="maxHp" stroke="#4b5563" strokeWidth={1} fill="#374151" fillOpacity={0.3} dot={false} isAnimationActive={false} />
              <Area
                type="monotone"
                dataKey="hp"
                stroke="#34d399"
                strokeWidth={2}
                fill="#059669"
                fillOpacity={0.2}
                dot={false}
                activeDot={{ r: 4, fill: "#34d399" }}
                isAnimationActive={false}
              />
            </>
          ) : (
            <Area
              type="monotone"
              dataKey="gold"
              stroke="#fbbf24"
              strokeWidth={2}
              fill="#d97706"
              fillOpacity={0.15}
              dot={false}
              activeDot={{ r: 4, fill: "#fbbf24" }}
              isAnimationActive={false}
            />
          )}
        </AreaChart>
      </ChartCard>
    </div>
  );
}

export function HpChart({ mapPointHistory }: { mapPointHistory: MapPointHistory | null | undefined }) {
  const { t } = useTranslation();
  const data = useMemo(() => buildChartData(mapPointHistory), [mapPointHistory]);
  return <RunChart data={data} kind="hp" title={t("run_detail.hp_chart")} />;
}

export function GoldChart({ mapPointHistory }: { mapPointHistory: MapPointHistory | null | undefined }) {
  const { t } = useTranslation();
  const data = useMemo(() => buildChartData(mapPointHistory), [mapPointHistory]);
  return <RunChart data={data} kind="gold" title={t("run_detail.gold_chart")} />;
}

/** Both charts, two columns on wide windows. */
export default function RunCharts({ mapPointHistory }: { mapPointHistory: MapPointHistory | null | undefined }) {
  return (
    <div className="grid grid-cols-1 gap-4 lg:grid-cols-2" data-section="charts">
      <HpChart mapPointHistory={mapPointHistory} />
      <GoldChart mapPointHistory={mapPointHistory} />
    </div>
  );
}
