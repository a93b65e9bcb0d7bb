// What a card drawing shows, assembled from the catalogue, the localized texts and the upgrade.
import type { EntityCatalogue } from "./catalogueContext";
import { CHARACTER_COLORS, DEFAULT_CHARACTER_COLOR } from "./display";
import { applyUpgradeValue, extractGoldKeywords, resolveDescription, type ChangedRange } from "./templates";

export interface CardDescriptionEntry {
  description?: string;
  description_raw?: string;
}

export interface CardDataInput {
  cardId: string;
  buildId?: string | null;
  currentUpgradeLevel?: number;
  enchantment?: { id: string } | null;
  gameNames?: Record<string, string>;
  cardDescriptions?: Record<string, CardDescriptionEntry>;
}

export interface DescriptionPart {
  text: string;
  changedRanges: ChangedRange[];
  goldKeywords: Set<string>;
  order: number;
}

export interface CardData {
  name: string;
  type: string | null;
  heroColor: string;
  upgradeLevel: number;
  enchantmentName: string | null;
  cost: number | "X" | null;
  starCost: number | null;
  rarity: string | null;
  fullArt: boolean;
  description: string;
  changedRanges: ChangedRange[];
  goldKeywords: string[];
  typeVariant: string | null;
}

export const UPGRADE_KEYWORD_FLAGS: readonly { flag: string; keyword: string; order: number }[] = [
  { flag: "add_innate", keyword: "Innate", order: 0 },
  { flag: "add_retain", keyword: "Retain", order: 1 },
];

/** Keyword lines an upgrade takes away. */
const UPGRADE_REMOVALS: Readonly<Record<string, string>> = { Exhaust: "remove_exhaust", Ethereal: "remove_ethereal" };

export function cardHeroColor(color: string | null | undefined): string {
  const id = color ? `CHARACTER.${color.toUpperCase()}` : "";
  return Object.hasOwn(CHARACTER_COLORS, id) ? CHARACTER_COLORS[id]! : DEFAULT_CHARACTER_COLOR;
}

const own = <T>(map: Record<string, T> | undefined, key: string): T | undefined =>
  map && Object.hasOwn(map, key) ? map[key] : undefined;

export function cardDescriptionParts(
  cat: EntityCatalogue,
  input: CardDataInput,
  typeVariant: string | null,
): DescriptionPart[] {
  const { cardId } = input;
  const isUpgraded = (input.currentUpgradeLevel ?? 0) > 0;
  const template = cat.cardTemplate(cardId);
  const upgrade = template?.upgrade ?? null;
  const parts: DescriptionPart[] = [];
  const added = new Set<string>();
  if (isUpgraded && upgrade) {
    for (const { flag, keyword, order } of UPGRADE_KEYWORD_FLAGS) {
      if (!upgrade[flag]) continue;
      const text = `${keyword}.`;
      parts.push({ text, changedRanges: [{ start: 0, end: text.length }], goldKeywords: new Set([keyword]), order });
      added.add(keyword);
    }
  }
  for (const keyword of template?.keywords ?? []) {
    if (added.has(keyword)) continue;
    const removal = UPGRADE_REMOVALS[keyword];
    if (isUpgraded && removal && upgrade?.[removal]) continue;
    parts.push({
      text: `${keyword}.`,
      changedRanges: [],
      goldKeywords: new Set([keyword]),
      order: keyword === "Exhaust" ? 15 : 1,
    });
  }

  const override = cat.cardOverride(cardId);
  const translated = own(input.cardDescriptions, cardId);
  // Without a text of its own the catalogue's fallback is the keyword lines, which are parts already.
  const fallback = cat.cardFallbackDescription(cardId);
  const keywordLines = (template?.keywords ?? []).map((k) => `${k}.`).join("\n");
  const plain = override?.description || translated?.description || (fallback !== keywordLines ? fallback : null);
  const templateText = override?.description_raw || translated?.description_raw || template?.descriptionRaw || null;
  const goldKeywords = extractGoldKeywords(templateText);
  const options = { cardType: typeVariant };
  let text: string | null = null;
  let changedRanges: ChangedRange[] = [];
  if (isUpgraded && template && templateText) {
    const resolved = resolveDescription(templateText, template.vars, upgrade, true, options);
    if (resolved.text) {
      text = resolved.text;
      changedRanges = resolved.changedRanges;
    }
  } else if (typeVariant && template && templateText) {
    text = resolveDescription(templateText, template.vars, upgrade, false, options).text;
  } else {
    text = plain;
  }
  if (text) parts.push({ text, changedRanges, goldKeywords, order: 10 });
  return parts;
}

export function joinDescriptionParts(
  parts: DescriptionPart[],
): Pick<CardData, "description" | "changedRanges" | "goldKeywords"> {
  const sorted = parts
    .map((p, i) => ({ p, i }))
    .sort((a, b) => a.p.order - b.p.order || a.i - b.i)
    .map((x) => x.p);
  const changedRanges: ChangedRange[] = [];
  const gold = new Set<string>();
  let offset = 0;
  for (const part of sorted) {
    for (const r of part.changedRanges) changedRanges.push({ start: r.start + offset, end: r.end + offset });
    part.goldKeywords.forEach((k) => gold.add(k));
    offset += part.text.length + 1;
  }
  return { description: sorted.map((p) => p.text).join("\n"), changedRanges, goldKeywords: [...gold] };
}

export function buildCardData(cat: EntityCatalogue, input: CardDataInput): CardData {
  const { cardId, buildId } = input;
  const upgradeLevel = input.currentUpgradeLevel ?? 0;
  const isUpgraded = upgradeLevel > 0;
  const typeVariant = cat.cardTypeVariants(cardId, buildId)?.[0] ?? null;
  const upgrade = cat.cardTemplate(cardId)?.upgrade ?? null;
  let cost: number | "X" | "*" | null = cat.cardCost(cardId);
  let starCost = cat.cardStarCost(cardId);
  if (isUpgraded && upgrade) {
    if (upgrade.cost !== undefined && upgrade.cost !== null) cost = applyUpgradeValue(cost, upgrade.cost);
    if (upgrade.starcost !== undefined && upgrade.starcost !== null && starCost !== null) {
      starCost = applyUpgradeValue(starCost, upgrade.starcost);
    }
  }
  const enchantmentId = input.enchantment?.id;
  return {
    name: own(input.gameNames, cardId) || cat.entityName(cardId, buildId),
    type: typeVariant ?? cat.cardType(cardId, buildId),
    heroColor: cardHeroColor(cat.cardColor(cardId, buildId)),
    upgradeLevel,
    enchantmentName: enchantmentId
      ? own(input.gameNames, enchantmentId) || cat.entityName(enchantmentId, buildId)
      : null,
    cost: cost === "*" ? 0 : cost,
    starCost,
    rarity: cat.cardRarity(cardId),
    fullArt: cat.isFullArtCard(cardId),
    ...joinDescriptionParts(cardDescriptionParts(cat, input, typeVariant)),
    typeVariant,
  };
}
