// Geometry and rows of the causes-of-death donut, apart from the drawing so that each rule
// can be checked on its own.
import Fuse from "fuse.js";

export const DONUT_TYPE_COLORS: Readonly<Record<string, string>> = Object.freeze({
  boss: "#f87171",
  elite: "#fbbf24",
  combat: "#9ca3af",
  event: "#c084fc",
  shop: "#34d399",
  rest: "#38bdf8",
  treasure: "#facc15",
  ancient: "#818cf8",
});
export const DONUT_OTHER_COLOR = "#6b7280";

export const DONUT = Object.freeze({
  inner: 70,
  outer: 115,
  padding: 2,
  labelOffset: 26,
  labelGap: 28,
  labelPush: 30,
  labelMinRadius: 135,
  picture: 64,
});

export const OTHERS = "others";
const TOP_SLICES = 10;

export interface DeathCauseInput {
  name: string;
  count: number;
  encounter_type?: string | null;
  last_act?: string | null;
}

export interface CommunityDeathInput {
  name?: string | null;
  killed_by?: string | null;
  death_count: number;
}

export interface DeathGroup {
  /** The raw killed-by id, or "others". */
  name: string;
  displayName: string;
  count: number;
  type: string | null;
}

export interface DonutSlice extends DeathGroup {
  /** Share of the shown slices, one decimal. */
  percent: number;
  communityPercent: number | null;
}

const own = (map: Readonly<Record<string, string>> | undefined, key: string) =>
  map && Object.hasOwn(map, key) ? map[key] : undefined;

/** Acts that get a selector entry: non-empty, not "UNKNOWN", sorted as texts. */
export function deathActs(data: readonly DeathCauseInput[]): string[] {
  const acts = new Set<string>();
  for (const row of data) if (row.last_act && row.last_act !== "UNKNOWN") acts.add(row.last_act);
  return [...acts].sort();
}

/** The act number after "ACT_" when the id ends in one, else null. */
export function actNumber(act: string): string | null {
  return /ACT_([A-Za-z0-9]+)$/.exec(act)?.[1] ?? null;
}

export function deathCauseName(id: string, gameNames?: Readonly<Record<string, string>>): string {
  const name = own(gameNames, id);
  if (name) return name;
  return id
    .replace(/^(ENCOUNTER|EVENT)\./, "")
    .replaceAll("_", " ")
    .toLowerCase()
    .replace(/(^|\s)(\S)/g, (_, space: string, letter: string) => space + letter.toUpperCase());
}

/** Rows of the act (all without one) grouped by name, most deaths first, ties in first-seen order. */
export function deathGroups(
  data: readonly DeathCauseInput[],
  act: string | null,
  gameNames?: Readonly<Record<string, string>>,
): DeathGroup[] {
  const groups = new Map<string, DeathGroup>();
  for (const row of data) {
    if (act !== null && row.last_act !== act) continue;
    const group = groups.get(row.name);
    if (group) group.count += row.count;
    else
      groups.set(row.name, {
        name: row.name,
        displayName: deathCauseName(row.name, gameNames),
        count: row.count,
        type: row.encounter_type || null,
      });
  }
  return [...groups.values()].sort((a, b) => b.count - a.count);
}

/** Fuzzy matches on the display name, most relevant first; the list unchanged without a search. */
export function searchGroups(groups: readonly DeathGroup[], search: string): DeathGroup[] {
  if (!search.trim()) return [...groups];
  return new Fuse(groups, { keys: ["displayName"], threshold: 0.4 }).search(search).map((match) => match.item);
}

/** The first ten groups and one "others" slice with the rest, when the rest is above 0. */
export function topSlices(groups: readonly DeathGroup[], othersName: string): DeathGroup[] {
  const slices = groups.slice(0, TOP_SLICES);
  const rest = groups.slice(TOP_SLICES).reduce((sum, group) => sum + group.count, 0);
  if (rest > 0) slices.push({ name: OTHERS, displayName: othersName, count: rest, type: null });
  return slices;
}

/** Each name's share of all community deaths, one decimal; empty when there are none. */
export function communityShares(rows: readonly CommunityDeathInput[] | null | undefined): Map<string, number> {
  const sums = new Map<string, number>();
  let total = 0;
  for (const row of rows ?? []) {
    const name = row.name || row.killed_by;
    if (!name) continue;
    sums.set(name, (sums.get(name) ?? 0) + (row.death_count || 0));
    total += row.death_count || 0;
  }
  const shares = new Map<string, number>();
  if (total > 0) for (const [name, sum] of sums) shares.set(name, round1((sum / total) * 100));
  return shares;
}

const round1 = (value: number) => Math.round(value * 10) / 10;

export function shownSlices(slices: readonly DeathGroup[], hideOthers: boolean, shares: ReadonlyMap<string, number>): DonutSlice[] {
  const shown = hideOthers ? slices.filter((slice) => slice.name !== OTHERS) : slices;
  const sum = shown.reduce((total, slice) => total + slice.count, 0);
  return shown.map((slice) => ({
    ...slice,
    percent: sum > 0 ? round1((slice.count / sum) * 100) : 0,
    communityPercent: slice.name === OTHERS ? null : (shares.get(slice.name) ?? null),
  }));
}

export interface SliceAngles {
  start: number;
  end: number;
  mid: number;
}

/** Slice angles in degrees as the pie lays them out: counterclockwise from 3 o'clock, 2° apart. */
export function sliceAngles(counts: readonly number[]): SliceAngles[] {
  const filled = counts.filter((count) => count !== 0).length;
  const total = counts.reduce((sum, count) => sum + count, 0);
  // The pie drops the padding when a single slice fills the ring.
  const padding = filled <= 1 ? 0 : DONUT.padding;
  const available = 360 - filled * padding;
  const angles: SliceAngles[] = [];
  let previousEnd = 0;
  counts.forEach((count, i) => {
    const start = i === 0 ? 0 : previousEnd + (count !== 0 ? padding : 0);
    const end = start + (total > 0 ? (count / total) * available : 0);
    angles.push({ start, end, mid: (start + end) / 2 });
    previousEnd = end;
  });
  return angles;
}

export interface Band {
  inner: number;
  outer: number;
  start: number;
  end: number;
  /** Bands beyond the donut lie behind it; those inside it over the slice. */
  behind: boolean;
}

/**
 * The community band of a slice: its outer edge at 70 + 45 × (community / own share), at
 * least 74. A band inside the donut pales the slice's outer part, one beyond it sticks out.
 * None when the shares are equal.
 */
export function communityBand(percent: number, communityPercent: number | null, angles: SliceAngles): Band | null {
  if (communityPercent === null) return null;
  const ratio = communityPercent / (percent === 0 ? 0.01 : percent);
  const radius = Math.max(74, DONUT.inner + 45 * ratio);
  if (Math.abs(radius - DONUT.outer) < 1e-9) return null;
  const behind = radius > DONUT.outer;
  return {
    inner: behind ? DONUT.outer : radius,
    outer: behind ? radius : DONUT.outer,
    start: angles.start + 1,
    end: angles.end - 1,
    behind,
  };
}

export function polar(cx: number, cy: number, radius: number, angle: number): { x: number; y: number } {
  const rad = (-angle * Math.PI) / 180;
  return { x: cx + radius * Math.cos(rad), y: cy + radius * Math.sin(rad) };
}

/** SVG path of a ring sector between two radii and two angles (degrees, counterclockwise). */
export function sectorPath(cx: number, cy: number, inner: number, outer: number, start: number, end: number): string {
  const large = Math.abs(end - start) > 180 ? 1 : 0;
  const a = polar(cx, cy, outer, start);
  const b = polar(cx, cy, outer, end);
  const c = polar(cx, cy, inner, end);
  const d = polar(cx, cy, inner, start);
  const f = (n: number) => n.toFixed(2);
  return `M${f(a.x)} ${f(a.y)} A${outer} ${outer} 0 ${large} 0 ${f(b.x)} ${f(b.y)} L${f(c.x)} ${f(c.y)} A${inner} ${inner} 0 ${large} 1 ${f(d.x)} ${f(d.y)} Z`;
}

export interface PlacedLabel {
  x: number;
  y: number;
  anchor: "start" | "end";
  /** The slice's middle angle, where its leader line starts. */
  angle: number;
}

/**
 * Labels 26 pixels beyond the donut on each slice's middle angle, then pushed apart: on each
 * side, top to bottom, a label less than 28 pixels below the one above goes to 30 below it,
 * and a label nearer than 135 pixels to the centre goes out along its ray. At most six passes.
 */
export function placeDonutLabels(angles: readonly number[], cx: number, cy: number): PlacedLabel[] {
  const labels: PlacedLabel[] = angles.map((angle) => {
    const point = polar(cx, cy, DONUT.outer + DONUT.labelOffset, angle);
    return { ...point, anchor: point.x >= cx ? "start" : "end", angle };
  });
  for (let pass = 0; pass < 6; pass++) {
    let moved = false;
    for (const side of ["start", "end"] as const) {
      const column = labels.filter((label) => label.anchor === side).sort((a, b) => a.y - b.y);
      for (let i = 1; i < column.length; i++) {
        const above = column[i - 1]!;
        const label = column[i]!;
        if (label.y - above.y < DONUT.labelGap) {
          label.y = above.y + DONUT.labelPush;
          moved = true;
        }
      }
    }
    for (const label of labels) {
      const dx = label.x - cx;
      const dy = label.y - cy;
      const distance = Math.hypot(dx, dy);
      if (distance < DONUT.labelMinRadius) {
        const scale = distance === 0 ? 0 : DONUT.labelMinRadius / distance;
        label.x = distance === 0 ? cx + DONUT.labelMinRadius : cx + dx * scale;
        label.y = distance === 0 ? cy : cy + dy * scale;
        moved = true;
      }
    }
    if (!moved) break;
  }
  return labels;
}
