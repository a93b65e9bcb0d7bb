// The game catalogue as the entity components read it. The components stay free of any
// particular catalogue: the application provides the built-in one, tests and the gallery
// may provide another (the hand-made fixture).
import { createContext, useContext, type ReactNode } from "react";

export type CardCostValue = number | "X" | "*";

export interface EntityMonsterMove {
  id: string;
  name: string;
  intent?: string | null;
  damage: { normal: number | null; ascension: number | null; hit_count: number | null } | null;
  block: number | null;
  heal: number | null;
  powers: { power_id: string; amount: number | null; target: string }[] | null;
}

export interface EntityMonster {
  key: string;
  name: string;
  type?: string;
  min_hp: number | null;
  max_hp: number | null;
  min_hp_ascension: number | null;
  max_hp_ascension: number | null;
  moves: EntityMonsterMove[];
  image_url?: string;
}

export interface EntityCardTemplate {
  descriptionRaw: string | null;
  vars: Record<string, number> | null;
  upgrade: Record<string, string | number | boolean | null> | null;
  keywords: string[] | null;
}

export interface EntityCatalogue {
  entityName(id: string | null | undefined, build?: string | null): string;
  cardType(id: string, build?: string | null): string | null;
  cardTypeVariants(id: string, build?: string | null): string[] | null;
  cardColor(id: string, build?: string | null): string | null;
  cardCost(id: string): CardCostValue | null;
  cardRarity(id: string): string | null;
  isFullArtCard(id: string): boolean;
  cardFallbackDescription(id: string): string | null;
  cardStarCost(id: string): number | null;
  cardTemplate(id: string): EntityCardTemplate | null;
  cardOverride(id: string): { description?: string; description_raw?: string } | null;
  relicRarity(id: string, build?: string | null): string | null;
  relicPool(id: string, build?: string | null): string | null;
  relicDescription(id: string): string | null;
  potionRarity(id: string): string | null;
  potionDescription(id: string): string | null;
  potionPool(id: string): string | null;
  monsterById(id: string | null | undefined): EntityMonster | null;
  monstersForEncounter(id: string | null | undefined): EntityMonster[];
  monsterImageUrl(record: { image_url?: string } | null | undefined): string | null;
  cardImageUrl(id: string, variant?: string | null): string | null;
  relicImageUrl(id: string, character?: string | null): string | null;
  potionImageUrl(id: string): string | null;
  enchantmentImageUrl(id: string): string | null;
  /** Address of a power's picture, or null (no site root or no picture). */
  powerImageUrl(key: string): string | null;
  powerType(key: string): string | null;
  isBetaEntity(section: string, id: string): boolean;
  DESCRIPTION_KEYWORDS: readonly string[];
}

const CatalogueContext = createContext<EntityCatalogue | null>(null);

export function EntityCatalogueProvider({ catalogue, children }: { catalogue: EntityCatalogue; children: ReactNode }) {
  return <CatalogueContext.Provider value={catalogue}>{children}</CatalogueContext.Provider>;
}

export function useEntityCatalogue(): EntityCatalogue {
  const catalogue = useContext(CatalogueContext);
  if (!catalogue) throw new Error("Entity components need an EntityCatalogueProvider above them");
  return catalogue;
}
