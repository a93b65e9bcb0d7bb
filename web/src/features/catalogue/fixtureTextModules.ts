// Stands in for textModules.ts under Vitest: invented texts for the fixture catalogue's ids in
// English and French; every other language has no modules.
import type { TextModules } from "./gameTexts";

const module = (value: unknown) => () => Promise.resolve(value);

export const TEXT_MODULES: TextModules = {
  gameNames: {
    eng: module({ "CARD.FX_STRIKE": "Fixture Strike", "ENCOUNTER.FX_SLIMES_NORMAL": "Fixture Slime Pit" }),
    fra: module({ "CARD.FX_STRIKE": "Frappe de test", "RELIC.FX_CHARM": "Breloque de test" }),
  },
  betaExtras: {
    eng: module({ "CARD.FX_BETA": "Fixture Beta Card" }),
    fra: module({ "CARD.FX_BETA": "Carte bêta de test" }),
  },
  powerNames: { eng: module({ FX_MIGHT: "Fixture Might" }), fra: module({ FX_MIGHT: "Puissance de test" }) },
  cardDescriptions: {
    eng: module({ "CARD.FX_STRIKE": { description: "Deal 6 damage.", description_raw: "Deal {Damage:diff()} damage." } }),
    fra: module({ "CARD.FX_STRIKE": { description: "Inflige 6 dégâts." } }),
  },
};
