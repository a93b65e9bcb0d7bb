import { act, renderHook, waitFor } from "@testing-library/react";
import { createCloudClient, type CloudClient } from "../cloud";
import { interceptCloud, json, type Route, type SeenRequest } from "../cloud/testCloud";
import { getLogEntries } from "../diagnostics";
import {
  aggregateOverview,
  COMPARE_CACHE_KEY,
  comparisonKey,
  fetchCardPickRates,
  fetchCommunityDamageTaken,
  fetchCommunityDeathHp,
  fetchCommunityDeathStats,
  fetchCommunityDeckSizes,
  fetchCommunityGoldByAct,
  fetchCommunityHpByAct,
  fetchCommunityOverview,
  fetchCommunityRunDuration,
  fetchCommunityStreaks,
  fetchCommunityWinrates,
  fetchDailyStats,
  fetchRelicStats,
  fetchStatsMetadata,
  lookupCompareCache,
  readCompareCache,
  storeCompareCache,
  useCommunityComparison,
  type CommunityData,
  type ComparisonFilter,
  type StatsTab,
} from ".";

vi.mock("../../native/bridge");

let projects = 0;
function newClient(): CloudClient {
  projects += 1;
  return createCloudClient(`http://community${projects}.cloud.test`, "sb_publishable_test")!;
}

const EMPTY: CommunityData = {
  overview: null,
  winrates: [],
  deaths: [],
  deckSizes: [],
  damageTaken: [],
  streaks: null,
  dailyStats: [],
  deathHp: [],
  hpByAct: [],
  goldByAct: [],
  runDuration: [],
  cardPicks: null,
  cardCorrelation: null,
  relicStats: null,
  potionStats: null,
};

/** Query parameters other than the column list, as "name=value" texts. */
const filters = (request: SeenRequest) =>
  [...request.query.entries()].filter(([name]) => name !== "select").map(([name, value]) => `${name}=${value}`);

beforeEach(() => localStorage.clear());
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe("comparison cache", () => {
  test.each([
    [1_800_000, true],
    [1_800_001, false],
  ])("an entry %i ms old is fresh: %s", (age, fresh) => {
    storeCompareCache("k", EMPTY, 1_000);
    expect(lookupCompareCache("k", 1_000 + age)).toEqual(fresh ? EMPTY : null);
    expect(readCompareCache().map((e) => e.key)).toEqual(fresh ? ["k"] : []);
  });

  test("six stores keep the last five, and a lookup moves to the front keeping its time", () => {
    for (let i = 1; i <= 6; i++) storeCompareCache(`k${i}`, EMPTY, i);
    expect(readCompareCache().map((e) => e.key)).toEqual(["k6", "k5", "k4", "k3", "k2"]);
    expect(lookupCompareCache("k3", 100)).toEqual(EMPTY);
    expect(readCompareCache().map((e) => [e.key, e.ts])).toEqual([
      ["k3", 3],
      ["k6", 6],
      ["k5", 5],
      ["k4", 4],
      ["k2", 2],
    ]);
    // Storing a key again renews its time.
    storeCompareCache("k2", EMPTY, 200);
    expect(readCompareCache()[0]).toMatchObject({ key: "k2", ts: 200 });
    expect(readCompareCache()).toHaveLength(5);
  });

  test.each(["{not json", '{"key":"k"}', ""])("stored text %j reads as an empty cache", (text) => {
    localStorage.setItem(COMPARE_CACHE_KEY, text);
    expect(readCompareCache()).toEqual([]);
    expect(lookupCompareCache("k")).toBeNull();
  });

  test("a full storage is ignored", () => {
    const spy = vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    expect(() => storeCompareCache("k", EMPTY)).not.toThrow();
    spy.mockRestore();
  });
});

describe("overview aggregation", () => {
  test.each([
    [
      "weighted by runs",
      [
        { total_runs: 3, total_wins: 1, total_losses: 2, total_abandons: 0, avg_run_time_ms: 1000, avg_ascension: 2 },
        { total_runs: 1, total_wins: 1, total_losses: 0, total_abandons: 0, avg_run_time_ms: 2000, avg_ascension: 10 },
      ],
      { total_runs: 4, total_wins: 2, total_losses: 2, total_abandons: 0, global_winrate: "50.00", avg_run_time_ms: 1250, avg_ascension: 4 },
    ],
    [
      "missing averages count 0, time rounded, ascension not",
      [{ total_runs: 3, total_wins: 1, total_losses: 1, total_abandons: 1, avg_run_time_ms: 1001, avg_ascension: null }, { total_runs: 0, total_wins: null, total_losses: null, total_abandons: null, avg_run_time_ms: null, avg_ascension: 7 }],
      { total_runs: 3, total_wins: 1, total_losses: 1, total_abandons: 1, global_winrate: "33.33", avg_run_time_ms: 1001, avg_ascension: 0 },
    ],
    ["no rows", [], { total_runs: 0, total_wins: 0, total_losses: 0, total_abandons: 0, global_winrate: "0", avg_run_time_ms: 0, avg_ascension: 0 }],
  ])("%s", (_name, rows, expected) => {
    expect(aggregateOverview(rows)).toEqual(expected);
  });
});

describe("fetchers", () => {
  const filter = { game_mode: "standard", player_count: "multi", character: "IRONCLAD", ascension: 0, from: "2026-01-01", to: "2026-01-31" };
  const mode = ["game_mode=eq.standard", "player_count=gt.1"];
  test.each<[string, (c: CloudClient) => Promise<unknown>, string, string, string[]]>([
    ["overview", (c) => fetchCommunityOverview(filter, c), "community_overview", "*", mode],
    ["win rates", (c) => fetchCommunityWinrates(filter, c), "community_winrates", "*", ["order=character.asc,ascension.asc", "character=eq.IRONCLAD", "ascension=eq.0", ...mode]],
    ["deaths", (c) => fetchCommunityDeathStats(filter, c), "community_death_stats", "*", ["order=death_count.desc", "character=eq.IRONCLAD", "ascension=eq.0", ...mode]],
    ["damage taken", (c) => fetchCommunityDamageTaken(filter, c), "community_damage_taken", "*", ["order=avg_damage.desc", "character=eq.IRONCLAD", "ascension=eq.0", ...mode]],
    ["daily", (c) => fetchDailyStats(filter, c), "community_daily_stats", "*", ["order=day.asc", "character=eq.IRONCLAD", "day=gte.2026-01-01", "day=lte.2026-01-31", ...mode]],
    ["deck sizes", (c) => fetchCommunityDeckSizes(filter, c), "community_deck_sizes", "character,build_id,result,deck_size,run_count", ["character=eq.IRONCLAD", ...mode]],
    ["hp by act", (c) => fetchCommunityHpByAct(filter, c), "community_hp_by_act", "act_index,result,avg_hp,run_count", ["character=eq.IRONCLAD", ...mode]],
    ["death hp", (c) => fetchCommunityDeathHp(filter, c), "community_death_hp", "final_max_hp,result,run_count", ["character=eq.IRONCLAD", ...mode]],
    ["gold by act", (c) => fetchCommunityGoldByAct(filter, c), "community_gold_by_act", "act_index,result,avg_gained,avg_stolen,avg_spent,avg_lost,run_count", ["character=eq.IRONCLAD", ...mode]],
    ["run duration", (c) => fetchCommunityRunDuration(filter, c), "community_run_duration", "run_time_minutes,result,run_count", ["character=eq.IRONCLAD", ...mode]],
    ["streaks", (c) => fetchCommunityStreaks(c), "community_player_leaderboard", "best_win_streak", ["best_win_streak=gt.0"]],
    ["metadata", (c) => fetchStatsMetadata(c), "community_stats_metadata", "last_refreshed_at,total_runs,total_contributors", ["id=eq.1"]],
  ])("%s: one request with its columns, order and filters", async (_name, call, viewName, select, expected) => {
    const cloud = interceptCloud({});
    await call(newClient());
    expect(cloud.paths()).toEqual([`GET /rest/v1/${viewName}`]);
    expect(cloud.seen[0]!.query.get("select")).toBe(select);
    expect(filters(cloud.seen[0]!).sort()).toEqual([...expected].sort());
  });

  test("solo is exactly one player; any other player count and no ascension add nothing", async () => {
    const cloud = interceptCloud({});
    const client = newClient();
    await fetchCommunityWinrates({ player_count: "solo" }, client);
    await fetchCommunityWinrates({ player_count: "both", ascension: null }, client);
    expect(cloud.seen.map(filters)).toEqual([["order=character.asc,ascension.asc", "player_count=eq.1"], ["order=character.asc,ascension.asc"]]);
  });

  test("answers, failures and no client", async () => {
    const cloud = interceptCloud({
      "GET /rest/v1/community_player_leaderboard": () => json(200, [{ best_win_streak: 2 }, { best_win_streak: 5 }]),
      "GET /rest/v1/community_overview": () => json(500, { message: "boom" }),
    });
    const client = newClient();
    expect(await fetchCommunityStreaks(client)).toEqual({ avg: 3.5, max: 5 });
    expect(await fetchCommunityOverview({}, client)).toBeNull();
    expect(await fetchCommunityDeathHp({}, client)).toEqual([]);
    expect(getLogEntries().filter((e) => e.prefix === "Supabase").map((e) => e.message)).toEqual(
      expect.arrayContaining(["fetchCommunityOverview failed: boom", "fetchCommunityDeathHp failed: not routed"]),
    );
    const before = cloud.seen.length;
    expect(await fetchCommunityOverview({}, null)).toBeNull();
    expect(await fetchCommunityStreaks(null)).toBeNull();
    expect(await fetchRelicStats("IRONCLAD", {}, null)).toEqual([]);
    expect(cloud.seen.length).toBe(before);
  });

  test("procedure parameters: the character always, options only when set, ascension 0 included", async () => {
    const cloud = interceptCloud({ "POST /rest/v1/rpc/get_card_pick_rates": () => json(200, []), "POST /rest/v1/rpc/get_relic_stats": () => json(200, []) });
    const client = newClient();
    await fetchCardPickRates("SILENT", {}, client);
    await fetchCardPickRates("SILENT", { game_mode: "", player_count: null, ascension: { min: null, max: null }, build_version: "" }, client);
    await fetchCardPickRates("SILENT", { game_mode: "standard", player_count: "solo", ascension: { min: "0", max: 0 }, build_version: "v0.98" }, client);
    await fetchRelicStats(null, { game_mode: "standard" }, client);
    expect(cloud.seen.map((r) => r.body)).toEqual([
      { p_character: "SILENT" },
      { p_character: "SILENT" },
      { p_character: "SILENT", p_game_mode: "standard", p_player_count_mode: "solo", p_ascension_min: 0, p_ascension_max: 0, p_build_id: "v0.98" },
      { p_character: null, p_game_mode: "standard" },
    ]);
  });

  test.each([
    [999, 1],
    [1000, 2],
    [2001, 3],
  ])("relic statistics of %i rows take %i requests", async (total, requests) => {
    const all = Array.from({ length: total }, (_, i) => ({ relic_id: `R${i}`, runs_with: 1, wins_with: 0, losses_with: 1 }));
    const cloud = interceptCloud({
      "POST /rest/v1/rpc/get_relic_stats": (r) => {
        const offset = Number(r.query.get("offset") ?? 0);
        return json(200, all.slice(offset, offset + Number(r.query.get("limit"))));
      },
    });
    const rows = await fetchRelicStats("IRONCLAD", { ascension: { min: "0" } }, newClient());
    expect(rows).toEqual(all);
    expect(cloud.seen).toHaveLength(requests);
    expect(cloud.seen.map((r) => [r.query.get("offset") ?? "0", r.query.get("limit")])).toEqual(
      Array.from({ length: requests }, (_, i) => [String(i * 1000), "1000"]),
    );
    expect(cloud.seen[0]!.body).toEqual({ p_character: "IRONCLAD", p_ascension_min: 0 });
  });

  test("a failing relic page keeps the rows gathered so far", async () => {
    const page = Array.from({ length: 1000 }, (_, i) => ({ relic_id: `R${i}`, runs_with: 1, wins_with: 1, losses_with: 0 }));
    interceptCloud({
      "POST /rest/v1/rpc/get_relic_stats": (r) => (Number(r.query.get("offset") ?? 0) > 0 ? json(500, { message: "late" }) : json(200, page)),
    });
    expect(await fetchRelicStats("IRONCLAD", {}, newClient())).toHaveLength(1000);
  });
});

describe("useCommunityComparison", () => {
  const FILTER: ComparisonFilter = {
    characters: ["IRONCLAD"],
    results: ["win", "abandoned"] as ComparisonFilter["results"],
    game_mode: ["standard"],
    player_count: "solo",
    ascension: { min: "0", max: "5" },
    build_version: "v0.98",
  };

  test("the key keeps its field order with sorted lists", () => {
    const key = comparisonKey({ ...FILTER, characters: ["SILENT", "IRONCLAD"], game_mode: ["standard", "custom"] });
    expect(key).toBe(
      '{"c":["IRONCLAD","SILENT"],"r":["abandoned","win"],"gm":["custom","standard"],"pc":"solo","asc":{"min":"0","max":"5"},"bv":"v0.98"}',
    );
  });

  function overviewRoutes(): Record<string, Route> {
    return {
      "GET /rest/v1/community_overview": () => json(200, [{ total_runs: 2, total_wins: 1, total_losses: 1, total_abandons: 0, avg_run_time_ms: 10, avg_ascension: 1 }]),
      "POST /rest/v1/rpc/get_card_pick_rates": () => json(200, [{ card_id: "BASH", is_upgraded: false, times_offered: 3, times_picked: 1 }]),
      "POST /rest/v1/rpc/get_card_victory_correlation": () => json(200, []),
    };
  }

  test("views carry no ascension, result or build filter; cards load once for one character; a second use reads the cache", async () => {
    const cloud = interceptCloud(overviewRoutes());
    const client = newClient();
    const { result, rerender, unmount } = renderHook(({ tab }: { tab: StatsTab }) => useCommunityComparison(true, FILTER, tab, client), {
      initialProps: { tab: "overview" },
    });
    expect(result.current.communityLoading).toBe(true);
    await waitFor(() => expect(result.current.communityLoading).toBe(false));
    expect(result.current.communityData?.overview?.global_winrate).toBe("50.00");
    const views = cloud.seen.filter((r) => r.path.startsWith("/rest/v1/community_"));
    expect(views).toHaveLength(11);
    for (const request of views) {
      const names = [...request.query.keys()];
      expect(names.filter((n) => ["ascension", "result", "build_id"].includes(n))).toEqual([]);
      const expected = ["game_mode=eq.standard", "player_count=eq.1", "character=eq.IRONCLAD"];
      if (request.path === "/rest/v1/community_player_leaderboard") expected.length = 0;
      if (request.path === "/rest/v1/community_overview") expected.length = 2;
      expect(filters(request)).toEqual(expect.arrayContaining(expected));
    }
    expect(result.current.communityData?.cardPicks).toBeNull();

    rerender({ tab: "cards" });
    await waitFor(() => expect(result.current.communityData?.cardPicks).toHaveLength(1));
    expect(result.current.communityCardsLoading).toBe(false);
    const rpcs = cloud.seen.filter((r) => r.path.startsWith("/rest/v1/rpc/"));
    expect(rpcs.map((r) => r.path).sort()).toEqual(["/rest/v1/rpc/get_card_pick_rates", "/rest/v1/rpc/get_card_victory_correlation"]);
    expect(rpcs[0]!.body).toEqual({ p_character: "IRONCLAD", p_game_mode: "standard", p_player_count_mode: "solo", p_ascension_min: 0, p_ascension_max: 5, p_build_id: "v0.98" });
    unmount();

    const count = cloud.seen.length;
    const again = renderHook(() => useCommunityComparison(true, FILTER, "cards", client));
    expect(again.result.current.communityData?.cardPicks).toHaveLength(1);
    expect(again.result.current.communityLoading).toBe(false);
    expect(cloud.seen.length).toBe(count);
  });

  test("the relics tab loads relic and potion statistics for the one character", async () => {
    const cloud = interceptCloud({
      "POST /rest/v1/rpc/get_relic_stats": () => json(200, [{ relic_id: "ANCHOR", runs_with: 2, wins_with: 1, losses_with: 1 }]),
      "POST /rest/v1/rpc/get_potion_stats": () => json(200, [{ potion_id: "FIRE", obtained: 3, used: 2 }]),
    });
    const { result } = renderHook(() => useCommunityComparison(true, FILTER, "relics", newClient()));
    await waitFor(() => expect(result.current.communityData?.potionStats).toHaveLength(1));
    expect(result.current.communityData).toMatchObject({ relicStats: [{ relic_id: "ANCHOR" }], cardPicks: null });
    expect(result.current.communityRelicsLoading).toBe(false);
    expect(cloud.seen.filter((r) => r.path.includes("/rpc/"))).toHaveLength(2);
    expect(readCompareCache()[0]!.data.relicStats).toHaveLength(1);
  });

  test("several characters: views unfiltered by character, the per-character datasets never load", async () => {
    const cloud = interceptCloud(overviewRoutes());
    const client = newClient();
    const { result } = renderHook(() => useCommunityComparison(true, { ...FILTER, characters: ["IRONCLAD", "SILENT"] }, "cards", client));
    await waitFor(() => expect(result.current.communityLoading).toBe(false));
    expect(cloud.seen.filter((r) => r.query.has("character"))).toEqual([]);
    expect(cloud.seen.filter((r) => r.path.includes("/rpc/"))).toEqual([]);
    expect(result.current.communityData?.cardPicks).toBeNull();
  });

  test("a filter change while cards load drops their late answers, also when the new data is cached", async () => {
    let release: () => void = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    interceptCloud({
      ...overviewRoutes(),
      "POST /rest/v1/rpc/get_card_pick_rates": async () => {
        await held;
        return json(200, [{ card_id: "LATE", is_upgraded: false, times_offered: 1, times_picked: 1 }]);
      },
    });
    const client = newClient();
    // Two characters: the new filter itself loads no cards, so any card rows would be the late ones.
    const other = { ...FILTER, characters: ["IRONCLAD", "SILENT"] };
    storeCompareCache(comparisonKey(other), EMPTY);
    const { result, rerender } = renderHook(({ f }: { f: ComparisonFilter }) => useCommunityComparison(true, f, "cards", client), {
      initialProps: { f: FILTER },
    });
    await waitFor(() => expect(result.current.communityCardsLoading).toBe(true));
    rerender({ f: other });
    await waitFor(() => expect(result.current.communityData?.overview).toBeNull());
    await act(async () => {
      release();
      await held;
      await new Promise((resolve) => setTimeout(resolve, 20));
    });
    expect(JSON.stringify(result.current.communityData)).not.toContain("LATE");
    expect(JSON.stringify(readCompareCache())).not.toContain("LATE");
  });

  test("picking one character on the cards tab loads its cards once the new filter's views are in", async () => {
    let release: () => void = () => {};
    let held: Promise<void> = Promise.resolve();
    const cloud = interceptCloud({
      ...overviewRoutes(),
      "GET /rest/v1/community_overview": async () => {
        await held;
        return json(200, []);
      },
    });
    const client = newClient();
    const both = { ...FILTER, characters: ["IRONCLAD", "SILENT"] };
    const { result, rerender } = renderHook(({ f }: { f: ComparisonFilter }) => useCommunityComparison(true, f, "cards", client), {
      initialProps: { f: both },
    });
    await waitFor(() => expect(result.current.communityLoading).toBe(false));
    // The one character's views wait; its cards must not start against the old filter's data.
    held = new Promise<void>((resolve) => (release = resolve));
    rerender({ f: FILTER });
    await waitFor(() => expect(result.current.communityLoading).toBe(true));
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 20));
    });
    expect(cloud.seen.filter((r) => r.path.includes("/rpc/"))).toEqual([]);
    await act(async () => release());
    await waitFor(() => expect(result.current.communityData?.cardPicks).toHaveLength(1));
    expect(result.current.communityCardsLoading).toBe(false);
    expect(cloud.seen.filter((r) => r.path.includes("/rpc/"))).toHaveLength(2);
  });

  test("switching off clears the data but not the cache; without a client the data is empty", async () => {
    interceptCloud({});
    const { result, rerender } = renderHook(({ on }: { on: boolean }) => useCommunityComparison(on, FILTER, "overview", null), {
      initialProps: { on: true },
    });
    await waitFor(() => expect(result.current.communityLoading).toBe(false));
    expect(result.current.communityData).toEqual(EMPTY);
    rerender({ on: false });
    expect(result.current.communityData).toBeNull();
    expect(readCompareCache()).toHaveLength(1);
  });
});
