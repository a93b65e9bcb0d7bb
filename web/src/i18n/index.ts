import i18next, { type InitOptions, type Resource } from "i18next";
import { initReactI18next } from "react-i18next";
import {
  DEFAULT_LANGUAGE,
  LOCALE_TABLES,
  SUPPORTED_LANGUAGES,
  isSupportedLanguage,
  type SupportedLanguage,
} from "./resources";
import type { FlatTable, UiTable } from "./types";
import { LANGUAGE_STORAGE_KEY } from "../common/storageKeys";

export { DEFAULT_LANGUAGE, SUPPORTED_LANGUAGES, isSupportedLanguage, type SupportedLanguage };

/** Local storage key of the chosen language: the bare code as plain text, written by the language menu. */
export { LANGUAGE_STORAGE_KEY };

/** Rewrites "{word}" placeholders to "{{word}}"; texts already in double braces stay as they are. */
export function convertPlaceholders(table: FlatTable): FlatTable {
  const out: FlatTable = {};
  for (const [key, text] of Object.entries(table)) {
    out[key] = text.replace(/(?<!\{)\{(\w+)\}(?!\})/g, "{{$1}}");
  }
  return out;
}

/** The `ui` namespace: every section of the ui table plus `achievements` with double-brace placeholders. */
export function buildUiNamespace(ui: UiTable, achievements: FlatTable): UiTable {
  return { ...ui, achievements: convertPlaceholders(achievements) };
}

function readStoredLanguage(): string | null {
  try {
    return globalThis.localStorage?.getItem(LANGUAGE_STORAGE_KEY) ?? null;
  } catch {
    // Storage can be unavailable (privacy settings); that is the same as nothing stored.
    return null;
  }
}

/** Stored choice when supported, else the web view's language by its first two letters, else English. */
export function detectInitialLanguage(): SupportedLanguage {
  const stored = readStoredLanguage();
  if (isSupportedLanguage(stored)) return stored;
  const preferred = globalThis.navigator?.language;
  const prefix = typeof preferred === "string" ? preferred.slice(0, 2).toLowerCase() : "";
  if (isSupportedLanguage(prefix)) return prefix;
  return DEFAULT_LANGUAGE;
}

export function buildResources(): Resource {
  return Object.fromEntries(
    SUPPORTED_LANGUAGES.map((code) => {
      const tables = LOCALE_TABLES[code];
      return [
        code,
        {
          ui: buildUiNamespace(tables.uiStrings, tables.achievementStrings),
          errors: {},
          game: tables.gameStrings,
        },
      ];
    }),
  );
}

/** Texts the native tray menu shows; the shell sends them with `set_tray_label`. */
export function trayLabels(t: (key: string) => string): { minimizeLabel: string; quitLabel: string } {
  return { minimizeLabel: t("tray.minimize_to_taskbar"), quitLabel: t("tray.quit") };
}

/**
 * Options of the translation instance: no detector, back end or missing-key
 * handler; library defaults for separators and placeholders.
 */
export function initOptions(lng: string, resources: Resource): InitOptions {
  return {
    lng,
    fallbackLng: DEFAULT_LANGUAGE,
    ns: ["ui", "errors", "game"],
    defaultNS: "ui",
    resources,
    // React escapes rendered text already.
    interpolation: { escapeValue: false },
  };
}

export const i18n = i18next.createInstance();

i18n.use(initReactI18next);
// Resources are in memory, so init completes synchronously before the first render.
void i18n.init(initOptions(detectInitialLanguage(), buildResources()));

export default i18n;
