import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useNavigate } from "react-router";
import { i18n } from "../../i18n/react";
import * as community from "../community";
import type { CommunityFilter, CommunityRpcOptions, CommunityWinrateRow } from "../community";
import {
  CHAR_RPC_KEY,
  CHAR_STATS_KEY,
  COMMUNITY_SNAPSHOT_KEY,
  DECK_SIZE_BRUSH_KEY,
  readBrush,
  readCommunitySnapshot,
  readKeyedCache,
  writeBrush,
  writeKeyedCache,
} from "./cache";
import { characterData, filteredOverview, groupedRelicData, relicData, winrateByVersion, ascensionData, type ClientFilter } from "./derive";
import { EntitiesProvider } from "../entities";
import { CharacterStatsPage, GlobalStatsPage } from ".";

vi.mock("../../native/bridge");
vi.mock("../community", async (original) => {
  const real = await original<typeof import("../community")>();
  const names = [
    "fetchCommunityOverview",
    "fetchCommunityWinrates",
    "fetchCommunityDeathStats",
    "fetchCommunityDeckSizes",
    "fetchCommunityDamageTaken",
    "fetchStatsMetadata",
    "fetchRelicStats",
    "fetchCardPickRates",
    "fetchCardVictoryCorrelation",
  ] as const;
  return { ...real, ...Object.fromEntries(names.map((name) => [name, vi.fn()])) };
});

const mocked = community as unknown as Record<string, ReturnType<typeof vi.fn>>;
const VIEWS = ["fetchCommunityWinrates", "fetchCommunityDeathStats", "fetchCommunityDeckSizes", "fetchCommunityDamageTaken", "fetchStatsMetadata"];
const PROCEDURES = ["fetchCardPickRates", "fetchCardVictoryCorrelation", "fetchRelicStats"];
const NO_CLIENT = null;
const calls = (names: string[]) => names.reduce((sum, name) => sum + mocked[name]!.mock.calls.length, 0);

const row = (character: string, ascension: number, build_id: string, wins: number, losses: number, abandons: number, game_mode = "standard"): CommunityWinrateRow => ({
  character,
  ascension,
  build_id,
  wins,
  losses,
  abandons,
  total_runs: wins + losses + abandons,
  game_mode,
});

const ROWS = [
  row("CHARACTER.IRONCLAD", 0, "v0.99.1", 2, 1, 0),
  row("CHARACTER.IRONCLAD", 10, "v0.103.0", 1, 0, 0),
  row("CHARACTER.SILENT", 3, "v0.99.1", 0, 2, 1),
  row("CHARACTER.SILENT", 0, "v0.99.1", 5, 0, 0, "daily"),
];

/** A backend answering from ROWS by game mode; `dead` fails every query, `hold` never answers. */
const backend = { dead: false, hold: false, rows: ROWS };

function serve() {
  const answer = <T,>(value: () => T, failed: T) => (backend.hold ? new Promise<T>(() => {}) : Promise.resolve(backend.dead ? failed : value()));
  const rows = (filter: CommunityFilter) =>
    backend.rows.filter((r) => (!filter.game_mode || r.game_mode === filter.game_mode) && (!filter.character || r.character === filter.character));
  mocked.fetchCommunityOverview!.mockImplementation((filter: CommunityFilter) =>
    answer(() => {
      const list = rows(filter);
      return community.aggregateOverview(
        list.map((r) => ({ total_runs: r.total_runs, total_wins: r.wins, total_losses: r.losses, total_abandons: r.abandons, avg_run_time_ms: 0, avg_ascension: r.ascension })),
      );
    }, null),
  );
  mocked.fetchCommunityWinrates!.mockImplementation((filter: CommunityFilter) => answer(() => rows(filter), []));
  mocked.fetchStatsMetadata!.mockImplementation(() =>
    answer(() => ({ last_refreshed_at: "2026-12-01T10:00:00Z", total_runs: 16, total_contributors: 3 }), null),
  );
  for (const name of ["fetchCommunityDeathStats", "fetchCommunityDeckSizes", "fetchCommunityDamageTaken", "fetchCardPickRates", "fetchCardVictoryCorrelation"])
    mocked[name]!.mockImplementation(() => answer(() => [], []));
  mocked.fetchRelicStats!.mockImplementation((_c: string | null, _o: CommunityRpcOptions) =>
    answer(() => [{ relic_id: "RELIC.ANCHOR", runs_with: 3, wins_with: 2, losses_with: 1 }], []),
  );
}

let navigate: (to: string) => void = () => {};
function Navigator() {
  navigate = useNavigate();
  return null;
}

function renderAt(url: string) {
  return render(
    <EntitiesProvider>
      <MemoryRouter initialEntries={[url]}>
      <Navigator />
      <Routes>
        <Route path="/global-stats" element={<GlobalStatsPage />} />
        <Route path="/global-stats/:characterSlug" element={<CharacterStatsPage />} />
      </Routes>
      </MemoryRouter>
    </EntitiesProvider>,
  );
}

const values = () => screen.queryAllByTestId("stat-value").map((e) => e.textContent);
const setStored = (key: string, value: unknown) => localStorage.setItem(key, JSON.stringify(value));

beforeAll(() => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
});

beforeEach(async () => {
  localStorage.clear();
  vi.clearAllMocks();
  Object.assign(backend, { dead: false, hold: false, rows: ROWS });
  serve();
  await i18n.changeLanguage("en");
});

describe("stored community data", () => {
  test.each([
    [1_800_000, true],
    [1_800_001, false],
  ])("a snapshot %i ms old is used: %s", (age, used) => {
    const now = 10_000_000;
    setStored(COMMUNITY_SNAPSHOT_KEY, { ts: now - age, data: { overview: null, winrates: [], deaths: [] } });
    expect(readCommunitySnapshot(now) !== null).toBe(used);
  });

  test.each([
    ["the same key, fresh", "k", 0, { rows: 1 }],
    ["another key", "other", 0, null],
    ["stale", "k", 1_800_001, null],
  ])("a keyed entry read with %s", (_name, key, age, expected) => {
    writeKeyedCache(CHAR_STATS_KEY, "k", { rows: 1 }, 5_000_000);
    expect(readKeyedCache(CHAR_STATS_KEY, key, 5_000_000 + age)).toEqual(expected);
  });

  test("text that is not JSON reads as no entry", () => {
    localStorage.setItem(COMMUNITY_SNAPSHOT_KEY, "{oops");
    localStorage.setItem(CHAR_RPC_KEY, "{oops");
    localStorage.setItem(DECK_SIZE_BRUSH_KEY, "{oops");
    expect([readCommunitySnapshot(), readKeyedCache(CHAR_RPC_KEY, "k"), readBrush()]).toEqual([null, null, null]);
    writeBrush({ startIndex: 2, endIndex: 9 });
    expect(readBrush()).toEqual({ startIndex: 2, endIndex: 9 });
  });
});

describe("derived datasets", () => {
  const none: ClientFilter = { characters: [], results: [], ascension: null, build_version: null };
  const wins: ClientFilter = { ...none, results: ["win"] };
  const standard = ROWS.slice(0, 3);

  test("the results filter reaches only the filtered overview and the version lines", () => {
    const reached = (derive: (f: ClientFilter) => unknown) => JSON.stringify(derive(none)) !== JSON.stringify(derive(wins));
    expect({
      overview: reached((f) => filteredOverview(standard, f, null)),
      versions: reached((f) => winrateByVersion(standard, f, true)),
      characters: reached((f) => characterData(standard, f)),
      ascensions: reached((f) => ascensionData(standard, f)),
    }).toEqual({ overview: true, versions: true, characters: false, ascensions: false });
    expect(filteredOverview(standard, wins, null)).toMatchObject({ total_runs: 3, total_wins: 3, global_winrate: "100.00" });
  });

  test("the average ascension weighs each row by its counted runs", () => {
    const rows = [row("CHARACTER.IRONCLAD", 0, "v1", 1, 2, 0), row("CHARACTER.IRONCLAD", 10, "v1", 0, 1, 0)];
    expect(filteredOverview(rows, none, null).avg_ascension).toBe(2.5);
  });

  test("a relic with 3 runs and 2 wins has a win rate of 66.67, summed over characters on the global page", () => {
    const relic = { relic_id: "RELIC.ANCHOR", runs_with: 3, wins_with: 2, losses_with: 1 };
    expect(relicData([relic])[0]!.winrate_with).toBe(66.67);
    const split = [
      { ...relic, character: "CHARACTER.IRONCLAD", runs_with: 1, wins_with: 1, losses_with: 0 },
      { ...relic, character: "CHARACTER.SILENT", runs_with: 2, wins_with: 1, losses_with: 1 },
    ];
    expect(groupedRelicData(split, [])).toEqual([{ ...relic, winrate_with: 66.67 }]);
    expect(groupedRelicData(split, ["CHARACTER.SILENT"])[0]!.winrate_with).toBe(50);
  });
});

describe("the global page", () => {
  test("the default standard filter neither reads nor writes the snapshot; All and All do both", async () => {
    const snapshot = { ts: Date.now() - 60_000, data: { overview: { ...community.aggregateOverview([]), total_runs: 77 }, winrates: [], deaths: [] } };
    setStored(COMMUNITY_SNAPSHOT_KEY, snapshot);
    const stored = localStorage.getItem(COMMUNITY_SNAPSHOT_KEY);
    const view = renderAt("/global-stats");
    await waitFor(() => expect(values()[0]).toBe("7"));
    expect(mocked.fetchCommunityOverview).toHaveBeenLastCalledWith({ game_mode: "standard" }, NO_CLIENT);
    expect(localStorage.getItem(COMMUNITY_SNAPSHOT_KEY)).toBe(stored);
    view.unmount();

    // "All" game modes and "All" players: the snapshot fills the page while the answers are out.
    setStored("varn:global-stats-game_mode", []);
    backend.hold = true;
    const held = renderAt("/global-stats");
    expect(values()[0]).toBe("77");
    held.unmount();
    backend.hold = false;
    renderAt("/global-stats");
    await waitFor(() => expect(values()[0]).toBe("12"));
    expect(JSON.parse(localStorage.getItem(COMMUNITY_SNAPSHOT_KEY)!).data.overview.total_runs).toBe(12);
  });

  test("a dead backend with a fresh snapshot keeps the snapshot's figures and leaves it as it was", async () => {
    setStored("varn:global-stats-game_mode", []);
    const overview = { ...community.aggregateOverview([]), total_runs: 77 };
    setStored(COMMUNITY_SNAPSHOT_KEY, { ts: Date.now() - 60_000, data: { overview, winrates: [], deaths: [] } });
    const stored = localStorage.getItem(COMMUNITY_SNAPSHOT_KEY);
    backend.dead = true;
    renderAt("/global-stats");
    await waitFor(() => expect(mocked.fetchRelicStats).toHaveBeenCalled());
    await act(() => Promise.resolve());
    expect(values()[0]).toBe("77");
    expect(screen.queryByTestId("community-offline")).toBeNull();
    expect(localStorage.getItem(COMMUNITY_SNAPSHOT_KEY)).toBe(stored);
  });

  test("results filter win: the total counts only wins, the win rate is 100.0%, the character bars stay", async () => {
    renderAt("/global-stats");
    await waitFor(() => expect(values()).toEqual(["7", "42.9%", "3", "2.7"]));
    fireEvent.click(within(screen.getByTestId("filter-bar")).getByRole("button", { name: /^Win$/ }));
    expect(values()).toEqual(["3", "100.0%", "3", "2.7"]);
    expect(calls(["fetchCommunityOverview", ...VIEWS])).toBe(6);
  });

  test("two characters show the picker and send no card query; picking one selects only it and loads its cards", async () => {
    setStored("varn:global-stats-characters", ["CHARACTER.IRONCLAD", "CHARACTER.SILENT"]);
    renderAt("/global-stats?tab=cards");
    await screen.findByText("Select a character to see its card statistics.");
    expect(mocked.fetchCardPickRates).not.toHaveBeenCalled();
    fireEvent.click(await within(screen.getByTestId("global-cards")).findByTitle("Silent"));
    await waitFor(() => expect(mocked.fetchCardPickRates).toHaveBeenCalledWith("CHARACTER.SILENT", { game_mode: "standard" }, NO_CLIENT));
    expect(JSON.parse(localStorage.getItem("varn:global-stats-characters")!)).toEqual(["CHARACTER.SILENT"]);
  });

  test("a tab outside the table shows the header and no section", async () => {
    renderAt("/global-stats?tab=nowhere");
    await screen.findByTestId("filter-bar");
    expect(screen.getAllByRole("tab")).toHaveLength(4);
    expect(screen.queryByTestId("global-overview")).toBeNull();
  });
});

describe("the character page", () => {
  test("the slug names the character; ascension refetches only the procedures, results nothing", async () => {
    renderAt("/global-stats/ironclad");
    await waitFor(() => expect(values()).toEqual(["4", "75.0%", "2.5"]));
    expect(mocked.fetchCommunityWinrates).toHaveBeenCalledWith({ character: "CHARACTER.IRONCLAD", game_mode: "standard" }, NO_CLIENT);
    expect(screen.getByRole("heading", { name: "Ironclad" })).toBeInTheDocument();
    const before = { views: calls(VIEWS), procedures: calls(PROCEDURES) };

    fireEvent.click(within(screen.getByTestId("filter-bar")).getByRole("button", { name: /^Loss$/ }));
    expect(values()).toEqual(["1", "0.0%", "0.0"]);
    expect({ views: calls(VIEWS), procedures: calls(PROCEDURES) }).toEqual(before);

    const lowest = screen.getByRole("slider", { name: "Ascension min" });
    fireEvent.focus(lowest);
    fireEvent.keyDown(lowest, { key: "ArrowRight" });
    await waitFor(() => expect(calls(PROCEDURES)).toBe(before.procedures + 3));
    expect(calls(VIEWS)).toBe(before.views);
    expect(mocked.fetchRelicStats).toHaveBeenLastCalledWith(
      "CHARACTER.IRONCLAD",
      { game_mode: "standard", ascension: { min: "1", max: "10" } }, NO_CLIENT);
  });

  test("opening A, then B, then A again starts A loading: one entry per key", async () => {
    renderAt("/global-stats/ironclad");
    await waitFor(() => expect(values()).toHaveLength(3));
    act(() => navigate("/global-stats/silent"));
    await waitFor(() => expect(values()[0]).toBe("3"));
    expect(JSON.parse(localStorage.getItem(CHAR_STATS_KEY)!).key).toContain("CHARACTER.SILENT");
    backend.hold = true;
    act(() => navigate("/global-stats/ironclad"));
    expect(values()).toEqual([]);
    expect(screen.getAllByTestId("stat-card")).toHaveLength(3);
  });
});

test.each([
  ["/global-stats", "global-stats", "7"],
  ["/global-stats/ironclad", "char-stats", "4"],
])("a filter with no rows on %s keeps the filter bar and shows the empty state; reset brings the figures back", async (url, prefix, total) => {
  setStored(`varn:${prefix}-game_mode`, ["custom"]);
  renderAt(url);
  const empty = await screen.findByTestId("community-empty");
  expect(screen.getByTestId("filter-bar")).toBeInTheDocument();
  expect(empty).toHaveTextContent("No data match the current filters");
  fireEvent.click(within(empty).getByRole("button", { name: "Reset" }));
  await waitFor(() => expect(values()[0]).toBe(total));
  expect(screen.queryByTestId("community-empty")).toBeNull();
});

test("a character without community runs on a working backend gets the empty state, not the offline screen", async () => {
  renderAt("/global-stats/nobody");
  expect(await screen.findByTestId("community-empty")).toBeInTheDocument();
  expect(screen.queryByTestId("community-offline")).toBeNull();
});

test.each([
  ["/global-stats", "the global page"],
  ["/global-stats/ironclad", "a character page"],
])("a dead backend shows the offline screen on %s (%s)", async (url) => {
  backend.dead = true;
  renderAt(url);
  expect(await screen.findByText("Community stats unavailable — you are offline.")).toBeInTheDocument();
  expect(screen.queryByTestId("filter-bar")).toBeNull();
});
