import type { LocaleTables } from "./types";
import * as de from "./locales/de";
import * as en from "./locales/en";
import * as es from "./locales/es";
import * as fr from "./locales/fr";
import * as it from "./locales/it";
import * as ja from "./locales/ja";
import * as ko from "./locales/ko";
import * as pl from "./locales/pl";
import * as pt from "./locales/pt";
import * as ru from "./locales/ru";
import * as th from "./locales/th";
import * as tr from "./locales/tr";
import * as zh from "./locales/zh";

export const SUPPORTED_LANGUAGES = [
  "en", "fr", "de", "es", "it", "ja", "ko", "pl", "pt", "ru", "th", "tr", "zh",
] as const;

export type SupportedLanguage = (typeof SUPPORTED_LANGUAGES)[number];

export const DEFAULT_LANGUAGE: SupportedLanguage = "en";

// All tables are compiled in, so the first render and every language change need no loading.
export const LOCALE_TABLES: Record<SupportedLanguage, LocaleTables> = {
  en, fr, de, es, it, ja, ko, pl, pt, ru, th, tr, zh,
};

export function isSupportedLanguage(code: unknown): code is SupportedLanguage {
  return typeof code === "string" && (SUPPORTED_LANGUAGES as readonly string[]).includes(code);
}
