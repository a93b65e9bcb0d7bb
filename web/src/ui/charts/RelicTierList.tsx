// The ten relics with the best community win rate, the player's own rate as an outline bar.
import { useMemo, useState, type MouseEvent as ReactMouseEvent } from "react";
import { Bar, BarChart, CartesianGrid, ResponsiveContainer, XAxis, YAxis } from "recharts";
import { Info } from "lucide-react";
import { ChartCard } from "../ChartCard";
import { Skeleton } from "../Skeleton";
import { useEntityCatalogue, type EntityCatalogue } from "../entities/catalogueContext";
import { RelicIcon } from "../entities/pictures";
import { BBCODE } from "../entities/bbcode";
import { capitalize, pick, POOL_CHARACTER_NAMES, POOL_COLORS } from "../entities/rarity";
import { FAVOURABLE, percent, signedPercent, TICK, UNFAVOURABLE } from "./conventions";
import { rate, sumBy } from "./grids";
import type { RelicRunsRow } from "./RelicWinrateGrid";

export const TIER_MIN_COMMUNITY_RUNS = 10;
export const TIER_ROWS = 10;
export const TIER_MIN_PERSONAL_RUNS = 3;
export const TIER_RARITY_CHIPS = ["common", "uncommon", "rare", "shop", "event", "ancient"] as const;
export const TIER_RARITY_COLORS: Readonly<Record<string, string>> = Object.freeze({
  common: "#9ca3af",
  uncommon: "#34d399",
  rare: "#eab308",
  ancient: "#c084fc",
  shop: "#38bdf8",
  event: "#fb923c",
  starter: "#6b7280",
  none: "#6b7280",
});
const RARITY_DEFAULTS: Readonly<Record<string, string>> = Object.freeze({
  common: "Common",
  uncommon: "Uncommon",
  rare: "Rare",
  shop: "Shop",
  event: "Event",
  ancient: "Ancient",
  starter: "Starter",
});
const AXIS_WIDTH = 160;

export interface RelicTierListLabels {
  title?: string;
  infoTooltip?: string;
  rarityLabels?: Partial<Record<string, string>>;
  legendCommunity?: string;
  legendPersonal?: string;
}

export interface RelicTierListProps {
  communityData: readonly RelicRunsRow[] | null | undefined;
  personalData?: readonly RelicRunsRow[] | null;
  loading?: boolean;
  gameNames?: Record<string, string>;
  labels?: RelicTierListLabels;
}

export interface TierRow {
  relic_id: string;
  name: string;
  rarity: string;
  pool: string | null;
  color: string;
  communityWinrate: number;
  personalWinrate: number | null;
  communityRuns: number;
  personalRuns: number;
}

interface Hovered {
  relic_id: string;
  name: string;
  rarity: string;
  pool: string;
}

/** Every relic with enough community runs, best community win rate first (ties in order of appearance). */
export function tierRows(
  cat: EntityCatalogue,
  communityData: readonly RelicRunsRow[] | null | undefined,
  personalData: readonly RelicRunsRow[] | null | undefined,
  gameNames: Record<string, string> | undefined,
): TierRow[] {
  const community = sumBy(communityData, (r) => r.relic_id, (r) => ({ runs: r.runs_with, wins: r.wins_with }));
  const own = sumBy(personalData, (r) => r.relic_id, (r) => ({ runs: r.runs_with, wins: r.wins_with }));
  const rows: TierRow[] = [];
  for (const [relicId, sums] of community) {
    if (sums.runs < TIER_MIN_COMMUNITY_RUNS) continue;
    const mine = own.get(relicId);
    const rarity = cat.relicRarity(relicId) ?? "unknown";
    const pool = cat.relicPool(relicId);
    rows.push({
      relic_id: relicId,
      name: (gameNames && Object.hasOwn(gameNames, relicId) ? gameNames[relicId] : undefined) || cat.entityName(relicId),
      rarity,
      pool,
      color: pool && Object.hasOwn(POOL_COLORS, pool) ? POOL_COLORS[pool]! : pick(TIER_RARITY_COLORS, rarity, "#6b7280"),
      communityWinrate: rate(sums.wins, sums.runs),
      personalWinrate: mine && mine.runs >= TIER_MIN_PERSONAL_RUNS ? rate(mine.wins, mine.runs) : null,
      communityRuns: sums.runs,
      personalRuns: mine?.runs ?? 0,
    });
  }
  return rows.sort((a, b) => b.communityWinrate - a.communityWinrate);
}

/** The first ten rows whose rarity is not hidden. */
export function shownTierRows(rows: readonly TierRow[], hidden: ReadonlySet<string>): TierRow[] {
  return rows.filter((r) => !hidden.has(r.rarity)).slice(0, TIER_ROWS);
}

export function RelicTierList({ communityData, personalData, loading = false, gameNames, labels = {} }: RelicTierListProps) {
  const cat = useEntityCatalogue();
  const [hidden, setHidden] = useState<ReadonlySet<string>>(() => new Set(["starter"]));
  const [hovered, setHovered] = useState<Hovered | null>(null);
  const [mouse, setMouse] = useState<{ x: number; y: number } | null>(null);

  const allRows = useMemo(() => tierRows(cat, communityData, personalData, gameNames), [cat, communityData, personalData, gameNames]);
  const rows = useMemo(() => shownTierRows(allRows, hidden), [allRows, hidden]);

  const rarityText = (rarity: string) => labels.rarityLabels?.[rarity] ?? RARITY_DEFAULTS[rarity] ?? rarity;
  const title = labels.title ?? "Community relic tier list";

  if (loading) {
    return (
      <ChartCard title={title} raw>
        <div data-testid="tier-skeleton" className="flex flex-col gap-3">
          {Array.from({ length: TIER_ROWS }, (_, row) => (
            <div key={row} className="flex items-center gap-2">
              <div className="flex w-40 shrink-0 items-center justify-end gap-2">
                <Skeleton style={{ width: 60 + ((row * 37) % 61), height: 12 }} />
                <Skeleton style={{ width: 20, height: 20 }} />
              </div>
              <Skeleton style={{ width: `${30 + (10 - row) * 6}%`, height: 20 }} />
            </div>
          ))}
        </div>
      </ChartCard>
    );
  }
  if (allRows.length === 0) return null;

  const anyPersonal = rows.some((r) => r.personalWinrate !== null);
  const height = anyPersonal ? Math.max(200, rows.length * 48) : Math.max(200, rows.length * 34);
  const toggle = (rarity: string) =>
    setHidden((current) => {
      const next = new Set(current);
      if (next.has(rarity)) next.delete(rarity);
      else next.add(rarity);
      return next;
    });
  const hover = (row: TierRow) => setHovered({ relic_id: row.relic_id, name: row.name, rarity: row.rarity, pool: row.pool ?? "shared" });

  const actions = (
    <>
      {TIER_RARITY_CHIPS.map((rarity) => {
        const shown = !hidden.has(rarity);
        const color = TIER_RARITY_COLORS[rarity]!;
        return (
          <button
            key={rarity}
            type="button"
            data-rarity-chip={rarity}
            aria-pressed={shown}
            onClick={() => toggle(rarity)}
            className="rounded px-1.5 py-0.5 text-[11px]"
            style={shown ? { color, background: `${color}20` } : { color: "#6b7280" }}
          >
            {rarityText(rarity)}
          </button>
        );
      })}
      {labels.infoTooltip !== "" && (
        <span className="group/tierinfo relative inline-flex">
          <Info size={14} className="text-gray-500" />
          <span className="pointer-events-none invisible absolute top-full right-0 z-30 mt-1 w-72 rounded border border-gray-700 bg-gray-900 p-2 text-xs text-gray-300 shadow-lg group-hover/tierinfo:visible">
            {labels.infoTooltip ??
              "Relics ranked by community winrate. The solid bar is the community's winrate with this relic. The outline bar below is yours. The label shows the delta between the two."}
          </span>
        </span>
      )}
    </>
  );

  const Tick = (props: { x?: number | string; y?: number | string; payload?: { value?: unknown } }) => {
    const row = rows.find((r) => r.relic_id === props.payload?.value);
    const x = Number(props.x);
    const y = Number(props.y);
    if (!row || !Number.isFinite(x) || !Number.isFinite(y)) return null;
    const url = cat.relicImageUrl(row.relic_id);
    return (
      <g onMouseEnter={() => hover(row)} onMouseLeave={() => setHovered(null)}>
        <text x={x - 24} y={y} dy={4} textAnchor="end" fill="#9ca3af" fontSize={12}>
          {row.name}
        </text>
        {url && <image href={url} x={x - 22} y={y - 10} width={20} height={20} />}
      </g>
    );
  };

  const BarShape = (props: { x?: number; y?: number; width?: number; height?: number; payload?: TierRow }) => {
    const { x = 0, y = 0, width = 0, payload } = props;
    if (!payload) return null;
    const bar = 24;
    const top = y + ((props.height ?? bar) - bar) / 2;
    const personal =
      payload.personalWinrate !== null && payload.communityWinrate > 0 ? (width * payload.personalWinrate) / payload.communityWinrate : null;
    const labelX = x + Math.max(width, personal ?? 0) + 6;
    const diff = payload.personalWinrate === null ? null : payload.personalWinrate - payload.communityWinrate;
    return (
      <g data-tier-row={payload.relic_id}>
        {personal !== null && (
          <rect
            x={x}
            y={top + 14}
            width={personal}
            height={18}
            rx={3}
            fill={payload.color}
            fillOpacity={0.15}
            stroke={payload.color}
            strokeOpacity={0.3}
            strokeWidth={1}
          />
        )}
        <rect x={x} y={top} width={width} height={bar} rx={4} fill={payload.color} />
        <text x={labelX} y={top + bar / 2} dy={4} fontSize={11}>
          <tspan fill={payload.color}>{percent(payload.communityWinrate)}</tspan>
          {diff !== null && (
            <tspan dx={4} fill={diff >= 0 ? FAVOURABLE : UNFAVOURABLE}>
              {signedPercent(diff)}
            </tspan>
          )}
        </text>
      </g>
    );
  };

  const onMove = (event: ReactMouseEvent) => setMouse({ x: event.clientX, y: event.clientY });
  const onLeave = () => {
    setMouse(null);
    setHovered(null);
  };
  const hoveredDescription = hovered ? cat.relicDescription(hovered.relic_id) : null;
  const poolName = (pool: string) => gameNames?.[`CHARACTER.${pool.toUpperCase()}`] ?? POOL_CHARACTER_NAMES[pool] ?? capitalize(pool);

  return (
    <ChartCard title={title} actions={actions} raw>
      <div data-chart="relic-tier-list" onMouseMove={onMove} onMouseLeave={onLeave} onMouseDown={(e) => e.preventDefault()}>
        <ResponsiveContainer width="100%" height={height}>
        <BarChart layout="vertical" data={rows} margin={{ left: 20, right: 80, bottom: 5, top: 0 }}>
          <CartesianGrid horizontal={false} strokeDasharray="3 3" stroke="#374151" />
          <XAxis type="number" domain={[0, 100]} tickFormatter={(v: number) => `${v}%`} tick={TICK} />
          <YAxis type="category" dataKey="relic_id" width={AXIS_WIDTH} tick={Tick} interval={0} />
          <Bar dataKey="communityWinrate" isAnimationActive={false} activeBar={false} shape={BarShape} />
        </BarChart>
        </ResponsiveContainer>
        {anyPersonal && (
          <div className="mt-2 flex justify-center gap-4 text-xs text-gray-400">
            <span className="flex items-center gap-1">
              <span className="inline-block h-3 w-3 rounded-sm bg-gray-400" />
              {labels.legendCommunity ?? "Community"}
            </span>
            <span className="flex items-center gap-1">
              <span className="inline-block h-3 w-3 rounded-sm border border-gray-400" />
              {labels.legendPersonal ?? "You"}
            </span>
          </div>
        )}
        {hovered && mouse && (
          <div
            className="pointer-events-none fixed z-50 flex max-w-[280px] gap-3 rounded-lg border border-gray-700 bg-gray-900 p-3 shadow-lg"
            style={{ left: mouse.x + 14, top: mouse.y + 14 }}
          >
            <RelicIcon relicId={hovered.relic_id} size={40} />
            <div className="min-w-0">
              <div className="text-sm font-medium text-gray-100">{hovered.name}</div>
              <div className="text-xs text-gray-400">
                {rarityText(hovered.rarity)}
                {Object.hasOwn(POOL_COLORS, hovered.pool) && ` · ${poolName(hovered.pool)}`}
              </div>
              {hoveredDescription && <div className="text-xs text-gray-400">{BBCODE(hoveredDescription)}</div>}
            </div>
          </div>
        )}
      </div>
    </ChartCard>
  );
}
