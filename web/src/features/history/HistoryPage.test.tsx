import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { native } from "../../native/__mocks__/bridge";
import { AppContext } from "../../app/AppContext";
import { i18n } from "../../i18n/react";
import { EntitiesProvider } from "../entities";
import { fakeUpdater } from "../updates/__mocks__/fakeUpdater";
import type { RunsPage, RunSummary, StatsFilter } from "../../native";
import { HistoryPage } from "./HistoryPage";
import { makeRun } from "./testRuns";

vi.mock("../../native/bridge");

const DAY = 86_400;
const now = Math.floor(Date.now() / 1000);
const OPTIONS = {
  characters: ["CHARACTER.IRONCLAD", "CHARACTER.SILENT"],
  ascensions: [0, 1, 5],
  acts: [],
  build_versions: ["v0.99.1"],
};

function page(runs: RunSummary[], total = runs.length): RunsPage {
  return { runs, total, filter_options: OPTIONS };
}

function Where() {
  return <output data-testid="where">{useLocation().pathname}</output>;
}

function renderPage(runsVersion = 0) {
  const config = { steam_id: "1", profile: "p" };
  const tree = (version: number) => (
    <AppContext.Provider value={{ config, setConfig: () => {}, updater: fakeUpdater(), runsVersion: version }}>
      <EntitiesProvider>
        <MemoryRouter>
          <Routes>
            <Route index element={<HistoryPage />} />
            <Route path="*" element={<Where />} />
          </Routes>
        </MemoryRouter>
      </EntitiesProvider>
    </AppContext.Provider>
  );
  const view = render(tree(runsVersion));
  return { rerender: (version: number) => view.rerender(tree(version)) };
}

/** A command answer that the test releases, for answers that arrive late or out of turn. */
function deferred() {
  let release!: (page: RunsPage) => void;
  let fail!: (error: Error) => void;
  const promise = new Promise<RunsPage>((resolve, reject) => {
    release = resolve;
    fail = reject;
  });
  return { promise, release, fail };
}

const rowIds = () => screen.queryAllByRole("row").slice(1).map((row) => Number(row.getAttribute("data-ts")));
const filters = () => native.argsOf("get_runs_page").map((args) => args.filter as StatsFilter | null);

beforeAll(() => {
  // Radix measures the ascension slider's thumbs; jsdom has no layout.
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
});

const RUNS = [
  makeRun({ timestamp: now - DAY, result: "loss", ascension: 5 }),
  makeRun({ timestamp: now - 2 * DAY, result: "win", ascension: 1, character: "CHARACTER.SILENT" }),
  makeRun({ timestamp: now - 3 * DAY, result: "win", ascension: 5 }),
];

test("a fresh install asks for standard runs; a sort, then a filter change reloads through the placeholder in date order", async () => {
  const answers = [deferred(), deferred(), deferred()];
  native.answer("get_runs_page", () => answers[filters().length - 1]!.promise);
  renderPage();
  expect(screen.getByTestId("run-list-skeleton")).toBeInTheDocument();
  expect(filters()).toEqual([{ game_mode: ["standard"] }]);

  await act(async () => answers[0]!.release(page(RUNS, 40)));
  expect(screen.getByTestId("run-count")).toHaveTextContent("3 / 40 runs");
  expect(screen.queryByRole("button", { name: "Reset" })).toBeNull();
  fireEvent.click(screen.getByRole("columnheader", { name: "Asc" }));
  expect(rowIds()).toEqual([RUNS[1]!.timestamp, RUNS[0]!.timestamp, RUNS[2]!.timestamp]);

  fireEvent.click(screen.getByRole("button", { name: "Win" }));
  expect(filters()[1]).toEqual({ results: ["win"], game_mode: ["standard"] });
  expect(screen.getByTestId("run-list-skeleton")).toBeInTheDocument();
  await act(async () => answers[1]!.release(page([RUNS[1]!, RUNS[2]!], 40)));
  expect(rowIds()).toEqual([RUNS[1]!.timestamp, RUNS[2]!.timestamp]);
  expect(screen.getByTestId("run-count")).toHaveTextContent("2 / 40 runs");
  expect(JSON.parse(localStorage.getItem("varn:history-results")!)).toEqual(["win"]);

  fireEvent.click(screen.getByRole("button", { name: "Reset" }));
  expect(filters()[2]).toEqual({ game_mode: ["standard"] });
}, 20_000); // three table renders: slow on a busy machine

test("an answer that arrives after a newer one is dropped", async () => {
  const first = deferred();
  native.answer("get_runs_page", () => first.promise);
  const { rerender } = renderPage(0);
  native.answer("get_runs_page", page([RUNS[0]!], 2));
  rerender(1);
  await waitFor(() => expect(rowIds()).toEqual([RUNS[0]!.timestamp]));
  await act(async () => first.release(page(RUNS, 3)));
  expect(rowIds()).toEqual([RUNS[0]!.timestamp]);
  expect(screen.getByTestId("run-count")).toHaveTextContent("1 / 2 runs");
});

test("a failed load shows the error above the placeholder until a reload succeeds", async () => {
  native.fail("get_runs_page", "No configuration found. Please run initialization first.");
  const { rerender } = renderPage(0);
  expect(await screen.findByText("Error: No configuration found. Please run initialization first.")).toBeInTheDocument();
  expect(screen.getByTestId("run-list-skeleton")).toBeInTheDocument();
  native.answer("get_runs_page", page(RUNS));
  rerender(1);
  await waitFor(() => expect(rowIds()).toHaveLength(3));
  expect(screen.queryByText(/^Error:/)).toBeNull();
});

test("no runs at all: 0 / 0 runs and the no-match row; a row click opens its run", async () => {
  native.answer("get_runs_page", page([], 0));
  const { rerender } = renderPage(0);
  expect(await screen.findByText("No data match the current filters")).toBeInTheDocument();
  expect(screen.getByTestId("run-count")).toHaveTextContent("0 / 0 runs");

  native.answer("get_runs_page", page(RUNS));
  rerender(1);
  await waitFor(() => expect(rowIds()).toHaveLength(3));
  fireEvent.click(within(screen.getAllByRole("row")[2]!).getByText("Victory"));
  expect(screen.getByTestId("where")).toHaveTextContent(`/run/${RUNS[1]!.timestamp}`);
});

test("a stored act filters without a widget and shows Reset; the version select needs two versions", async () => {
  localStorage.setItem("varn:history-acts", '"ACT.ACT_II"');
  native.answer("get_runs_page", page(RUNS));
  renderPage();
  await screen.findByTestId("run-list");
  expect(filters()).toEqual([{ last_act: "ACT.ACT_II", game_mode: ["standard"] }]);
  expect(screen.getByRole("button", { name: "Reset" })).toBeInTheDocument();
  expect(screen.queryByRole("combobox", { name: "Version" })).toBeNull();
  expect(screen.getByRole("combobox", { name: "Mode" })).toBeInTheDocument();
  expect(screen.queryByRole("combobox", { name: "Players" })).toBeNull();
});
