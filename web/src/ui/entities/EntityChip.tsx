// The inline chip of a game entity mentioned in run notes, with its English tooltip.
import { Skull } from "lucide-react";
import type { ReactNode } from "react";
import { useEntityCatalogue, type EntityCatalogue } from "./catalogueContext";
import { CardHoverTooltip } from "./CardFrame";
import { MonsterHoverTooltip } from "./Monster";
import { CardImage, PotionImage, RelicIcon } from "./pictures";
import { rarityTextClass } from "./rarity";
import { BetaBadge, PotionHoverTooltip, RelicHoverTooltip } from "./tooltipCards";

export type EntityType = "card" | "relic" | "potion" | "monster";

export const BETA_SECTION_BY_ENTITY_TYPE: Readonly<Record<EntityType, string>> = Object.freeze({
  card: "cards",
  relic: "relics",
  potion: "potions",
  monster: "monsters",
});

export function EntityTooltip({
  entityType,
  entityId,
  children,
}: {
  entityType: string;
  entityId: string;
  children?: ReactNode;
}) {
  switch (entityType) {
    case "card":
      return <CardHoverTooltip cardId={entityId}>{children}</CardHoverTooltip>;
    case "relic":
      return <RelicHoverTooltip relicId={entityId}>{children}</RelicHoverTooltip>;
    case "monster":
      return <MonsterHoverTooltip monsterId={entityId}>{children}</MonsterHoverTooltip>;
    case "potion":
      return <PotionHoverTooltip potionId={entityId}>{children}</PotionHoverTooltip>;
    default:
      return <>{children}</>;
  }
}

export function entityRarity(cat: EntityCatalogue, entityType: string, entityId: string): string {
  switch (entityType) {
    case "card":
      return cat.cardRarity(entityId) ?? "common";
    case "relic":
      return cat.relicRarity(entityId) ?? "common";
    case "potion":
      return cat.potionRarity(entityId) ?? "common";
    case "monster":
      return cat.monsterById(entityId)?.type ?? "normal";
    default:
      return "common";
  }
}

function EntityIcon({ entityType, entityId }: { entityType: string; entityId: string }) {
  switch (entityType) {
    case "card":
      return <CardImage cardId={entityId} width={24} height={18} />;
    case "relic":
      return <RelicIcon relicId={entityId} size={18} />;
    case "potion":
      return <PotionImage potionId={entityId} size={18} />;
    case "monster":
      return <Skull size={14} data-icon="skull" aria-hidden />;
    default:
      return null;
  }
}

export function EntityChip({
  entityType,
  entityId,
  className = "",
}: {
  entityType: string;
  entityId: string;
  className?: string;
}) {
  const cat = useEntityCatalogue();
  const section = (BETA_SECTION_BY_ENTITY_TYPE as Record<string, string>)[entityType];
  return (
    <EntityTooltip entityType={entityType} entityId={entityId}>
      <span
        data-entity-chip={entityType}
        className={`not-prose inline-flex cursor-default items-center gap-1 rounded bg-gray-700/40 px-1 py-px align-middle font-medium ${rarityTextClass(entityRarity(cat, entityType, entityId))} ${className}`}
      >
        <EntityIcon entityType={entityType} entityId={entityId} />
        <span>{cat.entityName(entityId)}</span>
        {section ? <BetaBadge entityType={section} entityId={entityId} variant="inline" /> : null}
      </span>
    </EntityTooltip>
  );
}
