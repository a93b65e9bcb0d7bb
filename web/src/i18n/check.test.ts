import { CODE_DEFAULT_KEYS, EXPECTED_COUNTS, checkLocaleTables, pluralBases } from "./check";
import { LOCALE_TABLES, SUPPORTED_LANGUAGES } from "./resources";
import type { LocaleTables } from "./types";
import * as en from "./locales/en";

test("every language's tables agree with English", () => {
  expect(Object.keys(LOCALE_TABLES).sort()).toEqual([...SUPPORTED_LANGUAGES].sort());
  expect(checkLocaleTables(LOCALE_TABLES)).toEqual([]);
});

test("English holds the expected sections, pairs and sizes", () => {
  expect(Object.keys(en.uiStrings)).toHaveLength(EXPECTED_COUNTS.uiSections);
  expect(Object.keys(en.uiStrings.settings)).toEqual(expect.arrayContaining(["links_game", "links_developer"]));
  const paths = Object.entries(en.uiStrings).flatMap(([s, keys]) => Object.keys(keys).map((k) => `${s}.${k}`));
  expect(pluralBases(paths).sort()).toEqual(["auth.sync_already", "settings.file_count", "stats_run.tooltip_deaths"]);
  for (const key of CODE_DEFAULT_KEYS) expect(paths).not.toContain(key);
});

describe("faults the checker reports", () => {
  const fixture = (): LocaleTables => ({
    uiStrings: {
      settings: {
        file_count_one: "{{count}} file",
        file_count_other: "{{count}} files",
        path_hint: "In <0>here</0> or <1>there</1>.",
      },
      auth: { create_one: "Create one" },
    },
    achievementStrings: { progress: "{earned} / {total} unlocked" },
    gameStrings: { card_type: { attack: "Attack" } },
  });

  const cases: [string, (t: LocaleTables) => void, string][] = [
    ["missing key", (t) => delete t.uiStrings.auth!.create_one, "fr ui:auth.create_one: missing"],
    ["extra key", (t) => (t.uiStrings.auth!.extra = "x"), "fr ui:auth.extra: not in English"],
    ["extra section", (t) => (t.uiStrings.navigation = { back: "Back" }), "fr: section navigation is not in English"],
    ["missing section", (t) => delete t.uiStrings.auth, "fr: section auth is missing"],
    ["code-default key", (t) => (t.uiStrings.navigation = { back: "Back" }), "fr ui:navigation.back: lives only as a default in code"],
    ["renamed placeholder", (t) => (t.uiStrings.settings!.file_count_other = "{{n}} files"), "fr ui:settings.file_count_other: placeholders differ from English"],
    ["dropped tag", (t) => (t.uiStrings.settings!.path_hint = "In <0>here</0> or there."), "fr ui:settings.path_hint: numbered tags differ from English"],
    ["unbalanced tags", (t) => (t.uiStrings.settings!.path_hint = "In <0>here<1> or </0>there</1>."), "fr ui:settings.path_hint: numbered tags are not balanced"],
    ["plural form missing", (t) => delete t.uiStrings.settings!.file_count_one, "fr ui:settings.file_count: plural form _one is missing"],
    ["foreign plural form", (t) => (t.uiStrings.settings!.file_count_few = "{{count}} files"), "fr ui:settings.file_count_few: only _one and _other plural forms are allowed"],
    ["empty text", (t) => (t.gameStrings.card_type.attack = " "), "fr game:card_type.attack: empty text"],
    ["ellipsis character", (t) => (t.uiStrings.auth!.create_one = "Create…"), "fr ui:auth.create_one: ellipsis must be written as three full stops"],
    ["achievement double braces", (t) => (t.achievementStrings.progress = "{{earned}} / {total}"), "fr achievements:progress: achievement texts use single-brace placeholders"],
    ["achievement placeholder lost", (t) => (t.achievementStrings.progress = "{earned} unlocked"), "fr achievements:progress: placeholders differ from English"],
  ];

  test.each(cases)("%s", (_name, mutate, expected) => {
    const fr = fixture();
    mutate(fr);
    const problems = checkLocaleTables({ en: fixture(), fr }, "en", { counts: false });
    expect(problems).toContain(expected);
  });

  test("a lone _one key is an ordinary key and a clean copy passes", () => {
    expect(checkLocaleTables({ en: fixture(), fr: fixture() }, "en", { counts: false })).toEqual([]);
  });

  test("wrong sizes of the reference are reported", () => {
    expect(checkLocaleTables({ en: fixture() })).toContain(`en: achievementKeys is 1, expected ${EXPECTED_COUNTS.achievementKeys}`);
  });
});
