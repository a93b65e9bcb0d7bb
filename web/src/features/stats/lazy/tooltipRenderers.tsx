// The entity tooltips the statistics tables wrap around their name cells.
import type { ReactNode } from "react";
import { CardTooltip, PotionTooltip, RelicTooltip } from "../../entities";

export function renderCardTooltip(cardId: string, content: ReactNode, upgraded = false): ReactNode {
  return (
    <CardTooltip cardId={cardId} currentUpgradeLevel={upgraded ? 1 : 0}>
      {content}
    </CardTooltip>
  );
}

export function renderRelicTooltip(relicId: string, content: ReactNode): ReactNode {
  return <RelicTooltip relicId={relicId}>{content}</RelicTooltip>;
}

export function renderPotionTooltip(potionId: string, content: ReactNode): ReactNode {
  return <PotionTooltip potionId={potionId}>{content}</PotionTooltip>;
}
