import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { native } from "../../native/__mocks__/bridge";
import { AppContext } from "../../app/AppContext";
import { i18n } from "../../i18n/react";
import { fakeUpdater } from "../updates/__mocks__/fakeUpdater";
import { makeRun } from "../history/testRuns";
import type { StatsFilter, StatsSummary } from "../../native";
import { MyStatsPage } from "./MyStatsPage";
import { formatRunTimeShort } from "./format";
import { makeSummary } from "./testSummary";
import { AuthContext, type AuthContextValue } from "../cloud";
import { interceptCloud, json } from "../cloud/testCloud";

vi.mock("../../native/bridge");
// A configured cloud, so the comparison has a client whose requests the tests answer.
vi.mock("../cloud/client", async (original) => {
  const actual = await original<typeof import("../cloud/client")>();
  return { ...actual, supabase: actual.createCloudClient("http://stats.cloud.test", "sb_publishable_test") };
});
// Each test renders the whole page with its charts; a loaded machine needs more than the default.
vi.setConfig({ testTimeout: 20_000 });

function Where() {
  const location = useLocation();
  return <output data-testid="where">{location.pathname + location.search}</output>;
}

const SIGNED_OUT: AuthContextValue = { session: null, profile: null, setProfile: () => {} };
function signedIn(upload_mode: string | null): AuthContextValue {
  const session = { user: { id: "u1" } } as unknown as AuthContextValue["session"];
  const profile = upload_mode === null ? null : { id: "u1", handle: null, upload_mode, onboarding_completed: true };
  return { session, profile: profile as AuthContextValue["profile"], setProfile: () => {} };
}

function renderPage(url = "/stats", runsVersion = 0, auth = SIGNED_OUT) {
  const config = { steam_id: "1", profile: "p" };
  const tree = (version: number) => (
    <AppContext.Provider value={{ config, setConfig: () => {}, updater: fakeUpdater(), runsVersion: version }}>
      <AuthContext.Provider value={auth}>
        <MemoryRouter initialEntries={[url]}>
          <Routes>
            <Route
              path="/stats"
              element={
                <>
                  <MyStatsPage />
                  <Where />
                </>
              }
            />
            <Route path="*" element={<Where />} />
          </Routes>
        </MemoryRouter>
      </AuthContext.Provider>
    </AppContext.Provider>
  );
  const view = render(tree(runsVersion));
  return { rerender: (version: number) => view.rerender(tree(version)) };
}

const statsFilters = () => native.argsOf("get_stats_summary").map((args) => args.filter as StatsFilter | null);
const values = () => screen.getAllByTestId("stat-value").map((e) => e.textContent);

beforeAll(() => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
});

beforeEach(async () => {
  native.reset();
  localStorage.clear();
  await i18n.changeLanguage("en");
  native.answer("get_runs_page", { runs: [], total: 0, filter_options: { characters: [], ascensions: [], acts: [], build_versions: ["v0.99.1"] } });
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

test("a fresh install loads the unfiltered summary, then the standard runs, and fills the key figures", async () => {
  const all = makeSummary({ total_runs: 9 });
  const standard = makeSummary();
  native.answer("get_stats_summary", ({ filter }: { filter: StatsFilter | null }) => (filter === null ? all : standard));
  renderPage();
  expect(screen.getAllByTestId("stat-card")).toHaveLength(7);
  expect(screen.queryAllByTestId("stat-value")).toHaveLength(0);
  await waitFor(() => expect(values()).toHaveLength(7));
  expect(statsFilters()).toEqual([null, { game_mode: ["standard"] }]);
  expect(native.argsOf("get_runs_page")).toEqual([{ filter: null }]);
  expect(values()).toEqual(["5", "40.0%", "1h 2m", "7", "Ironclad", "1", "2"]);
  expect(screen.getByText("2W / 2L / 1A")).toBeInTheDocument();
  expect(screen.getByText("2 wins")).toBeInTheDocument();
  expect(screen.getByTestId("run-count")).toHaveTextContent("5 / 9 runs");
  expect(screen.queryByRole("button", { name: "Reset" })).toBeNull();
  // One version only: no version select.
  expect(screen.queryByRole("combobox", { name: "Version" })).toBeNull();
  expect(screen.getByRole("tab", { name: "Overview" })).toHaveAttribute("aria-selected", "true");
});

test("ten filter clicks 150 ms apart make one query, 200 ms after the last", async () => {
  vi.useFakeTimers();
  native.answer("get_stats_summary", makeSummary());
  renderPage();
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
  expect(statsFilters()).toHaveLength(2);
  for (let i = 0; i < 10; i++) {
    fireEvent.click(screen.getByRole("button", { name: "Win" }));
    await act(async () => {
      await vi.advanceTimersByTimeAsync(150);
    });
  }
  expect(statsFilters()).toHaveLength(2);
  await act(async () => {
    await vi.advanceTimersByTimeAsync(49);
  });
  expect(statsFilters()).toHaveLength(2);
  await act(async () => {
    await vi.advanceTimersByTimeAsync(1);
  });
  // Ten toggles leave the win filter off again.
  expect(statsFilters()).toEqual([null, { game_mode: ["standard"] }, { game_mode: ["standard"] }]);
});

test("an older statistics answer arriving after a newer one is dropped", async () => {
  vi.useFakeTimers();
  const pending: ((s: StatsSummary) => void)[] = [];
  native.answer("get_stats_summary", ({ filter }: { filter: StatsFilter | null }) =>
    filter === null ? makeSummary() : new Promise<StatsSummary>((resolve) => pending.push(resolve)),
  );
  renderPage();
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
  fireEvent.click(screen.getByRole("button", { name: "Win" }));
  await act(async () => {
    await vi.advanceTimersByTimeAsync(200);
  });
  expect(pending).toHaveLength(2);
  await act(async () => pending[1]!(makeSummary({ total_runs: 2 })));
  await act(async () => pending[0]!(makeSummary({ total_runs: 5 })));
  expect(values()[0]).toBe("2");
});

test.each([
  ["?tab=bogus", null, null],
  ["?tab=runs", "Run", "runs-tab"],
  ["", "Overview", "overview-tab"],
])("the tab query %j highlights %s and shows %s", async (query, highlighted, content) => {
  native.answer("get_stats_summary", makeSummary());
  renderPage(`/stats${query}`);
  await screen.findByTestId("stats-header");
  const selected = screen.getAllByRole("tab").filter((tab) => tab.getAttribute("aria-selected") === "true");
  expect(selected.map((tab) => tab.textContent)).toEqual(highlighted ? [highlighted] : []);
  for (const id of ["overview-tab", "runs-tab", "cards-tab", "relics-tab"]) {
    if (id === content) expect(screen.getByTestId(id)).toBeInTheDocument();
    else expect(screen.queryByTestId(id)).toBeNull();
  }
});

test("a tab click replaces the whole query with the tab", async () => {
  native.answer("get_stats_summary", makeSummary());
  renderPage("/stats?tab=overview&x=1");
  fireEvent.click(await screen.findByRole("tab", { name: "Cards" }));
  expect(screen.getByTestId("where")).toHaveTextContent("/stats?tab=cards");
  expect(screen.getByTestId("cards-tab")).toBeInTheDocument();
});

test("no cached runs: no header, then only the no-match text", async () => {
  native.answer("get_stats_summary", makeSummary({ total_runs: 0, by_character: [], by_ascension: [], by_day: [] }));
  renderPage();
  expect(await screen.findByText("No data match the current filters")).toBeInTheDocument();
  expect(screen.queryByTestId("stats-header")).toBeNull();
  expect(screen.queryByTestId("overview-tab")).toBeNull();
});

test("a failing unfiltered query keeps the header hidden and the overview loading; a reload recovers", async () => {
  native.fail("get_stats_summary", "No configuration found. Please run initialization first.");
  const { rerender } = renderPage();
  expect(await screen.findByText("Error: No configuration found. Please run initialization first.")).toBeInTheDocument();
  expect(screen.queryByTestId("stats-header")).toBeNull();
  expect(screen.queryAllByTestId("stat-value")).toHaveLength(0);
  native.answer("get_stats_summary", makeSummary());
  rerender(1);
  await waitFor(() => expect(values()).toHaveLength(7));
  expect(screen.queryByText(/^Error:/)).toBeNull();
});

test("a chart whose list is empty stays in its loading frame", async () => {
  native.answer("get_stats_summary", makeSummary({ by_day: [], by_character_ascension: [] }));
  renderPage();
  await waitFor(() => expect(values()).toHaveLength(7));
  for (const chart of ["by-ascension", "over-time"]) {
    const frame = document.querySelector(`[data-chart=${chart}]`)!;
    expect(frame.querySelector("[data-chart-loading]")).not.toBeNull();
  }
  expect(document.querySelector("[data-chart=by-character] [data-chart-loading]")).toBeNull();
});

test("signed out: the locked compare button opens the pitch, whose button leads to the account page", async () => {
  localStorage.setItem("varn:stats-compare-community", "true");
  native.answer("get_stats_summary", makeSummary());
  renderPage();
  await screen.findByTestId("stats-header");
  expect(screen.queryByRole("switch")).toBeNull();
  fireEvent.click(screen.getByRole("button", { name: "Compare to community" }));
  const pitch = screen.getByRole("dialog");
  expect(pitch).toHaveTextContent("Compare your stats to community averages");
  fireEvent.mouseDown(document.body);
  expect(screen.queryByRole("dialog")).toBeNull();
  fireEvent.click(screen.getByRole("button", { name: "Compare to community" }));
  fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Create an account" }));
  expect(screen.getByTestId("where")).toHaveTextContent("/account");
  // The stored flag stays for when comparison becomes available.
  expect(localStorage.getItem("varn:stats-compare-community")).toBe("true");
});

test.each([
  ["signed in without a profile", signedIn(null), "Switch to anonymous mode"],
  ["a private profile", signedIn("private"), "Switch to anonymous mode"],
  ["an anonymous profile", signedIn("anonymous"), null],
  ["a public profile", signedIn("public"), null],
])("%s: the switch or the lock with its call to action", async (_name, auth, cta) => {
  interceptCloud({});
  native.answer("get_stats_summary", makeSummary());
  renderPage("/stats", 0, auth);
  await screen.findByTestId("stats-header");
  if (cta === null) {
    expect(screen.getByRole("switch", { name: "Compare to community" })).toHaveAttribute("aria-checked", "false");
    return;
  }
  expect(screen.queryByRole("switch")).toBeNull();
  fireEvent.click(screen.getByRole("button", { name: "Compare to community" }));
  fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: cta }));
  expect(screen.getByTestId("where")).toHaveTextContent("/account");
});

test("comparison on: the key figures gain the community's values, which never hold back the personal ones", async () => {
  let release: () => void = () => {};
  const held = new Promise<void>((resolve) => (release = resolve));
  const cloud = interceptCloud({
    "GET /rest/v1/community_overview": async () => {
      await held;
      return json(200, [
        { total_runs: 3, total_wins: 1, total_losses: 2, total_abandons: 0, avg_run_time_ms: 1000, avg_ascension: 2 },
        { total_runs: 1, total_wins: 1, total_losses: 0, total_abandons: 0, avg_run_time_ms: 2000, avg_ascension: 10 },
      ]);
    },
    "GET /rest/v1/community_player_leaderboard": () => json(200, [{ best_win_streak: 2 }, { best_win_streak: 5 }]),
  });
  native.answer("get_stats_summary", makeSummary());
  renderPage("/stats", 0, signedIn("public"));
  const toggle = await screen.findByRole("switch", { name: "Compare to community" });
  fireEvent.click(toggle);
  expect(localStorage.getItem("varn:stats-compare-community")).toBe("true");
  // The personal figures are there while the community still loads.
  await waitFor(() => expect(values()).toEqual(["5", "40.0%", "1h 2m", "7", "Ironclad", "1", "2"]));
  expect(screen.queryAllByTestId("stat-community")).toHaveLength(0);
  await act(async () => release());
  await waitFor(() => expect(screen.getAllByTestId("stat-community")).toHaveLength(4));
  expect(screen.getAllByTestId("stat-community").map((e) => e.textContent)).toEqual(["50.0%", "20m", "4.0", "3.5"]);
  // The views are asked for the page's default game mode only.
  const overview = cloud.seen.find((r) => r.path === "/rest/v1/community_overview")!;
  expect(overview.query.get("game_mode")).toBe("eq.standard");
  fireEvent.click(toggle);
  await waitFor(() => expect(screen.queryAllByTestId("stat-community")).toHaveLength(0));
});

test("a community average time of 0 shows no community time", async () => {
  interceptCloud({
    "GET /rest/v1/community_overview": () =>
      json(200, [{ total_runs: 2, total_wins: 1, total_losses: 1, total_abandons: 0, avg_run_time_ms: 0, avg_ascension: 0 }]),
  });
  localStorage.setItem("varn:stats-compare-community", "true");
  native.answer("get_stats_summary", makeSummary());
  renderPage("/stats", 0, signedIn("anonymous"));
  await waitFor(() => expect(screen.getAllByTestId("stat-community").map((e) => e.textContent)).toEqual(["50.0%", "0.0"]));
});

test("the drill-down fetches every run once, filters by the predicate and opens a run", async () => {
  const { useDrillDown, byCharacter } = await import("./useDrillDown");
  const runs = [
    makeRun({ timestamp: 3, character: "CHARACTER.SILENT", result: "win" }),
    makeRun({ timestamp: 2 }),
    makeRun({ timestamp: 1, character: "CHARACTER.SILENT" }),
  ];
  native.answer("get_all_runs", runs);
  let api!: ReturnType<typeof useDrillDown>;
  function Probe() {
    api = useDrillDown();
    return <output data-testid="drill">{JSON.stringify(api.drillDown && { ...api.drillDown, runs: api.drillDown.runs?.map((r) => r.timestamp) ?? null })}</output>;
  }
  render(<Probe />);
  act(() => api.openDrillDown("Runs — Silent", byCharacter("CHARACTER.SILENT")));
  expect(JSON.parse(screen.getByTestId("drill").textContent!)).toEqual({ title: "Runs — Silent", runs: null, variant: "runs" });
  await waitFor(() => expect(JSON.parse(screen.getByTestId("drill").textContent!).runs).toEqual([3, 1]));
  act(() => api.openDrillDown("Runs — Ironclad", byCharacter("CHARACTER.IRONCLAD")));
  expect(JSON.parse(screen.getByTestId("drill").textContent!).runs).toEqual([2]);
  expect(native.names().filter((n) => n === "get_all_runs")).toHaveLength(1);
  act(() => api.closeDrillDown());
  expect(screen.getByTestId("drill").textContent).toBe("null");
});

test("a failed run list closes the drill-down", async () => {
  const { useDrillDown, byCharacter } = await import("./useDrillDown");
  native.fail("get_all_runs", "boom");
  let api!: ReturnType<typeof useDrillDown>;
  function Probe() {
    api = useDrillDown();
    return <output data-testid="drill">{api.drillDown ? "open" : "closed"}</output>;
  }
  render(<Probe />);
  act(() => api.openDrillDown("t", byCharacter("CHARACTER.SILENT")));
  expect(screen.getByTestId("drill")).toHaveTextContent("open");
  await waitFor(() => expect(screen.getByTestId("drill")).toHaveTextContent("closed"));
});

test.each([
  [3725, "1h 2m"],
  [59, "0m"],
  [7199, "1h 59m"],
  [0, "0m"],
  [60, "1m"],
])("formatRunTimeShort(%d) is %s", (seconds, text) => {
  expect(formatRunTimeShort(seconds)).toBe(text);
});
