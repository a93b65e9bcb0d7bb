// Lookups over one catalogue: pure, synchronous, never throwing. The app binds them to the
// built-in catalogue (index.ts); tests bind them to the fixture.
import type { Catalogue } from "./catalogue";
import { prettifyId } from "./names";
import type { BuildWindow, CardCost, CardRecord, KeyedMonster } from "./types";
import { compareVersion, parseVersion } from "./versions";

/** Own entries only: an id like "constructor" must not find Object.prototype's. */
function get<T>(table: Record<string, T> | undefined, key: string | null | undefined): T | undefined {
  return table && key && Object.hasOwn(table, key) ? table[key] : undefined;
}

export interface CardInfo {
  name: string;
  type: string | null;
  color: string | null;
  originalId?: string;
}

export interface RelicInfo {
  name: string;
  rarity: string | null;
  pool: string | null;
  originalId?: string;
}

export interface CardTemplate {
  descriptionRaw: string | null;
  vars: Record<string, number> | null;
  upgrade: Record<string, string | number> | null;
  keywords: string[] | null;
}

export interface LookupOptions {
  /** Root of the outside image host; empty means no picture is ever requested. */
  imageSiteRoot?: string;
}

export function createLookups(cat: Catalogue, options: LookupOptions = {}) {
  const siteRoot = options.imageSiteRoot ?? "";
  const imageBase = `${siteRoot}/static/images`;

  function isInBuildRange(meta: BuildWindow | null | undefined, build?: string | null): boolean {
    if (!meta || (meta.since === undefined && meta.until === undefined)) return true;
    const version = parseVersion(build);
    if (!version) return true;
    const since = parseVersion(meta.since);
    if (since && compareVersion(version, since) < 0) return false;
    const until = parseVersion(meta.until);
    if (until && compareVersion(version, until) >= 0) return false;
    return true;
  }

  function resolveRenamedId(id: string, build?: string | null): string {
    const meta = get(cat.CARD_META, id) ?? get(cat.RELIC_META, id);
    if (!meta?.renamedTo || !meta.until) return id;
    const version = parseVersion(build);
    const until = parseVersion(meta.until);
    if (!version || !until) return id;
    return compareVersion(version, until) >= 0 ? meta.renamedTo : id;
  }

  function entityName(id: string | null | undefined, build?: string | null): string {
    if (!id) return "";
    const resolved = resolveRenamedId(id, build);
    const meta = get(cat.CARD_META, resolved) ?? get(cat.RELIC_META, resolved) ?? get(cat.EVENT_META, resolved);
    if (meta?.name) return meta.name;
    const override = get(cat.RELIC_NAME_OVERRIDES, resolved) || get(cat.RELIC_NAME_OVERRIDES, id);
    if (override) return override;
    return prettifyId(resolved);
  }

  const cardMeta = (id: string, build?: string | null) => {
    const meta = get(cat.CARD_META, resolveRenamedId(id, build));
    return meta && isInBuildRange(meta, build) ? meta : null;
  };
  const relicMeta = (id: string, build?: string | null) => {
    const meta = get(cat.RELIC_META, resolveRenamedId(id, build));
    return meta && isInBuildRange(meta, build) ? meta : null;
  };

  const cardType = (id: string, build?: string | null): string | null => cardMeta(id, build)?.type ?? null;
  const cardTypeVariants = (id: string, build?: string | null): string[] | null =>
    cardMeta(id, build)?.typeVariants ?? null;
  const cardColor = (id: string, build?: string | null): string | null => cardMeta(id, build)?.color ?? null;

  function cardInfo(id: string, build?: string | null): CardInfo {
    const info: CardInfo = { name: entityName(id, build), type: cardType(id, build), color: cardColor(id, build) };
    if (id && resolveRenamedId(id, build) !== id) info.originalId = id;
    return info;
  }

  const card = (id: string): CardRecord | undefined => get(cat.ALL_CARDS, id);
  const cardCost = (id: string): CardCost | null => card(id)?.cost ?? null;
  const cardRarity = (id: string): string | null => card(id)?.rarity ?? null;
  const isFullArtCard = (id: string): boolean => card(id)?.fullArt === true;

  function cardFallbackDescription(id: string): string | null {
    const record = card(id);
    if (!record) return null;
    if (record.description) return record.description;
    if (record.keywords?.length) return record.keywords.map((k) => `${k}.`).join("\n");
    return null;
  }

  function cardStarCost(id: string): number | null {
    const value = get(card(id)?.vars, "StarCost");
    return typeof value === "number" ? value : null;
  }

  function cardTemplate(id: string): CardTemplate | null {
    const record = card(id);
    if (!record) return null;
    return {
      descriptionRaw: record.description_raw || null,
      vars: record.vars ?? null,
      upgrade: record.upgrade ?? null,
      keywords: record.keywords ?? null,
    };
  }

  function cardOverride(id: string): Partial<CardRecord> | null {
    const entry = get(cat.cardOverrides, id);
    return entry && typeof entry === "object" ? entry : null;
  }

  const relicRarity = (id: string, build?: string | null): string | null => relicMeta(id, build)?.rarity ?? null;
  const relicPool = (id: string, build?: string | null): string | null => relicMeta(id, build)?.pool ?? null;

  function relicInfo(id: string, build?: string | null): RelicInfo {
    const info: RelicInfo = { name: entityName(id, build), rarity: relicRarity(id, build), pool: relicPool(id, build) };
    if (id && resolveRenamedId(id, build) !== id) info.originalId = id;
    return info;
  }

  const relicDescription = (id: string): string | null => get(cat.ALL_RELIC_DESCRIPTIONS, id)?.description ?? null;

  /** Potion ids are accepted in either letter case. */
  function potionEntry<T>(table: Record<string, T>, id: string): T | undefined {
    return get(table, id) ?? (id ? get(table, id.toUpperCase()) : undefined);
  }
  const potionRarity = (id: string): string | null => potionEntry(cat.ALL_POTION_RARITIES, id) ?? null;
  const potionDescription = (id: string): string | null => potionEntry(cat.ALL_POTIONS, id)?.description ?? null;
  const potionPool = (id: string): string | null => potionEntry(cat.ALL_POTIONS, id)?.pool ?? null;

  function eventName(id: string | null | undefined): string {
    if (!id) return "Unknown Event";
    return get(cat.EVENT_META, id)?.name || entityName(id);
  }

  function keyed(key: string): KeyedMonster | null {
    const record = get(cat.ALL_MONSTER_DATA.monsters, key);
    return record ? { key, ...record } : null;
  }

  function monsterById(id: string | null | undefined): KeyedMonster | null {
    if (!id) return null;
    return keyed(id.replace(/^monster\./i, ""));
  }

  function monsterImageUrl(record: { image_url?: string } | null | undefined): string | null {
    if (!siteRoot || !record?.image_url) return null;
    return siteRoot + record.image_url;
  }

  function monstersForEncounter(id: string | null | undefined): KeyedMonster[] {
    if (!id) return [];
    const key = id.replace(/^(?:encounter|monster)\./i, "");
    const monster = keyed(key);
    if (monster) return [monster];
    const ids = get(cat.ALL_MONSTER_DATA.encounters, key)?.monster_ids;
    if (!ids?.length) return [];
    return [...new Set(ids)].map(keyed).filter((m): m is KeyedMonster => m !== null);
  }

  const imageName = (id: string, prefix: string) => id.slice(prefix.length).toLowerCase();

  function cardImageUrl(id: string, variant?: string | null): string | null {
    if (!siteRoot || !id?.startsWith("CARD.")) return null;
    const name = imageName(id, "CARD.");
    return variant ? `${imageBase}/cards/${name}_${variant}.png` : `${imageBase}/cards/${name}.png`;
  }

  function relicImageUrl(id: string, character?: string | null): string | null {
    if (!siteRoot || !id?.startsWith("RELIC.")) return null;
    const name = imageName(id, "RELIC.");
    if (!character) return `${imageBase}/relics/${name}.png`;
    return `${imageBase}/relics/${name}_${character.replace(/^CHARACTER\./, "").toLowerCase()}.png`;
  }

  const potionImageUrl = (id: string): string | null =>
    siteRoot && id?.startsWith("POTION.") ? `${imageBase}/potions/${imageName(id, "POTION.")}.png` : null;
  const enchantmentImageUrl = (id: string): string | null =>
    siteRoot && id?.startsWith("ENCHANTMENT.")
      ? `${imageBase}/enchantments/${imageName(id, "ENCHANTMENT.")}.png`
      : null;

  return {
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
  };
}

export type Lookups = ReturnType<typeof createLookups>;
