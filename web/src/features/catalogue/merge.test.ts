import { buildCatalogue } from "./catalogue";
import { FIXTURE_MONSTER_DATA, FIXTURE_TABLES } from "./fixture";
import { applyCardOverrides, deepMerge } from "./merge";

describe("deepMerge", () => {
  it.each([
    ["nested objects merge key by key", { u: { a: 1, b: 2 } }, { u: { b: 3 } }, { u: { a: 1, b: 3 } }],
    ["a list replaces the whole list", { k: ["A", "B"] }, { k: ["C"] }, { k: ["C"] }],
    ["null replaces the field", { d: "x" }, { d: null }, { d: null }],
    ["an object replaces a scalar", { v: 1 }, { v: { n: 2 } }, { v: { n: 2 } }],
    ["a key absent from the base is added", { a: 1 }, { b: 2 }, { a: 1, b: 2 }],
  ])("%s", (_, base, patch, expected) => {
    expect(deepMerge(base, patch)).toEqual(expected);
  });

  it("leaves both arguments untouched", () => {
    const base = { u: { a: 1 } };
    const patch = { u: { a: 2 } };
    deepMerge(base, patch);
    expect(base).toEqual({ u: { a: 1 } });
    expect(patch).toEqual({ u: { a: 2 } });
  });

  it("ignores __proto__, constructor and prototype keys", () => {
    const patch = JSON.parse('{"__proto__": {"polluted": true}, "constructor": {"prototype": {"x": 1}}, "prototype": 1, "ok": 1}');
    const merged = deepMerge({}, patch) as Record<string, unknown>;
    expect(merged).toEqual({ ok: 1 });
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
    expect(Object.getPrototypeOf(merged)).toBe(Object.prototype);
  });
});

describe("applyCardOverrides", () => {
  const cards = { "CARD.FX_A": { cost: 1, upgrade: { damage: "+3", cost: 0 }, keywords: ["Exhaust", "Retain"], description: "A" } };

  it("changes only the overridden keys, lists replace, null replaces", () => {
    const merged = applyCardOverrides(cards, {
      "CARD.FX_A": { upgrade: { damage: "+4" }, keywords: ["Innate"], description: null },
    });
    expect(merged["CARD.FX_A"]).toEqual({
      cost: 1,
      upgrade: { damage: "+4", cost: 0 },
      keywords: ["Innate"],
      description: null,
    });
    expect(cards["CARD.FX_A"].upgrade).toEqual({ damage: "+3", cost: 0 });
  });

  it("skips comment keys and creates partial records for unknown ids", () => {
    const merged = applyCardOverrides(cards, { _note: "maintainer", "CARD.FX_NEW": { description: "only" } });
    expect(Object.keys(merged).sort()).toEqual(["CARD.FX_A", "CARD.FX_NEW"]);
    expect(merged["CARD.FX_NEW"]).toEqual({ description: "only" });
  });
});

describe("merged tables", () => {
  const cat = buildCatalogue(FIXTURE_TABLES, JSON.stringify(FIXTURE_MONSTER_DATA));

  it("a stable record wins whole over the beta record of the same id", () => {
    expect(cat.ALL_CARDS["CARD.FX_STRIKE"]).toEqual(FIXTURE_TABLES.cardDetails["CARD.FX_STRIKE"]);
    expect(cat.ALL_CARDS["CARD.FX_STRIKE"]!.fullArt).toBeUndefined();
    expect(cat.ALL_CARDS["CARD.FX_BETA"]!.cost).toBe(2);
  });

  it("overrides are merged after the beta overlay; comment keys never become cards", () => {
    expect(cat.ALL_CARDS["CARD.FX_SPARK"]!.description).toBe("Gain [star:2]. (corrected)");
    expect(cat.ALL_CARDS["CARD.FX_SPARK"]!.vars).toEqual({ Stars: 2, StarCost: 3 });
    expect(cat.ALL_CARDS["CARD.FX_GHOST"]).toEqual({ description: "Only an override.", cost: 0 });
    expect(Object.keys(cat.ALL_CARDS).some((id) => id.startsWith("_"))).toBe(false);
  });

  it("beta potions, relic texts and encounters fill only what the stable tables lack", () => {
    expect(cat.ALL_POTION_RARITIES).toEqual({ "POTION.FX_BETA_TONIC": "rare", "POTION.FX_TONIC": "common" });
    expect(cat.ALL_POTIONS["POTION.FX_BETA_TONIC"]!.pool).toBe("event");
    expect(cat.ALL_RELIC_DESCRIPTIONS["RELIC.FX_BETA_CHARM"]!.description).toBe("Fixture beta charm.");
    expect(cat.ALL_MONSTER_DATA.encounters.FX_BETA_FIGHT!.monster_ids).toEqual(["FX_SLIME"]);
  });

  it("without data, or with a broken monster text, the catalogue is empty but usable", () => {
    const spy = vi.spyOn(console, "error").mockImplementation(() => {});
    const empty = buildCatalogue({}, "{not json");
    expect(empty.ALL_CARDS).toEqual({});
    expect(empty.ALL_MONSTER_DATA).toEqual({ monsters: {}, encounters: {} });
    expect(spy).toHaveBeenCalledOnce();
    spy.mockRestore();
  });
});
