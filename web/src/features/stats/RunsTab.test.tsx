import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { native } from "../../native/__mocks__/bridge";
import { AppContext } from "../../app/AppContext";
import { i18n } from "../../i18n/react";
import { fakeUpdater } from "../updates/__mocks__/fakeUpdater";
import { EntitiesProvider } from "../entities";
import { makeRun } from "../history/testRuns";
import { MyStatsPage } from "./MyStatsPage";
import { makeSummary } from "./testSummary";
import { killedBy, killedByNoneOf } from "./useDrillDown";

vi.mock("../../native/bridge");
vi.setConfig({ testTimeout: 20_000 });

const cause = (i: number) => `ENCOUNTER.FX_CAUSE_${String.fromCharCode(65 + i)}`;
const summary = makeSummary({
  top_killed_by: [9, 8, 7, 6, 5, 5, 4, 3, 2, 2, 1, 1].map((count, i) => ({
    name: cause(i),
    encounter_type: "elite",
    count,
    character: "CHARACTER.IRONCLAD",
    last_act: "ACT.FX_ACT_1",
  })),
  deaths_by_act: [{ act: "ACT.FX_ACT_1", encounter_type: "elite", count: 53 }],
  death_hp: [{ final_max_hp: 70, result: "loss" }],
  run_durations: [{ run_time_ms: 1499, result: "win" }],
});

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
  native.answer("get_runs_page", { runs: [], total: 0, filter_options: { build_versions: [] } });
  native.answer("get_stats_summary", summary);
  native.answer("get_all_runs", [
    makeRun({ timestamp: 5, killed_by: cause(1) }),
    makeRun({ timestamp: 4, killed_by: cause(11) }),
    makeRun({ timestamp: 3, killed_by: "" }),
    makeRun({ timestamp: 2, killed_by: cause(10) }),
    makeRun({ timestamp: 1, killed_by: cause(1), result: "win" }),
  ]);
  vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(640);
  vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(440);
  // Reduced motion: the donut draws its final slices at once; a mouse, not a touch screen.
  vi.stubGlobal("matchMedia", (query: string) => ({ matches: /reduce|hover: hover/.test(query), addEventListener() {}, removeEventListener() {} }));
});

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

function renderRunsTab() {
  render(
    <AppContext.Provider value={{ config: { steam_id: "1", profile: "p" }, setConfig: () => {}, updater: fakeUpdater(), runsVersion: 0 }}>
      <MemoryRouter initialEntries={["/stats?tab=runs"]}>
        <EntitiesProvider>
          <MyStatsPage />
        </EntitiesProvider>
      </MemoryRouter>
    </AppContext.Provider>,
  );
}

const sectors = () => document.querySelectorAll(".recharts-pie-sector");

test("a slice opens the runs killed by it; the others slice the runs killed by none of the shown ones", async () => {
  renderRunsTab();
  // The chart modules load on demand.
  await waitFor(() => expect(sectors()).toHaveLength(11), { timeout: 10_000 });
  expect(screen.getByRole("tab", { name: "Run" })).toHaveAttribute("aria-selected", "true");
  // Lists that are empty keep their frames loading.
  for (const chart of ["damage-taken", "hp-by-act", "gold-by-act"]) {
    expect(document.querySelector(`[data-chart=${chart}] [data-chart-loading]`)).not.toBeNull();
  }

  fireEvent.click(sectors()[1]!.firstElementChild!);
  const panel = await screen.findByRole("dialog", { name: `Killed by — ${cause(1)}` });
  await waitFor(() => expect(within(panel).getByTestId("drilldown-count")).toHaveTextContent("2 runs"));
  fireEvent.click(screen.getByTestId("drilldown-backdrop"));

  fireEvent.click(sectors()[10]!.firstElementChild!);
  const others = await screen.findByRole("dialog", { name: "Killed by — Others" });
  await waitFor(() => expect(within(others).getByTestId("drilldown-count")).toHaveTextContent("2 runs"));
  expect(native.names().filter((name) => name === "get_all_runs")).toHaveLength(1);
});

test.each([
  // killed-by id of the slice, the run's killed_by, match
  ["ENCOUNTER.FX_SLIME", "ENCOUNTER.FX_SLIME", true],
  ["encounter.fx slime", "ENCOUNTER.FX_SLIME", true],
  ["ENCOUNTER.FX_SLIME", "ENCOUNTER.FX_SLIME_BOSS", true],
  ["ENCOUNTER.FX_SLIME", "ENCOUNTER.FX_BAT", false],
  ["ENCOUNTER.FX_SLIME", "", false],
])("killed by %s matches a run killed by %j: %s", (id, runKilledBy, match) => {
  expect(killedBy(id)(makeRun({ timestamp: 1, killed_by: runKilledBy }))).toBe(match);
});

test.each([
  ["ENCOUNTER.FX_BAT", true],
  ["ENCOUNTER.FX_SLIME", false],
  ["", false],
])("others over [FX_SLIME, FX_RAT] matches a run killed by %j: %s", (runKilledBy, match) => {
  expect(killedByNoneOf(["ENCOUNTER.FX_SLIME", "ENCOUNTER.FX_RAT"])(makeRun({ timestamp: 1, killed_by: runKilledBy }))).toBe(match);
});
