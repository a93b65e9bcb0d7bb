// The application's entity tooltips: the presentation tooltips bound to the game-text stores
// and the translated labels.
import type { ReactNode } from "react";
import { useTranslation } from "../../i18n/react";
import { cardDescriptionsStore, gameNamesStore, powerNamesStore } from "../catalogue";
import {
  CardOrbRoom,
  cardPictureUrls,
  CardPreview,
  HoverTooltip,
  Monster,
  preloadImages,
  PotionTooltipCard,
  relicPictureUrls,
  RelicTooltipCard,
  useEntityCatalogue,
  type CardSize,
} from "../../ui";

export const CARD_TYPE_LABEL_KEYS: Readonly<Record<string, string>> = Object.freeze({
  attack: "card_type.attack",
  skill: "card_type.skill",
  power: "card_type.power",
  status: "card_type.status",
  curse: "card_type.curse",
  quest: "card_type.quest",
});

type CardProps = {
  cardId: string;
  buildId?: string | null;
  currentUpgradeLevel?: number;
  enchantment?: { id: string } | null;
};

export function CardTooltipContent({ size = "normal", ...props }: CardProps & { size?: CardSize }) {
  const cat = useEntityCatalogue();
  const { t } = useTranslation("game");
  const gameNames = gameNamesStore((s) => s.names);
  const cardDescriptions = cardDescriptionsStore((s) => s.descriptions);
  // The base type names the card, also when it is drawn as one of its variants.
  // A card the catalogue does not know has no type, so it gets no label and its type line stays empty.
  const type = cat.cardType(props.cardId, props.buildId);
  const key =
    type && Object.hasOwn(CARD_TYPE_LABEL_KEYS, type) ? CARD_TYPE_LABEL_KEYS[type]! : CARD_TYPE_LABEL_KEYS.attack!;
  return (
    <CardPreview
      {...props}
      size={size}
      gameNames={gameNames}
      cardDescriptions={cardDescriptions}
      typeLabel={type ? t(key) : undefined}
    />
  );
}

export function CardTooltip({ children, ...props }: CardProps & { children?: ReactNode }) {
  const cat = useEntityCatalogue();
  return (
    <HoverTooltip
      content={
        <CardOrbRoom>
          <CardTooltipContent {...props} />
        </CardOrbRoom>
      }
      onHoverStart={() => preloadImages(cardPictureUrls(cat, props.cardId, props.buildId, props.enchantment))}
    >
      {children}
    </HoverTooltip>
  );
}

type RelicProps = { relicId: string; buildId?: string | null; character?: string | null; children?: ReactNode };

export function RelicCard(props: Omit<RelicProps, "children">) {
  const gameNames = gameNamesStore((s) => s.names);
  return <RelicTooltipCard {...props} gameNames={gameNames} />;
}

export function RelicTooltip({ children, ...props }: RelicProps) {
  const cat = useEntityCatalogue();
  return (
    <HoverTooltip
      content={<RelicCard {...props} />}
      onHoverStart={() => preloadImages(relicPictureUrls(cat, props.relicId, props.character))}
    >
      {children}
    </HoverTooltip>
  );
}

type PotionProps = { potionId: string; buildId?: string | null; character?: string | null; children?: ReactNode };

export function PotionCard(props: Omit<PotionProps, "children">) {
  const gameNames = gameNamesStore((s) => s.names);
  return <PotionTooltipCard {...props} gameNames={gameNames} />;
}

export function PotionTooltip({ children, ...props }: PotionProps) {
  const cat = useEntityCatalogue();
  return (
    <HoverTooltip
      content={<PotionCard {...props} />}
      onHoverStart={() => preloadImages([cat.potionImageUrl(props.potionId)])}
    >
      {children}
    </HoverTooltip>
  );
}

export function useMonsterLabels() {
  const { t } = useTranslation();
  return {
    hp: t("monster.hp"),
    attacks: t("monster.attacks"),
    moves: t("monster.moves"),
    type_boss: t("monster.type_boss"),
    type_elite: t("monster.type_elite"),
    type_normal: t("monster.type_normal"),
  };
}

export function MonsterContent({ monsterId, ascension }: { monsterId: string; ascension?: number | null }) {
  const gameNames = gameNamesStore((s) => s.names);
  const powerNames = powerNamesStore((s) => s.names);
  return (
    <Monster
      monsterId={monsterId}
      ascension={ascension}
      gameNames={gameNames}
      powerNames={powerNames}
      labels={useMonsterLabels()}
    />
  );
}

export function MonsterTooltip({
  monsterId,
  ascension,
  children,
}: {
  monsterId: string;
  ascension?: number | null;
  children?: ReactNode;
}) {
  const cat = useEntityCatalogue();
  const monsters = cat.monstersForEncounter(monsterId);
  if (!monsters.length) return <>{children}</>;
  return (
    <HoverTooltip
      content={<MonsterContent monsterId={monsterId} ascension={ascension} />}
      onHoverStart={() => preloadImages(monsters.map((m) => cat.monsterImageUrl(m)))}
    >
      {children}
    </HoverTooltip>
  );
}
