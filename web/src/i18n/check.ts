// Consistency rules for the interface tables of all languages, shared by
// `npm run check:i18n` and the test run.
import type { FlatTable, LocaleTables } from "./types";

/** Keys that live only as English defaults in code; a table entry would hide the default. */
export const CODE_DEFAULT_KEYS = [
  "navigation.back",
  "navigation.forward",
  "navigation.prev_run",
  "navigation.next_run",
  "sidebar.nav_privacy",
  "run_detail.notes_disclaimer",
  "run_detail.notes_save",
  "run_detail.notes_saving",
  "run_detail.notes_cancel",
  "run_detail.notes_edit",
  "run_detail.notes_add",
] as const;

/**
 * Expected sizes of the English tables. The ui table holds the 572 keys of its
 * 35 sections plus two settings keys the pages never show (`links_game`,
 * `links_developer`) and the two endings of a browser sign-in (`auth.oauth_cancelled`,
 * `auth.oauth_timeout`), so 576 leaves, 65 of them in `settings`.
 */
export const EXPECTED_COUNTS = {
  uiSections: 35,
  uiKeys: 576,
  settingsKeys: 65,
  achievementKeys: 57,
  gameKeys: 6,
} as const;

const PLURAL_SUFFIXES = ["_one", "_other"] as const;

/**
 * Base keys of the plural pairs: those with both forms in the reference. A lone
 * "_one" or "_other" ending ("auth.create_one", "bug_report.type_other") is an
 * ordinary key.
 */
export function pluralBases(entries: Iterable<string>): string[] {
  const paths = new Set(entries);
  return [...paths]
    .filter((p) => p.endsWith("_one") && paths.has(p.slice(0, -4) + "_other"))
    .map((p) => p.slice(0, -4));
}
const FOREIGN_PLURAL = /_(zero|two|few|many)$/;
const DOUBLE_PLACEHOLDER = /\{\{(\w+)\}\}/g;
const SINGLE_PLACEHOLDER = /(?<!\{)\{(\w+)\}(?!\})/g;
const NUMBERED_TAG = /<\/?(\d+)>/g;

function sortedMatches(text: string, pattern: RegExp): string[] {
  return [...text.matchAll(pattern)].map((m) => m[0]).sort();
}

function placeholderSet(text: string, pattern: RegExp): string[] {
  return [...new Set(sortedMatches(text, pattern))];
}

function sameList(a: string[], b: string[]): boolean {
  return a.length === b.length && a.every((v, i) => v === b[i]);
}

/** Flattens a language's tables to "ui:section.key", "achievements:key" and "game:section.key". */
function flatten(tables: LocaleTables): Map<string, string> {
  const out = new Map<string, string>();
  for (const [section, keys] of Object.entries(tables.uiStrings)) {
    for (const [key, text] of Object.entries(keys)) out.set(`ui:${section}.${key}`, text);
  }
  for (const [key, text] of Object.entries(tables.achievementStrings)) out.set(`achievements:${key}`, text);
  for (const [section, keys] of Object.entries(tables.gameStrings)) {
    for (const [key, text] of Object.entries(keys as FlatTable)) out.set(`game:${section}.${key}`, text);
  }
  return out;
}

function placeholderPattern(path: string): RegExp {
  return path.startsWith("achievements:") ? SINGLE_PLACEHOLDER : DOUBLE_PLACEHOLDER;
}

function tagsBalanced(text: string): boolean {
  const open: string[] = [];
  for (const m of text.matchAll(NUMBERED_TAG)) {
    const closing = m[0].startsWith("</");
    if (!closing) open.push(m[1]!);
    else if (open.pop() !== m[1]) return false;
  }
  return open.length === 0;
}

/** Rules every table must satisfy on its own, English included. */
function checkOwnRules(lang: string, entries: Map<string, string>, problems: string[]): void {
  for (const [path, text] of entries) {
    const where = `${lang} ${path}`;
    if (typeof text !== "string" || text.trim() === "") problems.push(`${where}: empty text`);
    if (typeof text !== "string") continue;
    if (text.includes("…")) problems.push(`${where}: ellipsis must be written as three full stops`);
    if (!tagsBalanced(text)) problems.push(`${where}: numbered tags are not balanced`);
    if (path.startsWith("achievements:") && text.includes("{{")) {
      problems.push(`${where}: achievement texts use single-brace placeholders`);
    }
    if (FOREIGN_PLURAL.test(path)) problems.push(`${where}: only _one and _other plural forms are allowed`);
  }
  for (const key of CODE_DEFAULT_KEYS) {
    if (entries.has(`ui:${key}`)) problems.push(`${lang} ui:${key}: lives only as a default in code`);
  }
}

function checkCounts(tables: LocaleTables, problems: string[]): void {
  const ui = tables.uiStrings;
  const found = {
    uiSections: Object.keys(ui).length,
    uiKeys: Object.values(ui).reduce((n, section) => n + Object.keys(section).length, 0),
    settingsKeys: Object.keys(ui.settings ?? {}).length,
    achievementKeys: Object.keys(tables.achievementStrings).length,
    gameKeys: Object.values(tables.gameStrings).reduce((n, s) => n + Object.keys(s).length, 0),
  };
  for (const [name, expected] of Object.entries(EXPECTED_COUNTS)) {
    const actual = found[name as keyof typeof found];
    if (actual !== expected) problems.push(`en: ${name} is ${actual}, expected ${expected}`);
  }
}

/**
 * Compares every language with the reference (English) and answers the list of
 * problems found, empty when all tables agree.
 */
export function checkLocaleTables(
  tablesByLanguage: Record<string, LocaleTables>,
  reference = "en",
  options: { counts?: boolean } = {},
): string[] {
  const problems: string[] = [];
  const refTables = tablesByLanguage[reference];
  if (!refTables) return [`missing reference language ${reference}`];
  const ref = flatten(refTables);
  if (options.counts ?? true) checkCounts(refTables, problems);
  checkOwnRules(reference, ref, problems);

  const refSections = Object.keys(refTables.uiStrings).sort();
  const bases = pluralBases(ref.keys());
  for (const [lang, tables] of Object.entries(tablesByLanguage)) {
    if (lang === reference) continue;
    const entries = flatten(tables);
    const sections = Object.keys(tables.uiStrings).sort();
    for (const s of refSections) if (!sections.includes(s)) problems.push(`${lang}: section ${s} is missing`);
    for (const s of sections) if (!refSections.includes(s)) problems.push(`${lang}: section ${s} is not in English`);
    for (const path of ref.keys()) if (!entries.has(path)) problems.push(`${lang} ${path}: missing`);
    for (const [path, text] of entries) {
      const refText = ref.get(path);
      if (refText === undefined) {
        problems.push(`${lang} ${path}: not in English`);
        continue;
      }
      if (typeof text !== "string") continue;
      const pattern = placeholderPattern(path);
      if (!sameList(placeholderSet(text, pattern), placeholderSet(refText, pattern))) {
        problems.push(`${lang} ${path}: placeholders differ from English`);
      }
      if (!sameList(sortedMatches(text, NUMBERED_TAG), sortedMatches(refText, NUMBERED_TAG))) {
        problems.push(`${lang} ${path}: numbered tags differ from English`);
      }
    }
    for (const base of bases) {
      for (const suffix of PLURAL_SUFFIXES) {
        if (!entries.has(base + suffix)) problems.push(`${lang} ${base}: plural form ${suffix} is missing`);
      }
    }
    checkOwnRules(lang, entries, problems);
  }
  return problems;
}
