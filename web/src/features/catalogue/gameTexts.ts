// Localized game texts: loaders for the per-language modules and the three shared stores.
// This module is the single home of the stores; the main interface and the lazily loaded
// chart modules import it, so all of them read the same maps.
import { useEffect } from "react";
import { useTranslation } from "react-i18next";
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { TEXT_MODULES } from "./textModules";

export const GAME_LANGUAGE_CODES: Readonly<Record<string, string>> = Object.freeze({
  en: "eng",
  fr: "fra",
  de: "deu",
  es: "spa",
  it: "ita",
  ja: "jpn",
  ko: "kor",
  pl: "pol",
  pt: "ptb",
  ru: "rus",
  th: "tha",
  tr: "tur",
  zh: "zhs",
});

export type TextFamily = "gameNames" | "betaExtras" | "powerNames" | "cardDescriptions";
export type TextModules = Record<TextFamily, Record<string, () => Promise<unknown>>>;

export interface CardDescription {
  description: string;
  /** Present where the data has the template in this language (English only). */
  description_raw?: string;
}

/** Game language code of an interface language ("pt-BR" uses "pt"); "eng" when unknown. */
export function toGameLanguageCode(language: string | null | undefined): string {
  if (!language) return "eng";
  if (Object.hasOwn(GAME_LANGUAGE_CODES, language)) return GAME_LANGUAGE_CODES[language]!;
  const base = language.split("-")[0]!;
  return Object.hasOwn(GAME_LANGUAGE_CODES, base) ? GAME_LANGUAGE_CODES[base]! : "eng";
}

/** The module's map, or {} when it does not exist, fails to load or is not a map. */
async function loadMap<T>(modules: Record<string, () => Promise<unknown>>, code: string): Promise<Record<string, T>> {
  try {
    const load = Object.hasOwn(modules, code) ? modules[code] : undefined;
    if (!load) return {};
    const value = await load();
    return value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, T>) : {};
  } catch {
    return {};
  }
}

export function createGameTextLoaders(modules: TextModules) {
  return {
    /** Names and beta names of one language; a name present in both takes the names module's. */
    async loadGameNames(language: string | null | undefined): Promise<Record<string, string>> {
      try {
        const code = toGameLanguageCode(language);
        const [names, beta] = await Promise.all([
          loadMap<string>(modules.gameNames, code),
          loadMap<string>(modules.betaExtras, code),
        ]);
        return { ...beta, ...names };
      } catch {
        return {};
      }
    },
    loadPowerNames(language: string | null | undefined): Promise<Record<string, string>> {
      return loadMap<string>(modules.powerNames, toGameLanguageCode(language));
    },
    loadCardDescriptions(language: string | null | undefined): Promise<Record<string, CardDescription>> {
      return loadMap<CardDescription>(modules.cardDescriptions, toGameLanguageCode(language));
    },
  };
}

export interface GameNamesState {
  names: Record<string, string>;
  loadedLang: string | null;
  load(language: string): Promise<void>;
}

export interface PowerNamesState {
  names: Record<string, string>;
  loadedLang: string | null;
  load(language: string): Promise<void>;
}

export interface CardDescriptionsState {
  descriptions: Record<string, CardDescription>;
  loadedLang: string | null;
  load(language: string): Promise<void>;
}

/**
 * The store's `load`: skips the language already loaded and applies a finished load only when
 * its language is still the last one requested, so a slow earlier request cannot overwrite a
 * later one (a Korean load finishing after a switch back to English must not win).
 */
function latestRequestLoad<S extends { loadedLang: string | null }, M>(
  loader: (language: string) => Promise<M>,
  apply: (map: M, language: string) => Partial<S>,
) {
  let requested: string | null = null;
  return (set: (partial: Partial<S>) => void, get: () => S) =>
    async (language: string): Promise<void> => {
      requested = language;
      if (language === get().loadedLang) return;
      try {
        const map = await loader(language);
        if (requested !== language) return;
        set(apply(map, language));
      } catch {
        // the store keeps what it had
      }
    };
}

export function createGameTextStores(loaders: ReturnType<typeof createGameTextLoaders>) {
  const namesLoad = latestRequestLoad<GameNamesState, Record<string, string>>(loaders.loadGameNames, (names, lang) => ({
    names,
    loadedLang: lang,
  }));
  const powersLoad = latestRequestLoad<PowerNamesState, Record<string, string>>(
    loaders.loadPowerNames,
    (names, lang) => ({ names, loadedLang: lang }),
  );
  const descriptionsLoad = latestRequestLoad<CardDescriptionsState, Record<string, CardDescription>>(
    loaders.loadCardDescriptions,
    (descriptions, lang) => ({ descriptions, loadedLang: lang }),
  );
  return {
    gameNamesStore: create<GameNamesState>((set, get) => ({ names: {}, loadedLang: null, load: namesLoad(set, get) })),
    powerNamesStore: create<PowerNamesState>((set, get) => ({ names: {}, loadedLang: null, load: powersLoad(set, get) })),
    cardDescriptionsStore: create<CardDescriptionsState>((set, get) => ({
      descriptions: {},
      loadedLang: null,
      load: descriptionsLoad(set, get),
    })),
  };
}

export const { loadGameNames, loadPowerNames, loadCardDescriptions } = createGameTextLoaders(TEXT_MODULES);

const stores = createGameTextStores({ loadGameNames, loadPowerNames, loadCardDescriptions });
export const gameNamesStore: UseBoundStore<StoreApi<GameNamesState>> = stores.gameNamesStore;
export const powerNamesStore: UseBoundStore<StoreApi<PowerNamesState>> = stores.powerNamesStore;
export const cardDescriptionsStore: UseBoundStore<StoreApi<CardDescriptionsState>> = stores.cardDescriptionsStore;

/** Loads names and power names for the interface language, again after every change. */
export function useGameNamesLoader(): void {
  const { i18n } = useTranslation();
  const language = i18n.language ?? "";
  useEffect(() => {
    void gameNamesStore.getState().load(language);
    void powerNamesStore.getState().load(language);
  }, [language]);
}

export function useCardDescriptionsLoader(): void {
  const { i18n } = useTranslation();
  const language = i18n.language ?? "";
  useEffect(() => {
    void cardDescriptionsStore.getState().load(language);
  }, [language]);
}
