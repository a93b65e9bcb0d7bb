import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation, useNavigate } from "react-router";
import { native } from "../../native/__mocks__/bridge";
import { i18n } from "../../i18n/react";
import type { RunDetail } from "../../native";
import { EntitiesProvider } from "../entities";
import { NavigationBar, runOrderStore } from "../navigation";
import { RunDetailPage, runIdOf } from "./RunDetailPage";
import { makeDetail } from "./testDetail";

vi.mock("../../native/bridge");
// Whole pages with the lazy chart module: room for a busy machine.
vi.setConfig({ testTimeout: 20_000 });

let goTo: (path: string) => void = () => {};

function Where() {
  goTo = useNavigate() as (path: string) => void;
  return <output data-testid="where">{useLocation().pathname}</output>;
}

function renderAt(path: string) {
  return render(
    <EntitiesProvider>
      <MemoryRouter initialEntries={[path]}>
        <NavigationBar />
        <Where />
        <Routes>
          <Route path="/run/:timestamp" element={<RunDetailPage />} />
          <Route index element={<p>history</p>} />
        </Routes>
      </MemoryRouter>
    </EntitiesProvider>,
  );
}

function deferred() {
  let release!: (detail: RunDetail) => void;
  const promise = new Promise<RunDetail>((resolve) => (release = resolve));
  return { promise, release };
}

const seedShown = () => document.querySelector("[data-section=summary] .font-mono")?.textContent ?? null;

beforeAll(() => i18n.changeLanguage("en"));
beforeEach(() => {
  native.reset();
  runOrderStore.getState().setTimestamps([]);
  vi.spyOn(console, "error").mockImplementation(() => {});
});

test.each([
  ["123", 123],
  ["abc", null],
  ["12a", null],
  ["", null],
  [undefined, null],
])("the parameter %j reaches the command as %j", (parameter, id) => {
  expect(runIdOf(parameter)).toBe(id);
});

test('"abc" shows the error box with the command\'s text; the back button still works', async () => {
  native.answer("get_run_detail", (args: { timestamp: number | null }) => {
    if (args.timestamp === null) throw new Error("invalid args `timestamp` for command `get_run_detail`: invalid type: null, expected u64");
    return makeDetail(args.timestamp);
  });
  renderAt("/run/abc");
  expect(await screen.findByRole("alert")).toHaveTextContent("Failed to load run details: invalid args `timestamp`");
  expect(native.argsOf("get_run_detail")).toEqual([{ timestamp: null }]);
  expect(document.querySelector("[data-skeleton]")).toBeNull();
  fireEvent.click(screen.getByText("Back to list"));
  expect(screen.getByTestId("where")).toHaveTextContent(/^\/$/);
});

test("the placeholders show while loading, then every section in order", async () => {
  const answer = deferred();
  native.answer("get_run_detail", () => answer.promise);
  renderAt("/run/5");
  expect(screen.getByTestId("run-detail-loading").querySelectorAll("[data-skeleton]")).toHaveLength(4);
  await act(async () => answer.release(makeDetail(5)));
  await screen.findByTestId("run-detail-sections");
  await waitFor(() => expect(document.querySelector("[data-section=charts]")).not.toBeNull(), { timeout: 5000 });
  expect([...document.querySelectorAll("[data-section]")].map((el) => el.getAttribute("data-section"))).toEqual([
    "summary",
    "stats",
    "deck",
    "relics",
    "potions",
    "charts",
    "timeline",
    "combats",
    "card-picks",
    "relic-choices",
    "campfires",
    "events",
  ]);
  expect(screen.queryByTestId("run-detail-loading")).toBeNull();
});

test("a parameter change clears the previous run, and a late answer for it is ignored", async () => {
  const first = deferred();
  const second = deferred();
  native.answer("get_run_detail", (args: { timestamp: number }) => (args.timestamp === 1 ? first.promise : second.promise));
  renderAt("/run/1");
  act(() => goTo("/run/2"));
  await act(async () => second.release(makeDetail(2)));
  await waitFor(() => expect(seedShown()).toBe("SEED2"), { timeout: 5000 });
  await act(async () => first.release(makeDetail(1)));
  expect(seedShown()).toBe("SEED2");

  // A new parameter starts over: the shown run goes at once, placeholders take its place.
  const third = deferred();
  native.answer("get_run_detail", () => third.promise);
  act(() => goTo("/run/3"));
  expect(seedShown()).toBeNull();
  expect(screen.getByTestId("run-detail-loading")).toBeInTheDocument();
  expect(native.argsOf("get_run_detail").map((a) => a.timestamp)).toEqual([1, 2, 3]);
});

test("previous and next move through the history's order, newest first", async () => {
  native.answer("get_run_detail", (args: { timestamp: number }) => makeDetail(args.timestamp));
  runOrderStore.getState().setTimestamps([30, 20, 10]);
  renderAt("/run/20");
  const shows = (seed: string) => waitFor(() => expect(seedShown()).toBe(seed), { timeout: 5000 });
  await shows("SEED20");
  fireEvent.click(screen.getByLabelText("Previous run"));
  await shows("SEED30");
  expect(screen.getByLabelText("Previous run")).toBeDisabled();
  fireEvent.click(screen.getByLabelText("Next run"));
  await shows("SEED20");
  fireEvent.click(screen.getByLabelText("Next run"));
  await shows("SEED10");
  expect(screen.getByLabelText("Next run")).toBeDisabled();
  expect(native.argsOf("get_run_detail").map((a) => a.timestamp)).toEqual([20, 30, 20, 10]);
});

test("a detail without players or map still opens, with empty sections", async () => {
  const bare = makeDetail(7);
  native.answer("get_run_detail", { ...bare, players: [], map_point_history: [] });
  renderAt("/run/7");
  await screen.findByTestId("run-detail-sections");
  expect(screen.getByText("No relics found")).toBeInTheDocument();
  expect(screen.getByText("0 cards")).toBeInTheDocument();
  expect(document.querySelector("[data-section=timeline]")).toBeNull();
});
