// The local player's relics in the order they were stored.
import type { ReactElement } from "react";
import type { Player } from "../../native";
import { RelicGlyph } from "../entities/glyphs";
import { list } from "./runData";
import { SectionFrame } from "./SectionFrame";

const GREY = "text-gray-300 bg-gray-500/10 border-gray-500/30";

export const RELIC_RARITY_STYLES: Readonly<Record<string, string>> = Object.freeze({
  starter: GREY,
  common: GREY,
  uncommon: "text-sky-300 bg-sky-500/10 border-sky-500/30",
  rare: "text-amber-300 bg-amber-500/10 border-amber-500/30",
  ancient: "text-indigo-300 bg-indigo-500/10 border-indigo-500/30",
  shop: "text-emerald-300 bg-emerald-500/10 border-emerald-500/30",
  event: "text-purple-300 bg-purple-500/10 border-purple-500/30",
});

export const relicRarityStyle = (rarity: string | null | undefined) =>
  rarity && Object.hasOwn(RELIC_RARITY_STYLES, rarity) ? RELIC_RARITY_STYLES[rarity]! : GREY;

export interface RelicListProps {
  players: readonly Player[] | null | undefined;
  buildId?: string | null;
  resolveName: (id: string, buildId?: string | null) => string;
  resolveRelicRarity?: (id: string, buildId?: string | null) => string | null;
  renderImage?: (id: string, buildId: string | null | undefined, character: string | null | undefined) => ReactElement;
  renderRelicTooltip?: (id: string, buildId: string | null | undefined, element: ReactElement, character: string | null | undefined) => ReactElement;
  labels?: { title?: string; count?: (n: number) => string; empty?: string };
}

export function RelicChip({ id, props, character }: { id: string; props: RelicListProps; character: string | null | undefined }) {
  const { buildId } = props;
  const chip = (
    <span data-relic={id} className={`inline-flex items-center gap-1.5 rounded-md border px-2 py-1 text-sm ${relicRarityStyle(props.resolveRelicRarity?.(id, buildId))}`}>
      {props.renderImage ? props.renderImage(id, buildId, character) : <RelicGlyph size={20} className="text-amber-400" />}
      {props.resolveName(id, buildId)}
    </span>
  );
  return props.renderRelicTooltip ? props.renderRelicTooltip(id, buildId, chip, character) : chip;
}

export function RelicList(props: RelicListProps) {
  const player = list(props.players)[0];
  const relics = list(player?.relics);
  const labels = props.labels ?? {};
  return (
    <SectionFrame title={labels.title ?? "Relics"} count={labels.count ? labels.count(relics.length) : String(relics.length)} testId="relics">
      {relics.length === 0 ? (
        <p className="text-sm text-gray-500">{labels.empty ?? "No relics found"}</p>
      ) : (
        <div className="flex flex-wrap gap-2">
          {relics.map((relic, i) => (
            <RelicChip key={`${relic.id}-${i}`} id={relic.id} props={props} character={player?.character} />
          ))}
        </div>
      )}
    </SectionFrame>
  );
}
