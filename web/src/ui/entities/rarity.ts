// Fixed colour tables of game entities (never themes).

const GREY = "text-gray-400";

export const RARITY_TEXT_CLASSES: Readonly<Record<string, string>> = Object.freeze({
  basic: GREY,
  common: GREY,
  starter: GREY,
  none: GREY,
  normal: GREY,
  token: GREY,
  uncommon: "text-sky-300",
  rare: "text-amber-300",
  elite: "text-amber-300",
  special: "text-purple-300",
  event: "text-purple-300",
  ancient: "text-indigo-300",
  shop: "text-emerald-300",
  boss: "text-red-400",
});

export const RARITY_COLORS: Readonly<Record<string, string>> = Object.freeze({
  basic: "#9ca3af",
  common: "#9ca3af",
  starter: "#9ca3af",
  none: "#9ca3af",
  normal: "#9ca3af",
  token: "#9ca3af",
  uncommon: "#7dd3fc",
  rare: "#fcd34d",
  elite: "#fcd34d",
  special: "#c084fc",
  event: "#c084fc",
  ancient: "#a5b4fc",
  shop: "#6ee7b7",
  boss: "#f87171",
});

export const RELIC_RARITY_TEXT_CLASSES: Readonly<Record<string, string>> = Object.freeze({
  starter: GREY,
  common: GREY,
  uncommon: "text-sky-300",
  rare: "text-amber-300",
  ancient: "text-indigo-300",
  shop: "text-emerald-300",
  event: "text-purple-300",
});

export const POTION_RARITY_TEXT_CLASSES: Readonly<Record<string, string>> = Object.freeze({
  common: GREY,
  token: GREY,
  uncommon: "text-sky-300",
  rare: "text-amber-300",
  event: "text-purple-300",
});

export const POOL_TEXT_CLASSES: Readonly<Record<string, string>> = Object.freeze({
  ironclad: "text-red-400",
  silent: "text-green-400",
  defect: "text-blue-400",
  regent: "text-yellow-400",
  necrobinder: "text-purple-400",
});

export const POOL_COLORS: Readonly<Record<string, string>> = Object.freeze({
  ironclad: "#e53e3e",
  silent: "#38a169",
  defect: "#3182ce",
  regent: "#d69e2e",
  necrobinder: "#805ad5",
});

export const POOL_CHARACTER_NAMES: Readonly<Record<string, string>> = Object.freeze({
  ironclad: "Ironclad",
  silent: "Silent",
  defect: "Defect",
  regent: "Regent",
  necrobinder: "Necrobinder",
});

export const MONSTER_TYPE_BADGE_STYLES: Readonly<Record<string, string>> = Object.freeze({
  boss: "text-red-300 bg-red-500/15 border-red-500/30",
  elite: "text-amber-300 bg-amber-500/15 border-amber-500/30",
  normal: "text-gray-300 bg-gray-500/10 border-gray-500/30",
});

/** The entry of a table, or the default for an absent or unknown key. */
export function pick<T>(table: Readonly<Record<string, T>>, key: string | null | undefined, fallback: T): T {
  return key && Object.hasOwn(table, key) ? table[key]! : fallback;
}

export const rarityTextClass = (rarity: string | null | undefined) => pick(RARITY_TEXT_CLASSES, rarity, GREY);
export const rarityColor = (rarity: string | null | undefined) => pick(RARITY_COLORS, rarity, "#9ca3af");

export function capitalize(word: string): string {
  return word ? word[0]!.toUpperCase() + word.slice(1) : word;
}
