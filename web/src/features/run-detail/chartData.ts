// One walk over the run's map for the HP and gold charts: the data points of the points with
// stats, the marker indices by point type and the act boundaries.
import { list, num, statsOf, type MapPointHistory } from "../../ui";

export const ACT_LABELS = ["Act I", "Act II", "Act III", "Act IV"];
export const actLabel = (actIndex: number) => ACT_LABELS[actIndex] ?? `Act ${actIndex + 1}`;

export type MarkerType = "elite" | "shop" | "event" | "rest";
export const MARKER_TYPES: readonly MarkerType[] = ["elite", "shop", "event", "rest"];

const MARKER_OF: Readonly<Record<string, MarkerType>> = {
  elite: "elite",
  shop: "shop",
  event: "event",
  unknown: "event",
  rest_site: "rest",
  rest: "rest",
};

export interface ChartPoint {
  idx: number;
  type: string;
  act: string;
  /** Within its act, from 0. */
  node: number;
  hp: number;
  maxHp: number;
  damage: number;
  healed: number;
  gold: number;
  gained: number;
  spent: number;
  lost: number;
  stolen: number;
}

export interface ChartData {
  points: ChartPoint[];
  markers: Record<MarkerType, number[]>;
  actBoundaries: number[];
}

export function buildChartData(history: MapPointHistory | null | undefined): ChartData {
  const out: ChartData = { points: [], markers: { elite: [], shop: [], event: [], rest: [] }, actBoundaries: [] };
  let i = 0;
  list(history).forEach((act, actIndex) => {
    if (actIndex > 0 && i > 0) out.actBoundaries.push(i);
    list(act).forEach((point, node) => {
      const s = statsOf(point);
      if (!s) {
        i++;
        return;
      }
      const type = point?.map_point_type ?? "";
      const marker = Object.hasOwn(MARKER_OF, type) ? MARKER_OF[type] : undefined;
      if (marker) out.markers[marker].push(i);
      out.points.push({
        idx: i,
        type,
        act: actLabel(actIndex),
        node,
        hp: num(s.current_hp),
        maxHp: num(s.max_hp),
        damage: num(s.damage_taken),
        healed: num(s.hp_healed),
        gold: num(s.current_gold),
        gained: num(s.gold_gained),
        spent: num(s.gold_spent),
        lost: num(s.gold_lost),
        stolen: num(s.gold_stolen),
      });
      i++;
    });
  });
  return out;
}
