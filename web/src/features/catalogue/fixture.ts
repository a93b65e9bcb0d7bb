// A hand-made catalogue for tests. Every id and text is invented ("FX_") so that no game text
// ever sits in the repository; the shapes follow the importer's output.
import type { CatalogueTables, MonsterData, MonsterRecord } from "./types";

const monster = (name: string, fields: Partial<MonsterRecord> = {}): MonsterRecord => ({
  name,
  type: "normal",
  min_hp: 10,
  max_hp: 12,
  min_hp_ascension: null,
  max_hp_ascension: null,
  moves: [],
  ...fields,
});

export const FIXTURE_TABLES: CatalogueTables = {
  cardDetails: {
    "CARD.FX_STRIKE": {
      cost: 1,
      rarity: "basic",
      description: "Deal 6 damage.",
      description_raw: "Deal {Damage:diff()} damage.",
      vars: { Damage: 6 },
      upgrade: { damage: "+3", cost: 0 },
      keywords: ["Retain"],
    },
    "CARD.FX_WOUND": { cost: -1, rarity: "status", keywords: ["Unplayable", "Ethereal"] },
    "CARD.FX_SPARK": {
      cost: "X",
      rarity: "rare",
      description: "Gain [star:2].",
      description_raw: "Gain {Stars:starIcons()}.",
      vars: { Stars: 2, StarCost: 3 },
      fullArt: true,
    },
    "CARD.FX_OLD_NAME": { cost: 2, rarity: "common", description: "Old fixture text." },
    "CARD.FX_NEW_NAME": { cost: 1, rarity: "uncommon", description: "New fixture text." },
    "CARD.FX_LATE": { cost: 0, rarity: "common", description: "" },
  },
  CARD_META: {
    "CARD.FX_STRIKE": { type: "attack", color: "ironclad", name: "Fixture Strike" },
    "CARD.FX_WOUND": { type: "status", color: "status" },
    "CARD.FX_SPARK": { type: "skill", color: "regent", name: "Fixture Spark!" },
    "CARD.FX_PRISM": { type: "attack", color: "colorless", typeVariants: ["attack", "skill", "power"] },
    "CARD.FX_OLD_NAME": { type: "skill", color: "silent", until: "v0.100.0", renamedTo: "CARD.FX_NEW_NAME" },
    "CARD.FX_NEW_NAME": { type: "power", color: "silent", name: "Fixture New Name" },
    "CARD.FX_LATE": { type: "attack", color: "defect", since: "v0.101.0" },
  },
  cardOverrides: {
    _comment: "fixture corrections",
    "CARD.FX_SPARK": { description: "Gain [star:2]. (corrected)" },
    "CARD.FX_GHOST": { description: "Only an override.", cost: 0 },
  },
  RELIC_META: {
    "RELIC.FX_CHARM": { rarity: "common", pool: "shared" },
    "RELIC.FX_KINGS_CUP": { rarity: "rare", pool: "ironclad", name: "Fixture King's Cup" },
    "RELIC.FX_OLD_CHARM": { rarity: "shop", pool: "shared", until: "v0.100.0", renamedTo: "RELIC.FX_CHARM" },
  },
  RELIC_NAME_OVERRIDES: {
    "RELIC.FX_KINGS_CUP": "Override King's Cup",
    "RELIC.FX_OLD_CHARM": "Fixture Old Charm's Name",
    "RELIC.FX_JESTERS_HAT": "Fixture Jester's Hat",
  },
  RELIC_DESCRIPTIONS: {
    "RELIC.FX_CHARM": { description: "Gain [gold]3[/gold] fixture points." },
    "RELIC.FX_KINGS_CUP": { description: "Fixture cup text." },
  },
  POTION_RARITIES: { "POTION.FX_TONIC": "common" },
  POTION_DETAILS: { "POTION.FX_TONIC": { description: "Gain [energy:1].", pool: "shared", rarity: "common" } },
  EVENT_META: { "EVENT.FX_FOUNTAIN": { name: "The Fixture Fountain" }, "EVENT.FX_CAVE": {} },
  POWER_DATA: {
    FX_MIGHT: { type: "buff", image_url: "/static/images/powers/fx_might.png" },
    FX_GLOOM: { type: "debuff", image_url: null },
  },
  BETA_DATA: {
    cards: {
      "CARD.FX_BETA": { cost: 2, rarity: "rare", description: "Fixture beta card." },
      "CARD.FX_STRIKE": { cost: 5, rarity: "rare", description: "Beta strike.", fullArt: true },
    },
    relics: { "RELIC.FX_BETA_CHARM": { description: "Fixture beta charm." } },
    encounters: { FX_BETA_FIGHT: { monster_ids: ["FX_SLIME"] } },
    potions: { "POTION.FX_BETA_TONIC": { description: "Fixture beta tonic.", pool: "event", rarity: "rare" } },
  },
  DESCRIPTION_KEYWORDS: ["Fixture", "Retain"],
};

export const FIXTURE_MONSTER_DATA: MonsterData = {
  monsters: {
    FX_SLIME: monster("Fixture Slime", {
      moves: [
        {
          id: "FX_SPIT",
          name: "Fixture Spit",
          intent: "Attack + Debuff",
          damage: { normal: 4, ascension: 5, hit_count: null },
          block: null,
          heal: null,
          powers: [{ power_id: "FX_GLOOM", amount: 1, target: "player" }],
        },
      ],
      image_url: "/static/images/monsters/fx_slime.png",
    }),
    FX_WALL: monster("Fixture Wall", { type: "elite", min_hp: 9999, max_hp: 9999 }),
    FX_SHADE: monster("Fixture Shade", { min_hp: 20, max_hp: null, min_hp_ascension: 22 }),
    FX_GHOST: monster("Fixture Ghost", { type: "boss", min_hp: null, max_hp: null }),
    FX_TWIN: monster("Fixture Twin"),
  },
  encounters: {
    FX_SLIMES_NORMAL: { monster_ids: ["FX_SLIME", "FX_SHADE", "FX_SLIME", "FX_MISSING"] },
    FX_TWIN: { monster_ids: ["FX_SLIME", "FX_WALL"] },
    FX_EMPTY: { monster_ids: [] },
  },
};
