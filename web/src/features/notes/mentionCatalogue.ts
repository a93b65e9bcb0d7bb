// Everything a note can mention, in picker order, and the fuzzy search over its names.
import Fuse from "fuse.js";
import {
  BETA_DATA,
  cardDetails,
  cardRarity,
  entityName,
  MONSTER_DATA,
  monsterById,
  POTION_DETAILS,
  potionRarity,
  RELIC_DESCRIPTIONS,
  relicRarity,
} from "../catalogue";
import type { MentionType } from "../../ui";

export interface MentionEntry {
  id: string;
  entityType: MentionType;
  name: string;
  rarity: string;
}

export const MENTION_LIMIT = 15;
const FUSE_OPTIONS = { keys: ["name"], threshold: 0.35, distance: 100 };

/** The rarity word that colours a mention (a monster's is its type). */
export function mentionRarity(entityType: string, entityId: string): string {
  switch (entityType) {
    case "card":
      return cardRarity(entityId) ?? "common";
    case "relic":
      return relicRarity(entityId) ?? "common";
    case "potion":
      return potionRarity(entityId) ?? "common";
    case "monster":
      return monsterById(entityId)?.type ?? "normal";
    default:
      return "common";
  }
}

function idsOf(beta: Record<string, unknown> | undefined, table: Record<string, unknown>): string[] {
  return [...new Set([...Object.keys(beta ?? {}), ...Object.keys(table)])];
}

export function buildMentionCatalogue(): MentionEntry[] {
  const entries: MentionEntry[] = [];
  const add = (entityType: MentionType, ids: string[]) => {
    for (const id of ids) entries.push({ id, entityType, name: entityName(id), rarity: mentionRarity(entityType, id) });
  };
  add("card", idsOf(BETA_DATA.cards, cardDetails));
  add("relic", idsOf(BETA_DATA.relics, RELIC_DESCRIPTIONS));
  for (const [key, monster] of Object.entries(MONSTER_DATA)) {
    entries.push({ id: `MONSTER.${key}`, entityType: "monster", name: monster.name, rarity: monster.type ?? "normal" });
  }
  add("potion", idsOf(BETA_DATA.potions, POTION_DETAILS));
  return entries;
}

let cached: { entries: MentionEntry[]; fuse: Fuse<MentionEntry> } | null = null;

function index() {
  if (cached === null) {
    const entries = buildMentionCatalogue();
    cached = { entries, fuse: new Fuse(entries, FUSE_OPTIONS) };
  }
  return cached;
}

export function searchMentions(query: string, limit = MENTION_LIMIT): MentionEntry[] {
  const { entries, fuse } = index();
  if (query === "") return entries.slice(0, limit);
  return fuse.search(query, { limit }).map((result) => result.item);
}
