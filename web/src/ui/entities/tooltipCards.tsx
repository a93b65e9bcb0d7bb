// Relic and potion tooltip cards, the beta marker, and their hover wrappers.
import type { ReactNode } from "react";
import { BBCODE, IconTokenText } from "./bbcode";
import { useEntityCatalogue } from "./catalogueContext";
import { CHARACTER_COLORS } from "./display";
import { HoverTooltip } from "./HoverTooltip";
import { PotionImage, preloadImages, RelicIcon } from "./pictures";
import {
  capitalize,
  pick,
  POOL_CHARACTER_NAMES,
  POOL_COLORS,
  POOL_TEXT_CLASSES,
  POTION_RARITY_TEXT_CLASSES,
  RELIC_RARITY_TEXT_CLASSES,
} from "./rarity";

export const TOOLTIP_PANEL = "flex max-w-[20rem] gap-3 rounded-lg border border-gray-700 bg-gray-900 p-3 shadow-lg";

const own = (map: Record<string, string> | undefined, key: string) =>
  map && Object.hasOwn(map, key) ? map[key] : undefined;

export function BetaBadge({
  entityType,
  entityId,
  variant = "default",
}: {
  entityType: string;
  entityId: string;
  variant?: "default" | "inline";
}) {
  const cat = useEntityCatalogue();
  if (!cat.isBetaEntity(entityType, entityId)) return null;
  const size = variant === "inline" ? "px-1 text-[9px]" : "px-1.5 text-[10px]";
  return (
    <span
      data-beta-badge
      className={`shrink-0 rounded border border-purple-500/30 bg-purple-500/20 font-medium text-purple-300 ${size}`}
    >
      {/* The marker is English in every language. */}
      Beta
    </span>
  );
}

type RelicProps = {
  relicId: string;
  buildId?: string | null;
  character?: string | null;
  gameNames?: Record<string, string>;
};

export function RelicTooltipCard({ relicId, buildId, character, gameNames = {} }: RelicProps) {
  const cat = useEntityCatalogue();
  const name = own(gameNames, relicId) || cat.entityName(relicId, buildId);
  const rarity = cat.relicRarity(relicId, buildId);
  const description = cat.relicDescription(relicId);
  return (
    <div className={`${TOOLTIP_PANEL} items-center`} data-tooltip-card="relic">
      <RelicIcon relicId={relicId} character={character} size={40} />
      <div className="min-w-0">
        <div className="flex items-center gap-1.5">
          <span className="truncate text-sm font-medium text-gray-100">{name}</span>
          <BetaBadge entityType="relics" entityId={relicId} />
        </div>
        {rarity ? (
          <div className={`text-xs ${pick(RELIC_RARITY_TEXT_CLASSES, rarity, "text-gray-400")}`}>
            {capitalize(rarity)}
          </div>
        ) : null}
        {description ? <div className="text-xs text-gray-400">{BBCODE(description)}</div> : null}
      </div>
    </div>
  );
}

export function relicPictureUrls(
  cat: ReturnType<typeof useEntityCatalogue>,
  relicId: string,
  character?: string | null,
) {
  return [character ? cat.relicImageUrl(relicId, character) : null, cat.relicImageUrl(relicId)];
}

export function RelicHoverTooltip({ children, ...props }: RelicProps & { children?: ReactNode }) {
  const cat = useEntityCatalogue();
  return (
    <HoverTooltip
      content={<RelicTooltipCard {...props} />}
      onHoverStart={() => preloadImages(relicPictureUrls(cat, props.relicId, props.character))}
    >
      {children}
    </HoverTooltip>
  );
}

type PotionProps = {
  potionId: string;
  buildId?: string | null;
  character?: string | null;
  gameNames?: Record<string, string>;
};

export function PotionTooltipCard({ potionId, buildId, character, gameNames = {} }: PotionProps) {
  const cat = useEntityCatalogue();
  const name = own(gameNames, potionId) || cat.entityName(potionId, buildId);
  const rarity = cat.potionRarity(potionId);
  const pool = cat.potionPool(potionId);
  const description = cat.potionDescription(potionId);
  const poolLabel =
    pool && pool !== "shared"
      ? own(gameNames, `CHARACTER.${pool.toUpperCase()}`) || own(POOL_CHARACTER_NAMES, pool) || null
      : null;
  const iconColor =
    (character && Object.hasOwn(CHARACTER_COLORS, character) ? CHARACTER_COLORS[character] : undefined) ??
    own(POOL_COLORS, pool ?? "");
  return (
    <div className={`${TOOLTIP_PANEL} items-start`} data-tooltip-card="potion">
      <PotionImage potionId={potionId} size={40} />
      <div className="min-w-0">
        <div className="flex items-center gap-1.5">
          <span className="truncate text-sm font-medium text-gray-100">{name}</span>
          <BetaBadge entityType="potions" entityId={potionId} />
        </div>
        {rarity || poolLabel ? (
          <div className="flex gap-2 text-xs">
            {rarity ? (
              <span className={pick(POTION_RARITY_TEXT_CLASSES, rarity, "text-gray-400")}>{capitalize(rarity)}</span>
            ) : null}
            {poolLabel ? (
              <span className={pick(POOL_TEXT_CLASSES, pool, "text-gray-400")} data-pool>
                {poolLabel}
              </span>
            ) : null}
          </div>
        ) : null}
        {description ? (
          <div className="text-xs text-gray-400">
            <IconTokenText text={description} color={iconColor} />
          </div>
        ) : null}
      </div>
    </div>
  );
}

export function PotionHoverTooltip({ children, ...props }: PotionProps & { children?: ReactNode }) {
  const cat = useEntityCatalogue();
  return (
    <HoverTooltip
      content={<PotionTooltipCard {...props} />}
      onHoverStart={() => preloadImages([cat.potionImageUrl(props.potionId)])}
    >
      {children}
    </HoverTooltip>
  );
}
