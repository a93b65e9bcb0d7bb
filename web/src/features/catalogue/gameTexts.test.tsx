import { act, render } from "@testing-library/react";
import i18next from "i18next";
import { I18nextProvider, initReactI18next } from "react-i18next";
import {
  cardDescriptionsStore,
  createGameTextLoaders,
  createGameTextStores,
  gameNamesStore,
  powerNamesStore,
  toGameLanguageCode,
  useCardDescriptionsLoader,
  useGameNamesLoader,
  type TextModules,
} from "./gameTexts";

const ok = (value: unknown) => () => Promise.resolve(value);
const fail = () => Promise.reject(new Error("chunk failed to load"));

/** A loader whose answer for each language is released by hand. */
function heldLoader() {
  const pending = new Map<string, (map: Record<string, string>) => void>();
  const loader = (language: string) =>
    new Promise<Record<string, string>>((resolve) => pending.set(language, resolve));
  return { loader, release: (language: string, map: Record<string, string>) => pending.get(language)!(map) };
}

/** A game-names store whose loads finish when the test releases them. */
function heldNamesStore() {
  const names = heldLoader();
  const { gameNamesStore: store } = createGameTextStores({
    loadGameNames: names.loader,
    loadPowerNames: async () => ({}),
    loadCardDescriptions: async () => ({}),
  });
  return { store, release: names.release };
}

describe("toGameLanguageCode", () => {
  it.each([
    ["en", "eng"],
    ["ja", "jpn"],
    ["pt-BR", "ptb"],
    ["zh-Hans-CN", "zhs"],
    ["xx", "eng"],
    ["", "eng"],
    [undefined, "eng"],
    ["constructor", "eng"],
  ])("%j gives %j", (language, code) => {
    expect(toGameLanguageCode(language)).toBe(code);
  });
});

describe("loaders", () => {
  const modules: TextModules = {
    gameNames: { fra: ok({ "CARD.FX_A": "Nom", "CARD.FX_BOTH": "from names" }), ita: fail },
    betaExtras: { fra: ok({ "CARD.FX_BOTH": "from beta", "CARD.FX_BETA": "Bêta" }), ita: ok({ "CARD.FX_BETA": "Beta" }) },
    powerNames: { fra: ok({ FX_MIGHT: "Force" }), ita: fail },
    cardDescriptions: { fra: ok({ "CARD.FX_A": { description: "Texte" } }), ita: ok(["not", "a", "map"]) },
  };
  const loaders = createGameTextLoaders(modules);

  it("game names overlay beta names, and each module fails on its own", async () => {
    expect(await loaders.loadGameNames("fr")).toEqual({
      "CARD.FX_A": "Nom",
      "CARD.FX_BOTH": "from names",
      "CARD.FX_BETA": "Bêta",
    });
    expect(await loaders.loadGameNames("it")).toEqual({ "CARD.FX_BETA": "Beta" });
  });

  it("a missing, failing or malformed module gives an empty map", async () => {
    expect(await loaders.loadGameNames("ko")).toEqual({});
    expect(await loaders.loadPowerNames("it")).toEqual({});
    expect(await loaders.loadCardDescriptions("it")).toEqual({});
    expect(await loaders.loadCardDescriptions("de")).toEqual({});
    expect(await loaders.loadPowerNames("fr-CA")).toEqual({ FX_MIGHT: "Force" });
  });
});

describe("stores", () => {
  const staticLoaders = (byLanguage: Record<string, Record<string, string>>) => {
    const calls: string[] = [];
    const loader = async (language: string) => {
      calls.push(language);
      return byLanguage[language] ?? {};
    };
    return {
      calls,
      stores: createGameTextStores({ loadGameNames: loader, loadPowerNames: loader, loadCardDescriptions: async () => ({}) }),
    };
  };

  it("a later request wins over an earlier one that finishes last", async () => {
    const { store, release } = heldNamesStore();
    const en = store.getState().load("en");
    release("en", { "CARD.FX_A": "English" });
    await en;
    const ko = store.getState().load("ko");
    await store.getState().load("en"); // already loaded: nothing to load, but it is now the last request
    release("ko", { "CARD.FX_A": "Korean" });
    await ko;
    expect(store.getState()).toMatchObject({ loadedLang: "en", names: { "CARD.FX_A": "English" } });
  });

  it("of two changes in flight, the language requested last ends up loaded", async () => {
    const { store, release } = heldNamesStore();
    const ko = store.getState().load("ko");
    const de = store.getState().load("de");
    release("de", { x: "de" });
    release("ko", { x: "ko" });
    await Promise.all([ko, de]);
    expect(store.getState()).toMatchObject({ loadedLang: "de", names: { x: "de" } });
  });

  it("the loaded language is not loaded again; another language replaces the whole map", async () => {
    const { calls, stores } = staticLoaders({ fr: { "CARD.FX_A": "A", "CARD.FX_B": "B" }, de: { "CARD.FX_A": "A2" } });
    await stores.gameNamesStore.getState().load("fr");
    const before = stores.gameNamesStore.getState();
    await stores.gameNamesStore.getState().load("fr");
    expect(stores.gameNamesStore.getState()).toBe(before);
    await stores.gameNamesStore.getState().load("de");
    expect(stores.gameNamesStore.getState().names).toEqual({ "CARD.FX_A": "A2" });
    expect(calls).toEqual(["fr", "de"]);
  });

  it("a family that fails records the language with an empty map; the others load", async () => {
    const modules: TextModules = {
      gameNames: { fra: ok({ "CARD.FX_A": "Nom" }) },
      betaExtras: {},
      powerNames: { fra: fail },
      cardDescriptions: { fra: ok({ "CARD.FX_A": { description: "Texte" } }) },
    };
    const stores = createGameTextStores(createGameTextLoaders(modules));
    await stores.powerNamesStore.getState().load("fr");
    await stores.gameNamesStore.getState().load("fr");
    await stores.cardDescriptionsStore.getState().load("fr");
    expect(stores.powerNamesStore.getState()).toMatchObject({ loadedLang: "fr", names: {} });
    expect(stores.gameNamesStore.getState().names).toEqual({ "CARD.FX_A": "Nom" });
    expect(stores.cardDescriptionsStore.getState().descriptions).toEqual({ "CARD.FX_A": { description: "Texte" } });
  });

  it("an error while loading leaves the store as it was", async () => {
    const stores = createGameTextStores({
      loadGameNames: () => Promise.reject(new Error("boom")),
      loadPowerNames: async () => ({}),
      loadCardDescriptions: async () => ({}),
    });
    await stores.gameNamesStore.getState().load("fr");
    expect(stores.gameNamesStore.getState()).toMatchObject({ loadedLang: null, names: {} });
  });
});

describe("loader hooks", () => {
  function Probe() {
    useGameNamesLoader();
    useCardDescriptionsLoader();
    return null;
  }

  it("load the shared stores for the interface language and again after a change", async () => {
    const i18n = i18next.createInstance();
    await i18n.use(initReactI18next).init({ lng: "en", resources: {} });
    render(
      <I18nextProvider i18n={i18n}>
        <Probe />
      </I18nextProvider>,
    );
    await vi.waitFor(() => expect(gameNamesStore.getState().loadedLang).toBe("en"));
    expect(gameNamesStore.getState().names["CARD.FX_BETA"]).toBe("Fixture Beta Card");
    await act(() => i18n.changeLanguage("fr"));
    await vi.waitFor(() => {
      expect(gameNamesStore.getState().names["CARD.FX_STRIKE"]).toBe("Frappe de test");
      expect(powerNamesStore.getState().names).toEqual({ FX_MIGHT: "Puissance de test" });
      expect(cardDescriptionsStore.getState()).toMatchObject({ loadedLang: "fr" });
    });
  });
});
