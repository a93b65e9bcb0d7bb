// Text rules that need no catalogue: the fallback name of an id and event option labels.

const KIND_PREFIX = /^(?:CARD|RELIC|CHARACTER|ACT|ENCOUNTER|EVENT|POTION|MONSTER|Monster|ENCHANTMENT|MODIFIER)\./;

/** "CARD.SOME_NEW_CARD" gives "Some New Card"; every letter or digit starting a word is capitalised. */
export function prettifyId(id: string): string {
  return id
    .replace(KIND_PREFIX, "")
    .replaceAll("_", " ")
    .toLowerCase()
    .replace(/(^|[^\p{L}\p{N}_])([\p{L}\p{N}])/gu, (_, before: string, ch: string) => before + ch.toUpperCase());
}

/** "TAKE_ALL" gives "Take All". */
function formatOption(text: string): string {
  return text
    .replaceAll("_", " ")
    .toLowerCase()
    .split(" ")
    .map((word) => word.replace(/[\p{L}\p{N}]/u, (ch) => ch.toUpperCase()))
    .join(" ");
}

const OPTION_PATH = /^([^.]+)\.pages\.([^.]+)\.options\.([^.]+)\.title$/i;
const OPTION_TAIL = /\.options\.([^.]+)\.title$/i;
const RESERVED_SEGMENTS = new Set(["pages", "options", "title", "INITIAL"]);

/** "EVENT_OPTION.<EVENT>.<OPTION>" for a full option title path, else null. */
export function eventOptionId(path: string | null | undefined): string | null {
  if (!path) return null;
  const match = OPTION_PATH.exec(path);
  return match ? `EVENT_OPTION.${match[1]!.toUpperCase()}.${match[3]!.toUpperCase()}` : null;
}

/** A readable label for an event choice's title path. */
export function eventOptionLabel(path: string | null | undefined): string {
  if (!path) return "Unknown";
  const tail = OPTION_TAIL.exec(path);
  if (tail) return formatOption(tail[1]!);
  const segment = path.split(".").find((part) => !RESERVED_SEGMENTS.has(part) && part.length > 1);
  return segment ? formatOption(segment) : path;
}
