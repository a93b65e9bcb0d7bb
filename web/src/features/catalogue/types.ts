// Shapes of the game catalogue's tables. The values come from the game data at build time;
// every field that some reader may miss is optional.

export type CardCost = number | "X" | "*";

export interface CardRecord {
  cost?: CardCost;
  rarity?: string;
  description?: string;
  description_raw?: string;
  vars?: Record<string, number>;
  upgrade?: Record<string, string | number>;
  keywords?: string[];
  fullArt?: boolean;
}

/** Validity window shared by card and relic meta records. */
export interface BuildWindow {
  since?: string;
  until?: string;
  renamedTo?: string;
}

export interface CardMeta extends BuildWindow {
  type?: string;
  color?: string;
  name?: string;
  typeVariants?: string[];
}

export interface RelicMeta extends BuildWindow {
  rarity?: string;
  pool?: string;
  name?: string;
}

export interface PotionRecord {
  description?: string;
  pool?: string;
  rarity?: string;
}

export interface MonsterMove {
  id: string;
  name: string;
  intent: string;
  damage: { normal: number; ascension: number | null; hit_count: number | null } | null;
  block: number | null;
  heal: number | null;
  powers: { power_id: string; amount: number; target: "self" | "player" }[] | null;
}

export interface MonsterRecord {
  name: string;
  type?: "normal" | "elite" | "boss";
  min_hp: number | null;
  max_hp: number | null;
  min_hp_ascension: number | null;
  max_hp_ascension: number | null;
  moves: MonsterMove[];
  image_url?: string;
}

export interface EncounterRecord {
  monster_ids: string[];
}

export interface MonsterData {
  monsters: Record<string, MonsterRecord>;
  encounters: Record<string, EncounterRecord>;
}

export interface PowerRecord {
  type: "buff" | "debuff";
  image_url: string | null;
}

export interface BetaData {
  cards?: Record<string, CardRecord>;
  relics?: Record<string, { description?: string }>;
  encounters?: Record<string, EncounterRecord>;
  potions?: Record<string, PotionRecord>;
  monsters?: Record<string, MonsterRecord>;
}

/** Everything the importer writes, except the monster data (a JSON text of its own). */
export interface CatalogueTables {
  cardDetails: Record<string, CardRecord>;
  CARD_META: Record<string, CardMeta>;
  cardOverrides: Record<string, Partial<CardRecord> | string>;
  RELIC_META: Record<string, RelicMeta>;
  RELIC_NAME_OVERRIDES: Record<string, string>;
  RELIC_DESCRIPTIONS: Record<string, { description?: string }>;
  POTION_RARITIES: Record<string, string>;
  POTION_DETAILS: Record<string, PotionRecord>;
  EVENT_META: Record<string, { name?: string }>;
  POWER_DATA: Record<string, PowerRecord>;
  BETA_DATA: BetaData;
  DESCRIPTION_KEYWORDS: string[];
}

/** A monster record with the key it is filed under. */
export type KeyedMonster = MonsterRecord & { key: string };
