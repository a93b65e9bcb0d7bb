import i18next, { type Resource } from "i18next";
import {
  LANGUAGE_STORAGE_KEY,
  buildUiNamespace,
  convertPlaceholders,
  detectInitialLanguage,
  i18n,
  initOptions,
  trayLabels,
} from "./index";

afterEach(() => {
  localStorage.clear();
  vi.restoreAllMocks();
});

describe("detectInitialLanguage", () => {
  test.each([
    // stored, navigator.language, expected
    ["xx", "de-AT", "de"],
    [null, "zh-TW", "zh"],
    [null, "nb-NO", "en"],
    [null, "pt-BR", "pt"],
    [null, "EN-gb", "en"],
    ["fr", "de-AT", "fr"],
    ["FR", "ja-JP", "ja"],
    [null, "", "en"],
  ])("stored %s, preferred %s gives %s", (stored, preferred, expected) => {
    if (stored !== null) localStorage.setItem(LANGUAGE_STORAGE_KEY, stored);
    vi.spyOn(navigator, "language", "get").mockReturnValue(preferred);
    expect(detectInitialLanguage()).toBe(expected);
    // An unsupported stored value is ignored, never removed.
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe(stored);
  });

  test("unreadable storage counts as nothing stored", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    vi.spyOn(navigator, "language", "get").mockReturnValue("ko-KR");
    expect(detectInitialLanguage()).toBe("ko");
  });
});

describe("convertPlaceholders and buildUiNamespace", () => {
  test("single braces around a word become double braces; nothing else changes", () => {
    expect(
      convertPlaceholders({
        progress: "{earned} / {total} unlocked",
        players: "{count} players",
        plain: "Legendary",
        done: "{{already}} and {not a word} and {x_1}",
      }),
    ).toEqual({
      progress: "{{earned}} / {{total}} unlocked",
      players: "{{count}} players",
      plain: "Legendary",
      done: "{{already}} and {not a word} and {{x_1}}",
    });
  });

  test("adds the achievements section without touching the ui sections or the input", () => {
    const ui = { tray: { quit: "Quit" } };
    const achievements = { players: "{count} players" };
    const ns = buildUiNamespace(ui, achievements);
    expect(ns).toEqual({ tray: { quit: "Quit" }, achievements: { players: "{{count}} players" } });
    expect(achievements.players).toBe("{count} players");
    expect(ns).not.toBe(ui);
  });
});

describe("lookups on the real tables", () => {
  beforeEach(async () => {
    await i18n.changeLanguage("en");
  });

  test.each([
    ["achievements.players", { count: 1 }, "1 players"],
    ["achievements.progress", { earned: 3, total: 24 }, "3 / 24 unlocked"],
    ["achievements.tier_legendary", undefined, "Legendary"],
    ["auth.sync_already", { count: 1 }, "1 run already synced"],
    ["auth.sync_already", { count: 0 }, "0 runs already synced"],
    ["auth.sync_already", { count: 2 }, "2 runs already synced"],
    ["settings.file_count", { count: 1 }, "1 .run file detected"],
    ["stats_run.tooltip_deaths", { count: 1, percent: 12.5 }, "1 death (12.5%)"],
    ["stats_run.tooltip_deaths", { count: 3, percent: 40 }, "3 deaths (40%)"],
    ["relics.count", { count: 1 }, "1 relics"],
    ["bug_report.type_stats", undefined, "Statistics"],
    ["bug_report.type_account", undefined, "Account / Login"],
    ["upload_mode.anonymous_desc", undefined, "Your runs are not publicly visible but contribute to global statistics anonymously."],
    ["stats_page.tab_run", undefined, "Run"],
    ["no_such.key", undefined, "no_such.key"],
  ])("%s with %j", (key, options, expected) => {
    expect(i18n.t(key, options)).toBe(expected);
  });

  test("the game namespace holds the card type labels", () => {
    expect(i18n.getFixedT("en", "game")("card_type.quest")).toBe("Quest");
    expect(i18n.t("card_type.attack", { ns: "game" })).toBe("Attack");
  });

  // Japanese has only the "other" category, so count 1 takes _other. Russian "one"
  // covers 1 and 21; "many" (5) has no Russian form and takes the English one.
  test.each([
    ["ja", "settings.file_count", 1, ".runファイルを1件検出"],
    ["ru", "auth.sync_already", 1, "1 забег уже синхронизирован"],
    ["ru", "auth.sync_already", 21, "21 забег уже синхронизирован"],
    ["ru", "auth.sync_already", 5, "5 runs already synced"],
  ])("%s %s with count %i", async (lang, key, count, expected) => {
    await i18n.changeLanguage(lang);
    expect(i18n.t(key, { count })).toBe(expected);
  });

  test.each(["fr", "de"])("keys that live only in code show their English default in %s", async (lang) => {
    await i18n.changeLanguage(lang);
    expect(i18n.t("navigation.back", "Back")).toBe("Back");
    expect(i18n.t("run_detail.notes_edit", "Edit notes")).toBe("Edit notes");
  });
});

describe("fallback through plural categories", () => {
  // A Russian table with its own _one text: "few" and "many" counts find no
  // Russian form and take the English one for the count.
  const resources: Resource = {
    en: {
      ui: {
        auth: { sync_already_one: "{{count}} run already synced", sync_already_other: "{{count}} runs already synced" },
        relics: { count: "{{count}} relics" },
      },
    },
    ru: {
      ui: {
        auth: { sync_already_one: "{{count}} забег уже синхронизирован", sync_already_other: "{{count}} забегов" },
      },
    },
    ko: { ui: { tray: { minimize_to_taskbar: "최소화", quit: "종료" } } },
  };

  test.each([
    [1, "1 забег уже синхронизирован"],
    [21, "21 забег уже синхронизирован"],
    [5, "5 runs already synced"],
    [3, "3 runs already synced"],
  ])("ru count %i", async (count, expected) => {
    const instance = i18next.createInstance();
    await instance.init(initOptions("ru", resources));
    expect(instance.t("auth.sync_already", { count })).toBe(expected);
  });

  test("a key without plural forms serves every count", async () => {
    const instance = i18next.createInstance();
    await instance.init(initOptions("ru", resources));
    expect([1, 2, 5].map((count) => instance.t("relics.count", { count }))).toEqual([
      "1 relics",
      "2 relics",
      "5 relics",
    ]);
  });

  test("tray labels follow a language change", async () => {
    const instance = i18next.createInstance();
    await instance.init(initOptions("en", { ...resources, en: { ui: { tray: { minimize_to_taskbar: "Minimize", quit: "Quit" } } } }));
    expect(trayLabels(instance.t)).toEqual({ minimizeLabel: "Minimize", quitLabel: "Quit" });
    await instance.changeLanguage("ko");
    expect(trayLabels(instance.t)).toEqual({ minimizeLabel: "최소화", quitLabel: "종료" });
  });
});
