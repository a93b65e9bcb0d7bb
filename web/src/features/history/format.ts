// Texts of the history views: run ages, run dates and act labels.

export type Translate = (key: string, options?: Record<string, unknown>) => string;

const MINUTE = 60_000;
const HOUR = 3_600_000;
const DAY = 86_400_000;

/** The text key and number of a run's age; a run dated in the future is "just now". */
export function relativeAge(timestamp: number, now: number = Date.now()): [key: string, n: number] {
  const elapsed = now - timestamp * 1000;
  const minutes = Math.floor(elapsed / MINUTE);
  const hours = Math.floor(elapsed / HOUR);
  const days = Math.floor(elapsed / DAY);
  const weeks = Math.floor(days / 7);
  const months = Math.floor(days / 30);
  if (minutes < 1) return ["relative_time.just_now", 0];
  if (minutes < 60) return ["relative_time.minutes", minutes];
  if (hours < 24) return ["relative_time.hours", hours];
  if (days < 7) return ["relative_time.days", days];
  if (weeks < 5) return ["relative_time.weeks", weeks];
  return ["relative_time.months", months];
}

/** The age of a run ("3h", "2w"). */
export function formatRelativeTime(timestamp: number, t: Translate, now: number = Date.now()): string {
  const [key, n] = relativeAge(timestamp, now);
  return t(key, { n });
}

// Building a formatter is far dearer than using one; a table formats thousands of dates.
const formatters = new Map<string, Intl.DateTimeFormat>();

function cachedFormatter(kind: string, language: string, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  const key = `${kind}|${language}`;
  let formatter = formatters.get(key);
  if (!formatter) {
    try {
      formatter = new Intl.DateTimeFormat(language || undefined, options);
    } catch {
      formatter = new Intl.DateTimeFormat(undefined, options);
    }
    formatters.set(key, formatter);
  }
  return formatter;
}

/** Two-digit day and month, numeric year, two-digit hour and minute, in the language's order. */
export function formatHistoryDate(timestamp: number, language: string): string {
  return cachedFormatter("history", language, {
    day: "2-digit",
    month: "2-digit",
    year: "numeric",
    hour: "2-digit",
    minute: "2-digit",
  }).format(new Date(timestamp * 1000));
}

/** Like the history date, with the short month name. */
export function formatDrillDownDate(timestamp: number, language: string): string {
  return cachedFormatter("drilldown", language, {
    day: "2-digit",
    month: "short",
    year: "numeric",
    hour: "2-digit",
    minute: "2-digit",
  }).format(new Date(timestamp * 1000));
}

const NUMBERED_ACTS: Readonly<Record<string, string>> = Object.freeze({
  "ACT.ACT_I": "common.act_1",
  "ACT.ACT_II": "common.act_2",
  "ACT.ACT_III": "common.act_3",
  "ACT.ACT_IV": "common.act_4",
});

/** "ACT.ACT_II" gives "Act II"; other acts their game name, else "Overgrowth" from "ACT.OVERGROWTH". */
export function historyActLabel(act: string, t: Translate, gameNames: Readonly<Record<string, string>>): string {
  if (!act) return "—";
  if (Object.hasOwn(NUMBERED_ACTS, act)) return t(NUMBERED_ACTS[act]!);
  if (Object.hasOwn(gameNames, act)) return gameNames[act]!;
  return act
    .replace("ACT.", "")
    .replaceAll("_", " ")
    .toLowerCase()
    .replace(/(^|\s)(\S)/g, (_, space: string, letter: string) => space + letter.toUpperCase());
}
