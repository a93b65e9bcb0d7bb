// The potion belt at the end of the run and every potion drunk along the way.
import { Fragment, type ReactElement } from "react";
import type { Player } from "../../native";
import { NodeTypeBadge } from "../entities/NodeTypeBadge";
import { firstRoom, list, num, positionOf, positionText, potionIdOf, statsOf, walkPoints, type MapPointHistory } from "./runData";
import { SectionFrame } from "./SectionFrame";

const GREY = "text-gray-300 bg-gray-500/10 border-gray-500/30";

export const POTION_RARITY_STYLES: Readonly<Record<string, string>> = Object.freeze({
  common: GREY,
  uncommon: "text-sky-300 bg-sky-500/10 border-sky-500/30",
  rare: "text-amber-300 bg-amber-500/10 border-amber-500/30",
  event: "text-purple-300 bg-purple-500/10 border-purple-500/30",
  token: GREY,
});

const potionStyle = (rarity: string | null | undefined) =>
  rarity && Object.hasOwn(POTION_RARITY_STYLES, rarity) ? POTION_RARITY_STYLES[rarity]! : GREY;

export interface PotionBelt {
  slotCount: number;
  held: string[];
  /** One entry per slot: the potion id or null for an empty slot. */
  slots: (string | null)[];
}

/** Slot count from the player (0 or missing gives 3); extra potions are not shown. */
export function potionBelt(player: Player | null | undefined): PotionBelt {
  const max = num(player?.max_potion_slot_count);
  const slotCount = max > 0 ? max : 3;
  const held = list(player?.potions).map(potionIdOf).filter((id): id is string => id !== null);
  return { slotCount, held, slots: Array.from({ length: slotCount }, (_, i) => held[i] ?? null) };
}

export interface PotionUse {
  act: number;
  node: number;
  type: string;
  modelId: string | null;
  potions: string[];
}

export function potionUses(history: MapPointHistory | null | undefined): PotionUse[] {
  const out: PotionUse[] = [];
  for (const visit of walkPoints(history)) {
    const used = list(statsOf(visit.point)?.potion_used);
    if (used.length === 0) continue;
    out.push({ ...positionOf(visit), modelId: firstRoom(visit.point)?.model_id ?? null, potions: [...used] });
  }
  return out;
}

export interface PotionsPanelProps {
  players: readonly Player[] | null | undefined;
  mapPointHistory: MapPointHistory | null | undefined;
  buildId?: string | null;
  resolveName: (id: string, buildId?: string | null) => string;
  resolvePotionRarity?: (id: string) => string | null;
  renderPotionImage?: (id: string, size: number) => ReactElement;
  renderPotionTooltip?: (id: string, buildId: string | null | undefined, element: ReactElement) => ReactElement;
  renderMonsterTooltip?: (id: string, buildId: string | null | undefined, element: ReactElement) => ReactElement;
  labels?: { title?: string; slots?: (count: number, max: number) => string; usedDuringRun?: string; noPotions?: string; actFloor?: (act: number, node: number) => string };
}

export function PotionsPanel(props: PotionsPanelProps) {
  const { buildId } = props;
  const labels = props.labels ?? {};
  const belt = potionBelt(list(props.players)[0]);
  const uses = potionUses(props.mapPointHistory);
  const wrap = (id: string, el: ReactElement) => (props.renderPotionTooltip ? props.renderPotionTooltip(id, buildId, el) : el);
  const count = labels.slots ? labels.slots(belt.held.length, belt.slotCount) : `${belt.held.length}/${belt.slotCount}`;
  return (
    <SectionFrame title={labels.title ?? "Potions"} count={count} testId="potions">
      <div className="flex flex-wrap gap-2">
        {belt.slots.map((id, i) =>
          id === null ? (
            <span key={i} data-potion-slot="empty" className="inline-flex h-11 min-w-16 items-center justify-center rounded-md border border-dashed border-gray-600 px-3 text-gray-600">
              —
            </span>
          ) : (
            <Fragment key={i}>
              {wrap(
                id,
                <span data-potion-slot={id} className={`inline-flex h-11 items-center gap-2 rounded-md border px-2 text-sm ${potionStyle(props.resolvePotionRarity?.(id))}`}>
                  {props.renderPotionImage?.(id, 32)}
                  {props.resolveName(id, buildId)}
                </span>,
              )}
            </Fragment>
          ),
        )}
      </div>
      {belt.held.length === 0 && uses.length === 0 && <p className="mt-2 text-sm text-gray-500">{labels.noPotions ?? "No potions"}</p>}
      {uses.length > 0 && (
        <div className="mt-4">
          <div className="mb-1 text-[11px] tracking-wider text-gray-500 uppercase">{labels.usedDuringRun ?? "Used during run"}</div>
          <div className="space-y-1">
            {uses.map((use, i) => {
              const name = use.modelId ? <span className="text-gray-300">{props.resolveName(use.modelId, buildId)}</span> : null;
              return (
                <div key={i} data-potion-use className="flex flex-wrap items-center gap-2 text-sm">
                  <span className="text-xs text-gray-500 tabular-nums">{positionText(labels.actFloor, use.act, use.node)}</span>
                  <NodeTypeBadge type={use.type} />
                  {name && use.modelId && (props.renderMonsterTooltip ? props.renderMonsterTooltip(use.modelId, buildId, name) : name)}
                  {use.potions.map((id, j) => (
                    <Fragment key={j}>
                      {wrap(
                        id,
                        <span className={`inline-flex items-center gap-1 ${potionStyle(props.resolvePotionRarity?.(id)).split(" ")[0]}`}>
                          {props.renderPotionImage?.(id, 24)}
                          {props.resolveName(id, buildId)}
                        </span>,
                      )}
                    </Fragment>
                  ))}
                </div>
              );
            })}
          </div>
        </div>
      )}
    </SectionFrame>
  );
}
