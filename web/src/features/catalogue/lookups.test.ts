import { buildCatalogue } from "./catalogue";
import { FIXTURE_MONSTER_DATA, FIXTURE_TABLES } from "./fixture";
import { createLookups } from "./lookups";

const cat = buildCatalogue(FIXTURE_TABLES, JSON.stringify(FIXTURE_MONSTER_DATA));
const l = createLookups(cat);
const withImages = createLookups(cat, { imageSiteRoot: "https://img.example.invalid" });

describe("entityName", () => {
  it.each([
    ["", undefined, ""],
    [null, undefined, ""],
    ["CARD.FX_STRIKE", undefined, "Fixture Strike"],
    ["CARD.FX_UNKNOWN_CARD", undefined, "Fx Unknown Card"],
    ["NODOT_ID", undefined, "Nodot Id"],
    ["monster.FX_SLIME", undefined, "Monster.Fx Slime"],
    // meta name before the override table; the override alone names a relic without meta name
    ["RELIC.FX_KINGS_CUP", undefined, "Fixture King's Cup"],
    ["RELIC.FX_JESTERS_HAT", undefined, "Fixture Jester's Hat"],
    ["EVENT.FX_FOUNTAIN", undefined, "The Fixture Fountain"],
    // the build window does not apply to names
    ["CARD.FX_LATE", "v0.99.1", "Fx Late"],
    // renames follow the build; an unparsable build keeps the id
    ["CARD.FX_OLD_NAME", "v0.100.0", "Fixture New Name"],
    ["CARD.FX_OLD_NAME", "v0.100.3", "Fixture New Name"],
    ["CARD.FX_OLD_NAME", "v0.99.9", "Fx Old Name"],
    ["CARD.FX_OLD_NAME", "V0.100.0", "Fx Old Name"],
    ["CARD.FX_OLD_NAME", undefined, "Fx Old Name"],
    // a renamed relic: the resolved id's name, else the override of the unresolved id
    ["RELIC.FX_OLD_CHARM", "v0.101.0", "Fixture Old Charm's Name"],
    ["RELIC.FX_OLD_CHARM", "v0.99.1", "Fixture Old Charm's Name"],
  ])("%j in %j gives %j", (id, build, expected) => {
    expect(l.entityName(id, build)).toBe(expected);
  });
});

describe("card meta lookups and the build window", () => {
  it.each([
    ["v0.100.9", null],
    ["v0.101.0", "attack"],
    ["v0.102.0", "attack"],
    ["not a build", "attack"],
    [undefined, "attack"],
  ])("a card valid since v0.101.0 in %j has type %j", (build, type) => {
    expect(l.cardType("CARD.FX_LATE", build)).toBe(type);
  });

  it("a renamed card reads the new id's meta from `until` on; cost and rarity never follow", () => {
    expect(l.cardInfo("CARD.FX_OLD_NAME", "v0.100.0")).toEqual({
      name: "Fixture New Name",
      type: "power",
      color: "silent",
      originalId: "CARD.FX_OLD_NAME",
    });
    expect(l.cardInfo("CARD.FX_OLD_NAME", "v0.99.1")).toEqual({ name: "Fx Old Name", type: "skill", color: "silent" });
    expect(l.cardInfo("CARD.FX_OLD_NAME", "garbage")).toEqual({ name: "Fx Old Name", type: "skill", color: "silent" });
    expect(l.cardCost("CARD.FX_OLD_NAME")).toBe(2);
    expect(l.cardRarity("CARD.FX_OLD_NAME")).toBe("common");
  });

  it("a meta-only card has type and colour but no details; the beta card the reverse", () => {
    expect([l.cardType("CARD.FX_PRISM"), l.cardColor("CARD.FX_PRISM"), l.cardTypeVariants("CARD.FX_PRISM")]).toEqual([
      "attack",
      "colorless",
      ["attack", "skill", "power"],
    ]);
    expect([l.cardCost("CARD.FX_PRISM"), l.cardRarity("CARD.FX_PRISM"), l.cardTemplate("CARD.FX_PRISM")]).toEqual([
      null,
      null,
      null,
    ]);
    expect([l.cardType("CARD.FX_BETA"), l.cardColor("CARD.FX_BETA")]).toEqual([null, null]);
    expect([l.cardCost("CARD.FX_BETA"), l.cardRarity("CARD.FX_BETA")]).toEqual([2, "rare"]);
    expect(l.cardTypeVariants("CARD.FX_STRIKE")).toBeNull();
  });
});

describe("card detail lookups", () => {
  it.each([
    ["CARD.FX_STRIKE", 1, "basic", false, "Deal 6 damage.", null],
    ["CARD.FX_WOUND", -1, "status", false, "Unplayable.\nEthereal.", null],
    ["CARD.FX_SPARK", "X", "rare", true, "Gain [star:2]. (corrected)", 3],
    ["CARD.FX_LATE", 0, "common", false, null, null],
    ["card.fx_strike", null, null, false, null, null],
    ["CARD.NOPE", null, null, false, null, null],
    ["constructor", null, null, false, null, null],
  ])("%s", (id, cost, rarity, fullArt, fallback, starCost) => {
    expect(l.cardCost(id)).toBe(cost);
    expect(l.cardRarity(id)).toBe(rarity);
    expect(l.isFullArtCard(id)).toBe(fullArt);
    expect(l.cardFallbackDescription(id)).toBe(fallback);
    expect(l.cardStarCost(id)).toBe(starCost);
  });

  it("cardTemplate and cardOverride", () => {
    expect(l.cardTemplate("CARD.FX_STRIKE")).toEqual({
      descriptionRaw: "Deal {Damage:diff()} damage.",
      vars: { Damage: 6 },
      upgrade: { damage: "+3", cost: 0 },
      keywords: ["Retain"],
    });
    expect(l.cardTemplate("CARD.FX_LATE")).toEqual({ descriptionRaw: null, vars: null, upgrade: null, keywords: null });
    expect(l.cardOverride("CARD.FX_SPARK")).toEqual({ description: "Gain [star:2]. (corrected)" });
    expect(l.cardOverride("_comment")).toBeNull();
    expect(l.cardOverride("CARD.FX_STRIKE")).toBeNull();
  });
});

describe("relics and potions", () => {
  it("relic meta, renames and descriptions", () => {
    expect(l.relicInfo("RELIC.FX_KINGS_CUP")).toEqual({ name: "Fixture King's Cup", rarity: "rare", pool: "ironclad" });
    expect(l.relicInfo("RELIC.FX_OLD_CHARM", "v0.100.0")).toEqual({
      name: "Fixture Old Charm's Name",
      rarity: "common",
      pool: "shared",
      originalId: "RELIC.FX_OLD_CHARM",
    });
    expect(l.relicRarity("RELIC.FX_OLD_CHARM", "v0.99.1")).toBe("shop");
    expect(l.relicDescription("RELIC.FX_CHARM")).toBe("Gain [gold]3[/gold] fixture points.");
    expect(l.relicDescription("RELIC.FX_BETA_CHARM")).toBe("Fixture beta charm.");
    expect(l.relicDescription("relic.fx_charm")).toBeNull();
  });

  it.each([
    ["POTION.FX_TONIC", "common", "Gain [energy:1].", "shared"],
    ["potion.fx_tonic", "common", "Gain [energy:1].", "shared"],
    ["Potion.Fx_Beta_Tonic", "rare", "Fixture beta tonic.", "event"],
    ["POTION.FX_NONE", null, null, null],
    ["", null, null, null],
  ])("potion %j", (id, rarity, description, pool) => {
    expect([l.potionRarity(id), l.potionDescription(id), l.potionPool(id)]).toEqual([rarity, description, pool]);
  });
});

describe("events and monsters", () => {
  it.each([
    ["", "Unknown Event"],
    ["EVENT.FX_FOUNTAIN", "The Fixture Fountain"],
    ["EVENT.FX_CAVE", "Fx Cave"],
    ["EVENT.FX_ELSEWHERE", "Fx Elsewhere"],
  ])("eventName(%j)", (id, name) => {
    expect(l.eventName(id)).toBe(name);
  });

  it("monsterById accepts the key with or without the prefix", () => {
    expect(l.monsterById("MONSTER.FX_WALL")).toMatchObject({ key: "FX_WALL", min_hp: 9999, type: "elite" });
    expect(l.monsterById("monster.FX_SHADE")).toMatchObject({ key: "FX_SHADE", min_hp: 20, max_hp: null });
    expect(l.monsterById("FX_GHOST")).toMatchObject({ min_hp: null, max_hp: null });
    expect(l.monsterById("")).toBeNull();
    expect(l.monsterById("MONSTER.FX_MISSING")).toBeNull();
  });

  it.each([
    ["ENCOUNTER.FX_SLIMES_NORMAL", ["FX_SLIME", "FX_SHADE"]],
    ["encounter.FX_TWIN", ["FX_TWIN"]],
    ["MONSTER.FX_WALL", ["FX_WALL"]],
    ["ENCOUNTER.FX_BETA_FIGHT", ["FX_SLIME"]],
    ["ENCOUNTER.FX_EMPTY", []],
    ["ENCOUNTER.FX_NOWHERE", []],
    ["", []],
  ])("monstersForEncounter(%j)", (id, keys) => {
    expect(l.monstersForEncounter(id).map((m) => m.key)).toEqual(keys);
  });
});

describe("image addresses", () => {
  it("are all null while the image host is not configured", () => {
    const slime = l.monsterById("FX_SLIME");
    expect([
      l.cardImageUrl("CARD.FX_STRIKE"),
      l.relicImageUrl("RELIC.FX_CHARM"),
      l.potionImageUrl("POTION.FX_TONIC"),
      l.enchantmentImageUrl("ENCHANTMENT.FX_SHARP"),
      l.monsterImageUrl(slime),
    ]).toEqual([null, null, null, null, null]);
  });

  it.each([
    [withImages.cardImageUrl("CARD.FX_PRISM", "attack"), "https://img.example.invalid/static/images/cards/fx_prism_attack.png"],
    [withImages.cardImageUrl("CARD.FX_STRIKE"), "https://img.example.invalid/static/images/cards/fx_strike.png"],
    [withImages.cardImageUrl("RELIC.FX_CHARM"), null],
    [withImages.relicImageUrl("RELIC.FX_CHARM", "CHARACTER.FX_HERO"), "https://img.example.invalid/static/images/relics/fx_charm_fx_hero.png"],
    [withImages.relicImageUrl("RELIC.FX_CHARM"), "https://img.example.invalid/static/images/relics/fx_charm.png"],
    [withImages.relicImageUrl("CARD.FX_STRIKE"), null],
    [withImages.potionImageUrl("POTION.FX_TONIC"), "https://img.example.invalid/static/images/potions/fx_tonic.png"],
    [withImages.potionImageUrl("RELIC.FX_CHARM"), null],
    [withImages.enchantmentImageUrl("ENCHANTMENT.FX_SHARP"), "https://img.example.invalid/static/images/enchantments/fx_sharp.png"],
    [withImages.monsterImageUrl(withImages.monsterById("FX_SLIME")), "https://img.example.invalid/static/images/monsters/fx_slime.png"],
    [withImages.monsterImageUrl(withImages.monsterById("FX_WALL")), null],
  ])("%j", (url, expected) => {
    expect(url).toBe(expected);
  });
});
