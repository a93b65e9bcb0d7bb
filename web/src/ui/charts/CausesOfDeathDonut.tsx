// What ended the lost runs: the ten most frequent encounters and events and the rest as
// "others", with monster pictures, labels around the ring and the community's shares.
import { useEffect, useId, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { Cell, Pie, PieChart, Tooltip } from "recharts";
import { ChartCard } from "../ChartCard";
import { SearchInput } from "../SearchInput";
import { ToggleButton } from "../ToggleButton";
import { useEntityCatalogue } from "../entities/catalogueContext";
import { usePointerMode } from "../entities/pointerMode";
import { TooltipPanel, labelText } from "./conventions";
import {
  DONUT,
  DONUT_OTHER_COLOR,
  DONUT_TYPE_COLORS,
  OTHERS,
  actNumber,
  communityBand,
  communityShares,
  deathActs,
  deathGroups,
  placeDonutLabels,
  polar,
  searchGroups,
  sectorPath,
  shownSlices,
  sliceAngles,
  topSlices,
  type CommunityDeathInput,
  type DeathCauseInput,
  type DonutSlice,
} from "./donutLayout";

export interface CausesOfDeathLabels {
  title?: string;
  others?: string;
  hideOthers?: string;
  tooltipDeaths?: (count: number, percent: string) => ReactNode;
  communityLabel?: string;
  encounterTypes?: Partial<Record<string, string>>;
  unknownType?: string;
  allActs?: string;
  actLabel?: (n: string) => string;
  noMatch?: string;
  searchPlaceholder?: string;
}

export interface CausesOfDeathDonutProps {
  data: readonly DeathCauseInput[];
  communityDeaths?: readonly CommunityDeathInput[] | null;
  /** A slice's raw name; for "others", also the raw names of the other shown slices. */
  onSliceClick?: (name: string, others?: string[]) => void;
  gameNames?: Readonly<Record<string, string>>;
  labels?: CausesOfDeathLabels;
  className?: string;
  loading?: boolean;
}

export { DONUT_TYPE_COLORS, type CommunityDeathInput, type DeathCauseInput } from "./donutLayout";

export const DONUT_HEIGHT = 506;

type Picture = string | null;

const sliceColor = (slice: DonutSlice) => (slice.type && DONUT_TYPE_COLORS[slice.type]) || DONUT_OTHER_COLOR;
const signed = (value: number) => `${value >= 0 ? "+" : ""}${value.toFixed(1)}`;

/** The box's size; a callback ref, because the box first appears when the loading state ends. */
function useBoxSize() {
  const [element, setElement] = useState<HTMLDivElement | null>(null);
  const [size, setSize] = useState({ width: 0, height: 0 });
  useLayoutEffect(() => {
    if (!element) return;
    const measure = () => setSize({ width: element.clientWidth, height: element.clientHeight });
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [element]);
  return [setElement, size] as const;
}

/** A slice's monster picture, clipped to its sector, fading in after the slices before it. */
function SlicePicture({ id, href, path, cx, cy, mid, index }: { id: string; href: string; path: string; cx: number; cy: number; mid: number; index: number }) {
  const image = useRef<SVGImageElement>(null);
  useEffect(() => {
    const element = image.current;
    if (!element || typeof element.animate !== "function") return;
    const animation = element.animate([{ opacity: 0 }, { opacity: 0.85 }], {
      duration: 400,
      delay: index * 120,
      easing: "ease-out",
      fill: "both",
    });
    return () => animation.cancel();
  }, [index, href]);
  const centre = polar(cx, cy, (DONUT.inner + DONUT.outer) / 2, mid);
  return (
    <g>
      <clipPath id={id}>
        <path d={path} />
      </clipPath>
      <image
        ref={image}
        data-testid="slice-picture"
        href={href}
        x={centre.x - DONUT.picture / 2}
        y={centre.y - DONUT.picture / 2}
        width={DONUT.picture}
        height={DONUT.picture}
        clipPath={`url(#${id})`}
        opacity={0.85}
        preserveAspectRatio="xMidYMid slice"
      />
    </g>
  );
}

export function CausesOfDeathDonut({
  data,
  communityDeaths,
  onSliceClick,
  gameNames,
  labels = {},
  className,
  loading = false,
}: CausesOfDeathDonutProps) {
  const catalogue = useEntityCatalogue();
  const pointerMode = usePointerMode();
  const [hideOthers, setHideOthers] = useState(false);
  const [search, setSearch] = useState("");
  const [act, setAct] = useState<string | null>(null);
  const [tapped, setTapped] = useState<string | null>(null);
  const [box, size] = useBoxSize();
  // Clip paths are document-wide: two donuts on one page must not share ids.
  const clipPrefix = useId().replaceAll(":", "");
  const othersName = labels.others ?? "Others";

  const acts = useMemo(() => deathActs(data), [data]);
  const slices = useMemo(
    () => topSlices(searchGroups(deathGroups(data, act, gameNames), search), othersName),
    [data, act, gameNames, search, othersName],
  );
  const shares = useMemo(() => communityShares(communityDeaths), [communityDeaths]);
  const shown = useMemo(() => shownSlices(slices, hideOthers, shares), [slices, hideOthers, shares]);
  const hasOthers = slices.some((slice) => slice.name === OTHERS);
  const pictures = useMemo(() => {
    const map = new Map<string, Picture>();
    for (const slice of shown) {
      if (slice.name === OTHERS) continue;
      const monster = catalogue.monstersForEncounter(slice.name)[0];
      map.set(slice.name, monster ? catalogue.monsterImageUrl(monster) : null);
    }
    return map;
  }, [shown, catalogue]);

  const cx = size.width / 2;
  const cy = size.height / 2;
  const angles = useMemo(() => sliceAngles(shown.map((slice) => slice.count)), [shown]);
  const placed = useMemo(() => placeDonutLabels(angles.map((a) => a.mid), cx, cy), [angles, cx, cy]);
  const total = shown.reduce((sum, slice) => sum + slice.count, 0);
  const bands =
    size.width > 0 && total > 0 && shares.size > 0
      ? shown.map((slice, i) => communityBand(slice.percent, slice.communityPercent, angles[i]!))
      : [];

  const act_ = (slice: DonutSlice) => {
    if (!onSliceClick) return;
    if (slice.name === OTHERS) onSliceClick(OTHERS, shown.filter((s) => s.name !== OTHERS).map((s) => s.name));
    else onSliceClick(slice.name);
  };
  const click = (slice: DonutSlice) => {
    if (!onSliceClick) return;
    if (pointerMode === "touch" && tapped !== slice.name) {
      setTapped(slice.name);
      return;
    }
    setTapped(null);
    act_(slice);
  };

  const typeText = (type: string | null) => {
    if (!type) return labels.unknownType ?? "Unknown";
    return labels.encounterTypes?.[type] ?? type;
  };
  const tooltip = ({ active, payload }: { active?: boolean; payload?: readonly { payload?: DonutSlice }[] }) => {
    const slice = active ? payload?.[0]?.payload : undefined;
    if (!slice) return null;
    const picture = pictures.get(slice.name);
    const difference = slice.communityPercent === null ? null : slice.percent - slice.communityPercent;
    return (
      <TooltipPanel title={slice.displayName} maxWidth={220}>
        {picture && <img src={picture} alt="" className="mb-1 max-h-16" />}
        <p className="text-gray-300">
          {labelText(labels.tooltipDeaths, (count: number, pct: string) => `${count} deaths (${pct}%)`, slice.count, slice.percent.toFixed(1))}
        </p>
        {difference !== null && (
          <p className="text-gray-400">
            {labels.communityLabel ?? "Community"}: {slice.communityPercent!.toFixed(1)}%{" "}
            <span style={{ color: difference >= 0 ? "#f87171" : "#34d399" }}>{signed(difference)}%</span>
          </p>
        )}
        <p className="text-gray-500">{typeText(slice.type)}</p>
      </TooltipPanel>
    );
  };

  const actLabel = (id: string) => {
    const n = actNumber(id);
    if (n !== null) return labelText(labels.actLabel, (value: string) => `Act ${value}`, n) as string;
    return (gameNames && Object.hasOwn(gameNames, id) && gameNames[id]) || id;
  };
  const actions = (
    <>
      <SearchInput value={search} onChange={setSearch} placeholder={labels.searchPlaceholder} />
      {acts.length > 0 && (
        <select
          aria-label={labels.allActs ?? "All acts"}
          value={act ?? ""}
          onChange={(event) => setAct(event.target.value || null)}
          className="rounded border border-gray-700 bg-gray-900 px-1.5 py-0.5 text-xs text-gray-200"
        >
          <option value="">{labels.allActs ?? "All acts"}</option>
          {acts.map((id) => (
            <option key={id} value={id}>
              {actLabel(id)}
            </option>
          ))}
        </select>
      )}
      <ToggleButton active={hideOthers} onChange={setHideOthers} disabled={!hasOthers}>
        {labels.hideOthers ?? "Hide Others"}
      </ToggleButton>
    </>
  );

  const layer = (children: ReactNode, testId: string) => (
    <svg data-testid={testId} className="pointer-events-none absolute inset-0" width={size.width} height={size.height}>
      {children}
    </svg>
  );
  const bandPath = (band: NonNullable<ReturnType<typeof communityBand>>, i: number) => (
    <path
      key={i}
      data-testid="community-band"
      d={sectorPath(cx, cy, band.inner, band.outer, band.start, band.end)}
      fill="#ffffff"
      fillOpacity={0.3}
      stroke="#ffffff"
      strokeOpacity={0.5}
      strokeWidth={1}
    />
  );

  return (
    <ChartCard title={labels.title ?? "Top Causes of Death"} actions={actions} height={DONUT_HEIGHT} className={className} loading={loading} raw={!loading}>
      <div ref={box} data-testid="causes-of-death" className="relative min-h-0 flex-1">
        {shown.length === 0 ? (
          <p className="flex h-full items-center justify-center text-sm text-gray-400">{labels.noMatch ?? "No data match the current filters"}</p>
        ) : (
          size.width > 0 && (
            <>
              {layer(bands.map((band, i) => band?.behind && bandPath(band, i)), "bands-behind")}
              <div className="absolute inset-0">
                <PieChart width={size.width} height={size.height}>
                  <Pie
                    data={shown}
                    dataKey="count"
                    nameKey="displayName"
                    cx={cx}
                    cy={cy}
                    innerRadius={DONUT.inner}
                    outerRadius={DONUT.outer}
                    paddingAngle={DONUT.padding}
                    animationBegin={0}
                    animationDuration={150}
                    label={false}
                    labelLine={false}
                    stroke="none"
                    onClick={(_, index) => click(shown[index]!)}
                    style={onSliceClick ? { cursor: "pointer" } : undefined}
                  >
                    {shown.map((slice) => (
                      <Cell key={slice.name} data-testid="donut-slice" data-name={slice.name} fill={sliceColor(slice)} />
                    ))}
                  </Pie>
                  <Tooltip content={tooltip} />
                </PieChart>
              </div>
              {layer(
                <>
                  {shown.map((slice, i) => {
                    const href = pictures.get(slice.name);
                    const a = angles[i]!;
                    return href ? (
                      <SlicePicture
                        key={slice.name}
                        id={`${clipPrefix}-slice-${i}`}
                        href={href}
                        path={sectorPath(cx, cy, DONUT.inner, DONUT.outer, a.start, a.end)}
                        cx={cx}
                        cy={cy}
                        mid={a.mid}
                        index={i}
                      />
                    ) : null;
                  })}
                  {bands.map((band, i) => band && !band.behind && bandPath(band, i))}
                  {shown.map((slice, i) => {
                    const label = placed[i]!;
                    const side = label.anchor === "start" ? 1 : -1;
                    const from = polar(cx, cy, DONUT.outer + 4, label.angle);
                    const difference = slice.communityPercent === null ? null : slice.percent - slice.communityPercent;
                    return (
                      <g key={slice.name} data-testid="donut-label">
                        <polyline
                          points={`${from.x},${from.y} ${label.x - 8 * side},${label.y} ${label.x},${label.y}`}
                          fill="none"
                          stroke="#6b7280"
                          strokeWidth={1}
                        />
                        <text x={label.x + 2 * side} y={label.y} textAnchor={label.anchor} fontSize={11} fill="#d1d5db">
                          <tspan x={label.x + 2 * side} dy={-2}>
                            {slice.displayName}
                          </tspan>
                          <tspan x={label.x + 2 * side} dy={13} fill="#9ca3af">
                            {slice.percent.toFixed(1)}%
                            {slice.communityPercent !== null && (
                              <tspan fill="#6b7280"> / {slice.communityPercent.toFixed(1)}%</tspan>
                            )}
                            {difference !== null && (
                              <tspan dx={3} fill={difference >= 0 ? "#f87171" : "#34d399"}>
                                {signed(difference)}
                              </tspan>
                            )}
                          </tspan>
                        </text>
                      </g>
                    );
                  })}
                </>,
                "donut-overlay",
              )}
            </>
          )
        )}
      </div>
    </ChartCard>
  );
}
