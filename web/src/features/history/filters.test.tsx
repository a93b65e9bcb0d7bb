import { act, renderHook } from "@testing-library/react";
import { DEFAULT_FILTER_STATE, hasActiveFilters, toStatsFilter, useFilters, type RunFilterState } from "./filters";

beforeEach(() => localStorage.clear());

const state = (fields: Partial<RunFilterState>): RunFilterState => ({ ...DEFAULT_FILTER_STATE, ...fields });

describe("the native filter of a stored state", () => {
  // [what, state, history filter, statistics filter]
  const cases: [string, Partial<RunFilterState>, object | null, object | null][] = [
    ["a fresh install", {}, { game_mode: ["standard"] }, { game_mode: ["standard"] }],
    ["game mode All and nothing else", { game_mode: [] }, null, null],
    [
      "characters, results and two game modes",
      { characters: ["CHARACTER.IRONCLAD", "CHARACTER.SILENT"], results: ["win"], game_mode: ["standard", "daily"] },
      { characters: ["CHARACTER.IRONCLAD", "CHARACTER.SILENT"], results: ["win"], game_mode: ["standard", "daily"] },
      { characters: ["CHARACTER.IRONCLAD", "CHARACTER.SILENT"], results: ["win"], game_mode: ["standard", "daily"] },
    ],
    ["an ascension range", { game_mode: [], ascension: { min: "3", max: "10" } }, { ascension_min: 3, ascension_max: 10 }, { ascension_min: 3, ascension_max: 10 }],
    ["only a lower bound", { game_mode: [], ascension: { min: "4" } }, { ascension_min: 4 }, { ascension_min: 4 }],
    ["a single ascension", { game_mode: [], ascension: { min: "7", max: "7" } }, { ascension_min: 7, ascension_max: 7 }, { ascension_min: 7, ascension_max: 7 }],
    ["the last act only on the history page", { game_mode: [], acts: "ACT.ACT_II" }, { last_act: "ACT.ACT_II" }, null],
    ["the history page's mode", { game_mode: [], mode: "solo" }, { player_count: "solo" }, null],
    ["the statistics pages' players", { game_mode: [], player_count: "multi" }, null, { player_count: "multi" }],
    ["a version", { game_mode: [], build_version: "v0.99.1" }, { build_versions: ["v0.99.1"] }, { build_versions: ["v0.99.1"] }],
  ];

  test.each(cases)("%s", (_, fields, history, stats) => {
    expect(toStatsFilter(state(fields), "history")).toEqual(history);
    expect(toStatsFilter(state(fields), "stats")).toEqual(stats);
  });
});

describe("active filters", () => {
  test.each<[Partial<RunFilterState>, boolean]>([
    [{}, false],
    [{ game_mode: [] }, false],
    [{ game_mode: ["daily"] }, true],
    [{ game_mode: ["standard", "daily"] }, true],
    [{ characters: ["CHARACTER.GONE"] }, true],
    [{ acts: "ACT.ACT_III" }, true],
    [{ ascension: { min: "0", max: "0" } }, true],
    [{ build_version: "v0.99.1" }, true],
  ])("%j gives %s", (fields, active) => {
    expect(hasActiveFilters(state(fields))).toBe(active);
  });
});

describe("useFilters", () => {
  // [stored text of varn:history-game_mode and -ascension, read game_mode, read ascension]
  test.each<[string | null, string | null, string[], unknown]>([
    [null, null, ["standard"], null],
    ['"daily"', '{"min":"3"}', ["daily"], { min: "3" }],
    ["false", "5", [], null],
    ['""', "{}", [], null],
    ["null", '"3"', [], null],
    ['["standard","custom"]', '{"max":"9"}', ["standard", "custom"], { max: "9" }],
    ["{broken", "[1,2]", ["standard"], null],
  ])("stored game mode %s and ascension %s", (gameMode, ascension, readMode, readAscension) => {
    if (gameMode !== null) localStorage.setItem("varn:history-game_mode", gameMode);
    if (ascension !== null) localStorage.setItem("varn:history-ascension", ascension);
    const { result } = renderHook(() => useFilters("history"));
    expect(result.current.filter.game_mode).toEqual(readMode);
    expect(result.current.filter.ascension).toEqual(readAscension);
  });

  test("lists and texts of the wrong shape read as their defaults", () => {
    localStorage.setItem("varn:history-characters", "false");
    localStorage.setItem("varn:history-results", '"win"');
    localStorage.setItem("varn:history-build_version", "5");
    const { result } = renderHook(() => useFilters("history"));
    expect(result.current.filter).toEqual(DEFAULT_FILTER_STATE);
  });

  test("a first visit writes all eight keys with their defaults", () => {
    renderHook(() => useFilters("stats"));
    const stored = Object.fromEntries(
      Object.keys(DEFAULT_FILTER_STATE).map((field) => [field, JSON.parse(localStorage.getItem(`varn:stats-${field}`)!)]),
    );
    expect(stored).toEqual(DEFAULT_FILTER_STATE);
  });

  test("setters, the ascension range and the reset; prefixes keep separate states", () => {
    const history = renderHook(() => useFilters("history"));
    const stats = renderHook(() => useFilters("stats"));
    act(() => {
      history.result.current.setMode("multi");
      history.result.current.setAscension("2", "2");
      history.result.current.setGameMode([]);
    });
    expect(history.result.current.filter).toMatchObject({ mode: "multi", ascension: { min: "2", max: "2" }, game_mode: [] });
    expect(history.result.current.hasActiveFilters).toBe(true);
    expect(localStorage.getItem("varn:history-mode")).toBe('"multi"');
    expect(stats.result.current.filter.player_count).toBeNull();
    expect(localStorage.getItem("varn:stats-mode")).toBe("null");

    act(() => history.result.current.setAscension(null, null));
    expect(history.result.current.filter.ascension).toBeNull();

    act(() => history.result.current.resetFilters());
    expect(history.result.current.filter).toEqual(DEFAULT_FILTER_STATE);
    expect(history.result.current.hasActiveFilters).toBe(false);
  });
});
