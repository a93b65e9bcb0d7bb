// Display rules shared by the history, run detail and statistics views: character colours,
// fallback names for ids and run durations.

export const CHARACTER_COLORS: Readonly<Record<string, string>> = Object.freeze({
  "CHARACTER.IRONCLAD": "#e53e3e",
  "CHARACTER.SILENT": "#38a169",
  "CHARACTER.DEFECT": "#3182ce",
  "CHARACTER.REGENT": "#d69e2e",
  "CHARACTER.NECROBINDER": "#805ad5",
});

export const DEFAULT_CHARACTER_COLOR = "#a0aec0";

export function characterColor(id: string | null | undefined): string {
  return id && Object.hasOwn(CHARACTER_COLORS, id) ? CHARACTER_COLORS[id]! : DEFAULT_CHARACTER_COLOR;
}

/** Upper-cases the first letter of every word; a word starts after anything but [A-Za-z0-9_]. */
function titleCase(text: string): string {
  return text
    .toLowerCase()
    .replace(/(^|[^A-Za-z0-9_])([a-z])/g, (_, before: string, ch: string) => before + ch.toUpperCase());
}

/** "CHARACTER.IRONCLAD" gives "Ironclad". */
export function characterDisplayName(id: string | null | undefined): string {
  return titleCase((id ?? "").replace("CHARACTER.", "").replaceAll("_", " "));
}

/** "ACT.OVERGROWTH" gives "Overgrowth"; no id gives an em dash. */
export function actDisplayName(id: string | null | undefined): string {
  if (!id) return "—";
  return titleCase(id.replace("ACT.", "").replaceAll("_", " "));
}

/** The readable cause of a run's end, without the encounter's kind words; null for none. */
export function killedByDisplayName(id: string | null | undefined): string | null {
  if (!id || id === "NONE.NONE") return null;
  const words = id
    .replace(/^(?:ENCOUNTER|EVENT)\./, "")
    .replaceAll("_", " ")
    .replace(/\b(?:boss|elite|normal)\b/gi, "")
    .replace(/ {2,}/g, " ")
    .trim();
  return titleCase(words);
}

/** Seconds as "1h 05m" from an hour on, else "4m 07s". */
export function formatDuration(seconds: number): string {
  const total = Math.max(0, Math.floor(seconds));
  const h = Math.floor(total / 3600);
  const m = Math.floor((total % 3600) / 60);
  const s = total % 60;
  const two = (n: number) => String(n).padStart(2, "0");
  return h > 0 ? `${h}h ${two(m)}m` : `${m}m ${two(s)}s`;
}
