// The game catalogue: built-in English tables (from the build's game data, empty without it),
// the lookups bound to them, and the localized game-text stores.
import { buildCatalogue } from "./catalogue";
import { CATALOGUE_TABLES, MONSTER_DATA_TEXT } from "./catalogueSource";
import { createLookups } from "./lookups";

const env = import.meta.env as Record<string, string | undefined>;

/** Site root of the outside image host; empty (the default) means no entity picture is requested. */
export const IMAGE_SITE_ROOT = (env.VITE_VARN_IMAGE_SITE_ROOT ?? "").trim().replace(/\/+$/, "");
export const IMAGE_BASE_URL = `${IMAGE_SITE_ROOT}/static/images`;

export const CATALOGUE = buildCatalogue(CATALOGUE_TABLES, MONSTER_DATA_TEXT);

// Unmerged tables for the mention picker and the monster view; everything else goes through
// the lookups.
export const {
  cardDetails,
  POTION_DETAILS,
  BETA_DATA,
  MONSTER_DATA,
  RELIC_DESCRIPTIONS,
  POWER_DATA,
  DESCRIPTION_KEYWORDS,
} = CATALOGUE;

export const {
  isInBuildRange,
  resolveRenamedId,
  entityName,
  cardType,
  cardTypeVariants,
  cardColor,
  cardInfo,
  cardCost,
  cardRarity,
  isFullArtCard,
  cardFallbackDescription,
  cardStarCost,
  cardTemplate,
  cardOverride,
  relicRarity,
  relicPool,
  relicInfo,
  relicDescription,
  potionRarity,
  potionDescription,
  potionPool,
  eventName,
  monsterById,
  monsterImageUrl,
  monstersForEncounter,
  cardImageUrl,
  relicImageUrl,
  potionImageUrl,
  enchantmentImageUrl,
} = createLookups(CATALOGUE, { imageSiteRoot: IMAGE_SITE_ROOT });

export { CARD_TYPES, RELIC_RARITIES, buildCatalogue, type Catalogue } from "./catalogue";
export { createLookups, type CardInfo, type RelicInfo, type CardTemplate, type Lookups } from "./lookups";
export { deepMerge, applyCardOverrides } from "./merge";
export { prettifyId, eventOptionId, eventOptionLabel } from "./names";
export { GAME_VERSIONS, parseVersion, compareVersion, type Version } from "./versions";
export * from "./gameTexts";
export type * from "./types";
// The hand-made catalogue of the tests, also shown beside the built-in one in test builds.
export { FIXTURE_TABLES, FIXTURE_MONSTER_DATA } from "./fixture";
