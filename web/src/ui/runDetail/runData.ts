// Reading a run's map history defensively: a detail may lack any list or number, and a
// point without the local player's stats is skipped by every sum.
import type { MapPoint, PlayerStats, Room } from "../../native";

export type MapPointHistory = readonly (readonly MapPoint[])[];

export const list = <T,>(value: readonly T[] | null | undefined): readonly T[] => (Array.isArray(value) ? value : []);
export const num = (value: number | null | undefined): number => (typeof value === "number" && Number.isFinite(value) ? value : 0);

/** The local player's stats of a point, or null. */
export function statsOf(point: MapPoint | null | undefined): PlayerStats | null {
  return list(point?.player_stats)[0] ?? null;
}

export function firstRoom(point: MapPoint | null | undefined): Room | null {
  return list(point?.rooms)[0] ?? null;
}

export interface PointVisit {
  point: MapPoint;
  /** Both from 0. */
  actIndex: number;
  pointIndex: number;
}

/** A list line's position: act and point numbered from 1, and the point's type. */
export function positionOf({ point, actIndex, pointIndex }: PointVisit): { act: number; node: number; type: string } {
  return { act: actIndex + 1, node: pointIndex + 1, type: point.map_point_type };
}

/** Every point in act and point order. */
export function* walkPoints(history: MapPointHistory | null | undefined): Generator<PointVisit> {
  const acts = list(history);
  for (let actIndex = 0; actIndex < acts.length; actIndex++) {
    const points = list(acts[actIndex]);
    for (let pointIndex = 0; pointIndex < points.length; pointIndex++) {
      const point = points[pointIndex];
      if (point) yield { point, actIndex, pointIndex };
    }
  }
}

/** Model id of the first room, else every monster id of it; for combat names. */
export function combatMonsters(point: MapPoint): string[] {
  const room = firstRoom(point);
  if (!room) return [];
  if (room.model_id) return [room.model_id];
  return list(room.monster_ids).filter((id): id is string => typeof id === "string");
}

/** The id a held potion is stored under: the text itself, else its `id`. */
export function potionIdOf(value: unknown): string | null {
  if (typeof value === "string") return value;
  if (value && typeof value === "object" && !Array.isArray(value)) {
    const id = (value as Record<string, unknown>).id;
    return typeof id === "string" ? id : null;
  }
  return null;
}

/** Position text of a list line: the caller's label, else "A<act> <node>". */
export function positionText(actFloor: ((act: number, node: number) => string) | undefined, act: number, node: number): string {
  return actFloor ? actFloor(act, node) : `A${act} ${node}`;
}
