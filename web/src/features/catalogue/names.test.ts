import { eventOptionId, eventOptionLabel, prettifyId } from "./names";
import { compareVersion, parseVersion } from "./versions";

describe("prettifyId", () => {
  it.each([
    ["CARD.SOME_NEW_CARD", "Some New Card"],
    ["RELIC.FX_CHARM", "Fx Charm"],
    ["CHARACTER.FX_HERO", "Fx Hero"],
    ["ACT.FX_WILDS", "Fx Wilds"],
    ["ENCOUNTER.FX_SLIMES_NORMAL", "Fx Slimes Normal"],
    ["EVENT.FX_CAVE", "Fx Cave"],
    ["POTION.FX_TONIC", "Fx Tonic"],
    ["MONSTER.FX_SLIME", "Fx Slime"],
    ["Monster.FX_SLIME", "Fx Slime"],
    ["monster.FX_SLIME", "Monster.Fx Slime"],
    ["ENCHANTMENT.FX_SHARP", "Fx Sharp"],
    ["MODIFIER.FX_FAST", "Fx Fast"],
    ["EVENT_OPTION.SOME_EVENT.LEAVE", "Event Option.Some Event.Leave"],
    ["CHARACTER_SHORT.FX_HERO", "Character Short.Fx Hero"],
    ["POWER.FX_MIGHT", "Power.Fx Might"],
    ["RELIC.FX_KING'S_CUP", "Fx King'S Cup"],
    ["CARD.FX_2ND_WIND", "Fx 2nd Wind"],
    ["NODOT", "Nodot"],
  ])("%s gives %s", (id, expected) => {
    expect(prettifyId(id)).toBe(expected);
  });
});

describe("event options", () => {
  it.each([
    ["FX_FOUNTAIN.pages.INITIAL.options.TAKE_ALL.title", "Take All", "EVENT_OPTION.FX_FOUNTAIN.TAKE_ALL"],
    ["fx_fountain.PAGES.second.OPTIONS.leave_now.TITLE", "Leave Now", "EVENT_OPTION.FX_FOUNTAIN.LEAVE_NOW"],
    ["FX_FOUNTAIN.pages.INITIAL.title", "Fx Fountain", null],
    ["x.pages.INITIAL.y.title", "x.pages.INITIAL.y.title", null],
    ["FX.pages.A.B.options.TAKE.title", "Take", null],
    ["", "Unknown", null],
  ])("%s", (path, label, id) => {
    expect(eventOptionLabel(path)).toBe(label);
    expect(eventOptionId(path)).toBe(id);
  });
});

describe("versions", () => {
  it.each([
    ["v0.99.1", [0, 99, 1]],
    ["0.99.1", [0, 99, 1]],
    ["v1.2", null],
    ["V0.99.1", null],
    ["v0.99.1-beta", null],
    [" v0.99.1", null],
    ["", null],
    [undefined, null],
  ])("parseVersion(%j)", (text, expected) => {
    expect(parseVersion(text)).toEqual(expected);
  });

  it("compares major, then minor, then patch", () => {
    expect(compareVersion([0, 99, 1], [0, 100, 0])).toBe(-1);
    expect(compareVersion([1, 0, 0], [0, 100, 9])).toBe(1);
    expect(compareVersion([0, 99, 1], [0, 99, 1])).toBe(0);
  });
});
