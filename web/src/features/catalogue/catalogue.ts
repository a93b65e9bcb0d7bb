// The catalogue as the lookups read it: the importer's tables plus the merged tables, built
// once. Nothing here changes after it is built.
import { applyCardOverrides, overlay } from "./merge";
import type {
  CardRecord,
  CatalogueTables,
  EncounterRecord,
  MonsterData,
  MonsterRecord,
  PotionRecord,
} from "./types";

export const CARD_TYPES = Object.freeze({
  ATTACK: "attack",
  SKILL: "skill",
  POWER: "power",
  STATUS: "status",
  CURSE: "curse",
  QUEST: "quest",
} as const);

export const RELIC_RARITIES = Object.freeze({
  STARTER: "starter",
  COMMON: "common",
  UNCOMMON: "uncommon",
  RARE: "rare",
  ANCIENT: "ancient",
  SHOP: "shop",
  EVENT: "event",
  NONE: "none",
} as const);

export const EMPTY_TABLES: CatalogueTables = {
  cardDetails: {},
  CARD_META: {},
  cardOverrides: {},
  RELIC_META: {},
  RELIC_NAME_OVERRIDES: {},
  RELIC_DESCRIPTIONS: {},
  POTION_RARITIES: {},
  POTION_DETAILS: {},
  EVENT_META: {},
  POWER_DATA: {},
  BETA_DATA: {},
  DESCRIPTION_KEYWORDS: [],
};

export interface Catalogue extends CatalogueTables {
  MONSTER_DATA: MonsterData;
  ALL_CARDS: Record<string, CardRecord>;
  ALL_POTIONS: Record<string, PotionRecord>;
  ALL_POTION_RARITIES: Record<string, string>;
  ALL_MONSTER_DATA: MonsterData;
  ALL_RELIC_DESCRIPTIONS: Record<string, { description?: string }>;
}

/** The monster table from its JSON text; a broken text gives an empty table and a console error. */
export function parseMonsterData(text: string | undefined): MonsterData {
  if (!text) return { monsters: {}, encounters: {} };
  try {
    const data = JSON.parse(text) as Partial<MonsterData> | null;
    return { monsters: data?.monsters ?? {}, encounters: data?.encounters ?? {} };
  } catch (error) {
    console.error("[varn] The monster table could not be read:", error);
    return { monsters: {}, encounters: {} };
  }
}

export function buildCatalogue(tables: Partial<CatalogueTables>, monsterDataText?: string): Catalogue {
  const t: CatalogueTables = { ...EMPTY_TABLES, ...tables };
  const beta = t.BETA_DATA ?? {};
  const monsterData = parseMonsterData(monsterDataText);
  const betaPotionRarities: Record<string, string> = {};
  for (const [id, potion] of Object.entries(beta.potions ?? {})) {
    if (potion.rarity) betaPotionRarities[id] = potion.rarity;
  }
  return {
    ...t,
    MONSTER_DATA: monsterData,
    ALL_POTION_RARITIES: overlay(betaPotionRarities, t.POTION_RARITIES),
    ALL_POTIONS: overlay(beta.potions, t.POTION_DETAILS),
    ALL_CARDS: applyCardOverrides(overlay(beta.cards, t.cardDetails), t.cardOverrides),
    ALL_MONSTER_DATA: {
      monsters: overlay<MonsterRecord>(beta.monsters, monsterData.monsters),
      encounters: overlay<EncounterRecord>(beta.encounters, monsterData.encounters),
    },
    ALL_RELIC_DESCRIPTIONS: overlay(beta.relics, t.RELIC_DESCRIPTIONS),
  };
}
