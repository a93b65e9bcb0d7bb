// The importer on a tiny invented data folder held in memory: mapping, checks and messages.
import { iconTags, importGameData, renderTemplate } from "../../../scripts/import-gamedata.mjs";

const WIKI = "/data/sts2-wiki-v0.99.1";
const ARCHIVE = "/data/spire-archive";

const FILES: Record<string, unknown> = {
  [`${WIKI}/cards.json`]: [
    {
      loc_key: "FX_STRIKE", title: "Fixture Strike", energy_cost: 1, type: "Attack", rarity: "Basic",
      character: "Ironclad", keywords: ["Exhaust"],
      vars: [{ type: "Damage", base_value: 6 }, { type: "Weak", base_value: 1 }],
      upgrades: [{ var: "Damage", amount: 3 }, { var: "Weak", amount: 1 }, { action: "remove_keyword", keyword: "Exhaust" }],
      description_template: "Zap {Damage:diff()} fixtures.\nGive {WeakPower:diff()} [gold]Weak[/gold].",
    },
    {
      loc_key: "FX_ODD", title: "Fx Odd", energy_cost: 2, type: "Skill", rarity: "Mythic", character: "Colorless",
      vars: [], description_template: "Keep {Calculated:diff()} widgets.",
    },
  ],
  [`${ARCHIVE}/cards.json`]: [
    { id: "FX_STRIKE", cost: 1, upgrade: { cost: 0 }, description: "Zap 6 fixtures." },
    { id: "FX_ODD", cost: 2, upgrade: {}, description: "Get [E][E] and 4 widgets." },
    { id: "FX_NEWER", name: "Fixture Newer", cost: 1, rarity: "Rare", keywords: [], description: "Fixture newer card." },
  ],
  [`${WIKI}/monsters.json`]: [{ class_name: "FxSlime", loc_key: "FX_SLIME", title: "Fixture Slime", min_hp: 8, max_hp: 9, moves: [] }],
  [`${WIKI}/encounters.json`]: [
    { loc_key: "FX_SLIMES_NORMAL", title: "Fixture Slimes", room_type: "Monster", monsters: ["FxSlime", "FxSlime"] },
    { loc_key: "FX_LOST", room_type: "Elite", monsters: ["FxNobody"] },
  ],
  [`${WIKI}/powers.json`]: [{ loc_key: "WEAK_POWER", title: "Weak", type: "Debuff" }],
  [`${ARCHIVE}/powers.json`]: "{ this is not json",
  [`${ARCHIVE}/localization/fr.json`]: {
    cards: { FX_STRIKE: { name: "Frappe de test", description: "Zappe 6 gadgets. [E]" } },
    powers: { WEAK_POWER: { name: "Faible" } },
  },
};

const read = (path: string) => {
  if (!(path in FILES)) return null;
  const value = FILES[path];
  return typeof value === "string" ? value : JSON.stringify(value);
};

describe("importGameData", () => {
  const result = importGameData("/data", read);
  const report = result.report.lines.join("\n");

  it("maps v0.99.1 cards: prefixed ids, lower-case values, template variables and upgrades", () => {
    expect(result.tables.cardDetails["CARD.FX_STRIKE"]).toEqual({
      cost: 1,
      rarity: "basic",
      vars: { Damage: 6, WeakPower: 1 },
      upgrade: { damage: "+3", weakpower: "+1", remove_exhaust: 1, cost: 0 },
      keywords: ["Exhaust"],
      description: "Zap 6 fixtures.\nGive 1 Weak.",
      description_raw: "Zap {Damage:diff()} fixtures.\nGive {WeakPower:diff()} [gold]Weak[/gold].",
    });
    expect(result.tables.CARD_META["CARD.FX_STRIKE"]).toEqual({ type: "attack", color: "ironclad", name: "Fixture Strike" });
  });

  it("leaves out what it cannot fill and says so; cards only the newer data has are beta", () => {
    const odd = result.tables.cardDetails["CARD.FX_ODD"]!;
    expect(odd.rarity).toBeUndefined();
    expect(odd.description).toBe("Get [energy:2] and 4 widgets.");
    expect(report).toContain('card rarity of CARD.FX_ODD: "mythic" is outside the value set; left out');
    expect(Object.keys(result.tables.BETA_DATA.cards!)).toEqual(["CARD.FX_NEWER"]);
    expect(result.tables.CARD_META["CARD.FX_NEWER"]).toBeUndefined();
  });

  it("maps encounter monsters by class and drops encounters naming unknown monsters", () => {
    expect(result.monsterData.encounters).toEqual({ FX_SLIMES_NORMAL: { monster_ids: ["FX_SLIME", "FX_SLIME"] } });
    expect(report).toContain("ENCOUNTER.FX_LOST: unknown monsters FX_NOBODY; left out");
    expect(result.monsterData.monsters.FX_SLIME).toMatchObject({ name: "Fixture Slime", type: "normal", min_hp: 8, max_hp: 9 });
  });

  it("names malformed and missing files and carries on", () => {
    expect(report).toContain("powers.json: cannot be read (");
    expect(report).toContain("relics.json: missing; its tables stay empty");
    expect(result.tables.POWER_DATA).toEqual({ WEAK: { type: "debuff", image_url: null } });
  });

  it("writes localized texts under catalogue keys and reports missing ones", () => {
    expect(result.texts.gameNames.fra).toEqual({ "CARD.FX_STRIKE": "Frappe de test" });
    expect(result.texts.powerNames.fra).toEqual({ WEAK: "Faible" });
    expect(result.texts.powerNames.eng).toEqual({ WEAK: "Weak" });
    expect(result.texts.cardDescriptions.fra).toEqual({ "CARD.FX_STRIKE": { description: "Zappe 6 gadgets. [energy:1]" } });
    expect(result.texts.betaExtras.eng).toEqual({ "CARD.FX_NEWER": "Fixture Newer" });
    expect(report).toContain("fra CARD. names: 1 catalogue keys missing: CARD.FX_ODD");
  });

  it("an empty folder gives empty tables, never an exception", () => {
    const empty = importGameData("/nowhere", () => null);
    expect(empty.tables.cardDetails).toEqual({});
    expect(empty.monsterData).toEqual({ monsters: {}, encounters: {} });
  });
});

describe("renderTemplate at upgrade level 0", () => {
  it.each([
    ["Zap {Zaps:diff()} fixtures.", { Zaps: 6 }, "Zap 6 fixtures."],
    ["Give {GloomPower:diff()} [gold]Gloom[/gold].", { Gloom: 2 }, "Give 2 Gloom."],
    ["Pick {Picks:diff()} {Picks:plural:widget|widgets}.", { Picks: 1 }, "Pick 1 widget."],
    ["Pick {Picks:diff()} {Picks:plural:widget|widgets}.", { Picks: 3 }, "Pick 3 widgets."],
    ["Get {Juice:energyIcons()}. A 0{energyPrefix:energyIcons(1)} widget.", { Juice: 2 }, "Get [energy:2]. A 0[energy:1] widget."],
    ["Get {Glints:starIcons()} or {singleStarIcon}.", { Glints: 3 }, "Get [star:3] or [star:1]."],
    ["Polish {IfUpgraded:show:EVERY widget|one widget}.", {}, "Polish one widget."],
    ["Zap.{InCombat:\n(Zaps {CalculatedZaps:diff()} times)|}", {}, "Zap."],
    ["The next {N:cond:>1?{N:diff()} widgets are|widget is} shiny.", { N: 1 }, "The next widget is shiny."],
    ["The next {N:cond:>1?{N:diff()} widgets are|widget is} shiny.", { N: 2 }, "The next 2 widgets are shiny."],
    ["Zap {CalculatedZaps:diff()} fixtures.", {}, null],
    ["Broken {Zaps", { Zaps: 1 }, null],
  ])("%j", (template, vars, expected) => {
    expect(renderTemplate(template, vars)).toBe(expected);
  });

  it("keeps colour tags for relic texts when asked, and turns icon runs into tags", () => {
    expect(renderTemplate("Keep [blue]{Shine}[/blue] shine.", { Shine: 4 }, { keepColours: true })).toBe("Keep [blue]4[/blue] shine.");
    expect(iconTags("Get [E][E][E]. Get [S].")).toBe("Get [energy:3]. Get [star:1].");
  });
});
