import { DEVELOPER_NAME, PRIVACY_CONTROLLER, PRIVACY_EMAIL } from "../common/config";
import { SUPPORTED_LANGUAGES, i18n } from "./index";

// Texts that carry the configured names or legal wording: each translation must read in its
// own language once the names are filled in, with no English sentence left inside.
const KEYS = ["settings.about_dev_bio", "privacy.controller_body", "settings.disclaimer_trademark"];
const PROPER_NOUNS = new Set(["varn", "slay", "the", "spire", "mega", "crit", "games"]);
const values = { developer: DEVELOPER_NAME, controller: PRIVACY_CONTROLLER, email: PRIVACY_EMAIL };

const words = (text: string) => text.toLowerCase().match(/\p{L}+/gu) ?? [];
/** Neighbouring word pairs: a shared pair is English phrasing left in, a shared word may be a cognate. */
const pairs = (list: string[], fixed: Set<string>) =>
  list.slice(1).map((w, i) => [list[i]!, w]).filter((p) => !p.every((w) => fixed.has(w))).map((p) => p.join(" "));

test("the configured names are names, not prose", () => {
  for (const name of [DEVELOPER_NAME, PRIVACY_CONTROLLER]) {
    expect(name).not.toMatch(/\b(the|a|an|of|by)\b/i);
  }
});

test.each(KEYS)("%s keeps no English phrase in any other language", (key) => {
  const fixed = new Set([...PROPER_NOUNS, ...words(Object.values(values).join(" "))]);
  const english = new Set(pairs(words(i18n.getFixedT("en")(key, values)), fixed));
  for (const lang of SUPPORTED_LANGUAGES.filter((l) => l !== "en")) {
    const text = i18n.getFixedT(lang)(key, values).replace(/<\/?\d+>/g, "");
    expect(pairs(words(text), fixed).filter((p) => english.has(p)), `${lang}: ${text}`).toEqual([]);
  }
});
