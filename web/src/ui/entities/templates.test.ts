import {
  actDisplayName,
  applyUpgradeValue,
  extractGoldKeywords,
  formatDuration,
  killedByDisplayName,
  lookupTemplateVar,
  resolveChoose,
  resolveDescription,
  removeUnresolvedConstructs,
  characterDisplayName,
  characterColor,
} from ".";
import { suffixOnlyVariables } from "./templateVars.js";

const slice = (text: string | null, r: { start: number; end: number }) => text!.slice(r.start, r.end);

describe("resolveDescription", () => {
  test.each([
    {
      what: "diff upgraded",
      template: "Deal {Damage:diff()} damage.",
      vars: { Damage: 6 },
      upgrade: { damage: "+3" },
      up: true,
      text: "Deal 9 damage.",
      changed: ["9"],
    },
    {
      what: "diff not upgraded",
      template: "Deal {Damage:diff()} damage.",
      vars: { Damage: 6 },
      upgrade: { damage: "+3" },
      up: false,
      text: "Deal 6 damage.",
      changed: [],
    },
    {
      what: "inverseDiff is removed",
      template: "Lose {Hp:inverseDiff()} HP.",
      vars: { Hp: 3 },
      upgrade: null,
      up: false,
      text: "Lose  HP.",
      changed: [],
    },
    {
      what: "upgrade lacking the variables changes nothing",
      template: "gain {Energy:energyIcons()} and draw {Cards:diff()} additional {Cards:plural:card|cards}.",
      vars: { Energy: 1, Cards: 1 },
      upgrade: { cost: 2 },
      up: true,
      text: "gain [energy:1] and draw 1 additional card.",
      changed: [],
    },
    {
      what: "IfUpgraded with | upgraded",
      template: "{IfUpgraded:show:Twice|Once}.",
      vars: {},
      upgrade: {},
      up: true,
      text: "Twice.",
      changed: ["Twice"],
    },
    {
      what: "IfUpgraded with | plain",
      template: "{IfUpgraded:show:Twice|Once}.",
      vars: {},
      upgrade: {},
      up: false,
      text: "Once.",
      changed: [],
    },
    {
      what: "IfUpgraded without | upgraded",
      template: "A{IfUpgraded:show:B}C",
      vars: {},
      upgrade: {},
      up: true,
      text: "AC",
      changed: [],
    },
    {
      what: "IfUpgraded without | plain",
      template: "A{IfUpgraded:show:B}C",
      vars: {},
      upgrade: {},
      up: false,
      text: "AC",
      changed: [],
    },
    {
      what: "plural one",
      template: "Draw {Cards} {Cards:plural:card|cards}.",
      vars: { Cards: 1 },
      upgrade: null,
      up: false,
      text: "Draw 1 card.",
      changed: [],
    },
    {
      what: "plural upgraded to many",
      template: "Draw {Cards} {Cards:plural:card|cards}.",
      vars: { Cards: 1 },
      upgrade: { cards: "+1" },
      up: true,
      text: "Draw 2 cards.",
      changed: ["2"],
    },
    {
      what: "plural of an unknown variable is removed",
      template: "x {Nope:plural:a|b} y",
      vars: { Cards: 1 },
      upgrade: null,
      up: false,
      text: "x  y",
      changed: [],
    },
    {
      what: "bare {Name} without value stays",
      template: "Gain {Icon} now.",
      vars: { Cards: 1 },
      upgrade: null,
      up: false,
      text: "Gain {Icon} now.",
      changed: [],
    },
    {
      what: "cond and unknown constructs go",
      template: "a{X:cond:>1?{X} times|once}b{Y:foo()}c",
      vars: {},
      upgrade: null,
      up: false,
      text: "abc",
      changed: [],
    },
    {
      what: "tags stripped, tokens kept",
      template: "[gold]Block[/gold] [blue]x[/blue] [energy:2] [star:1]",
      vars: null,
      upgrade: null,
      up: false,
      text: "Block x [energy:2] [star:1]",
      changed: [],
    },
    {
      what: "fixed icons",
      template: "{E:energyIcons(2)} {S:starIcons(3)}",
      vars: null,
      upgrade: null,
      up: false,
      text: "[energy:2] [star:3]",
      changed: [],
    },
    {
      what: "icon default without vars",
      template: "{E:energyIcons()}",
      vars: null,
      upgrade: null,
      up: false,
      text: "[energy:1]",
      changed: [],
    },
    {
      what: "digits inside an energy token",
      template: "Gain {E:energyIcons()}.",
      vars: { E: 1 },
      upgrade: { e: "+1" },
      up: true,
      text: "Gain [energy:2].",
      changed: ["2"],
    },
    { what: "empty template", template: "", vars: null, upgrade: null, up: true, text: null, changed: [] },
  ])("$what", ({ template, vars, upgrade, up, text, changed }) => {
    const result = resolveDescription(
      template,
      vars as Record<string, number> | null,
      upgrade as Record<string, string | number> | null,
      up,
    );
    expect(result.text).toBe(text);
    expect(result.changedRanges.map((r) => slice(result.text, r))).toEqual(changed);
  });

  test("change ranges count UTF-16 units (a character outside the BMP is two)", () => {
    const result = resolveDescription("😀 {IfUpgraded:show:ab|c} {D}", { D: 1 }, { d: "+1" }, true);
    expect(result.text).toBe("😀 ab 2");
    expect(result.changedRanges).toEqual([
      { start: 3, end: 5 },
      { start: 6, end: 7 },
    ]);
  });

  test("a branch cannot hold a placeholder: the inner value is filled and the construct removed", () => {
    expect(resolveDescription("a{IfUpgraded:show:{D} more|less}b", { D: 4 }, null, true).text).toBe("ab");
  });
});

test.each([
  ["skill", "S"],
  ["power", "P"],
  ["quest", "A"],
  ["SKILL", "S"],
])("choose with %s takes branch %s; a choose inside the chosen branch stays", (type, branch) => {
  expect(resolveChoose("x{T:choose(Attack|Skill|Power):A|S|P}y", type)).toBe(`x${branch}y`);
  expect(resolveChoose("{T:choose(Attack):{U:choose(Attack):in}}", "attack")).toBe("{U:choose(Attack):in}");
});

test.each([
  ["a{X:y{Z:w}q}b{C:d}", "ab"],
  ["keep {Name} and {} and {:diff()}", "keep {Name} and {} and {:diff()}"],
  ["a{X:unclosed", "a{X:unclosed"],
])("removeUnresolvedConstructs(%s)", (text, out) => expect(removeUnresolvedConstructs(text)).toBe(out));

describe("variable lookup", () => {
  const upgrade = { damage: "+3", strength: "+1", vulnerablepower: "+2", cards: "+1" };
  test.each([
    ["Damage", "+3"], // case-insensitive
    ["StrengthPower", "+1"], // trailing "power" cut
    ["Vulnerable", "+2"], // power cut on the key
    ["ExtraCards", "+1"], // suffix: rule 4
    ["Block", undefined],
  ])("%s finds %s", (name, value) => expect(lookupTemplateVar(upgrade, name)).toBe(value));

  test("a key holding null is no value; the importer reports suffix-only matches", () => {
    expect(lookupTemplateVar({ Damage: null }, "Damage")).toBeUndefined();
    expect(suffixOnlyVariables("Draw {ExtraCards} and {Damage}.", { Damage: 1, Cards: 2 }, { cards: "+1" })).toEqual([
      { name: "ExtraCards", source: "vars", key: "Cards" },
      { name: "ExtraCards", source: "upgrade", key: "cards" },
    ]);
  });

  test.each([
    [6, "+3", 9],
    [6, "-1", 5],
    [6, -1, 5],
    [6, 2, 2],
    ["*", 1, 1],
  ])("applyUpgradeValue(%s, %s) = %s", (base, up, out) => expect(applyUpgradeValue(base, up)).toBe(out));
});

test("extractGoldKeywords reads gold tags in any case, trimmed", () => {
  expect([...extractGoldKeywords("[gold] Sly [/gold] and [GOLD]Doom[/gold] [gold]a[x]b[/gold]")]).toEqual([
    "Sly",
    "Doom",
  ]);
  expect(extractGoldKeywords(null).size).toBe(0);
});

describe("display rules", () => {
  test.each([
    [0, "0m 00s"],
    [9, "0m 09s"],
    [247, "4m 07s"],
    [3599, "59m 59s"],
    [3600, "1h 00m"],
    [3900, "1h 05m"],
  ])("formatDuration(%s) = %s", (s, out) => expect(formatDuration(s)).toBe(out));

  test.each([
    ["ENCOUNTER.SLIME_BOSS", "Slime"],
    ["ENCOUNTER.GREMLIN_GANG_ELITE", "Gremlin Gang"],
    ["ENCOUNTER.TWO_THIEVES_NORMAL", "Two Thieves"],
    ["ENCOUNTER.BOSSY_NORMALITY_WEAK", "Bossy Normality Weak"],
    ["EVENT.DEAD_ADVENTURER", "Dead Adventurer"],
    ["NONE.NONE", null],
    ["", null],
    [null, null],
  ])("killedByDisplayName(%s) = %s", (id, out) => expect(killedByDisplayName(id)).toBe(out));

  test("names and colours of characters and acts", () => {
    expect(characterDisplayName("CHARACTER.IRONCLAD")).toBe("Ironclad");
    expect(characterDisplayName("CHARACTER.THE_SILENT")).toBe("The Silent");
    expect(actDisplayName("ACT.OVERGROWTH")).toBe("Overgrowth");
    expect(actDisplayName("")).toBe("—");
    expect(characterColor("CHARACTER.IRONCLAD")).toBe("#e53e3e");
    expect(characterColor("CHARACTER.WATCHER")).toBe("#a0aec0");
  });
});
