import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { native } from "../../native/__mocks__/bridge";
import { AppContext } from "../../app/AppContext";
import { i18n } from "../../i18n/react";
import { HistorySync, NavigationBar, navigationHistoryStore, resetNavigationHistory, runOrderStore } from "../navigation";
import { Sidebar } from "./Sidebar";
import { fakeUpdater } from "../updates/__mocks__/fakeUpdater";

vi.mock("../../native/bridge");


function Where() {
  const { pathname, search } = useLocation();
  return <output data-testid="where">{pathname + search}</output>;
}

function renderShell(path = "/", updater = fakeUpdater()) {
  const config = { steam_id: "1", profile: "p" };
  return render(
    <AppContext.Provider value={{ config, setConfig: () => {}, updater, runsVersion: 0 }}>
      <MemoryRouter initialEntries={[path]}>
        <HistorySync />
        <Sidebar />
        <NavigationBar />
        <Routes>
          <Route path="*" element={<Where />} />
        </Routes>
      </MemoryRouter>
    </AppContext.Provider>,
  );
}

beforeEach(async () => {
  native.reset();
  native.answer("get_app_environment", "installed");
  native.answer("plugin:app|version", "0.63.0");
  localStorage.clear();
  resetNavigationHistory();
  await i18n.changeLanguage("en");
});

describe("the sidebar", () => {
  test("the Achievements badge shows until its first click, which is stored", async () => {
    renderShell();
    expect(screen.queryByText("Achievements")).toBeNull();
    fireEvent.click(screen.getByText("More"));
    const entry = screen.getByText("Achievements").closest("a")!;
    expect(within(entry).getByText("New")).toBeInTheDocument();
    fireEvent.click(entry);
    expect(within(entry).queryByText("New")).toBeNull();
    expect(JSON.parse(localStorage.getItem("varn_seen_new_items")!)).toEqual(["/achievements"]);
    expect(screen.getByTestId("where")).toHaveTextContent("/achievements");
  });

  test("collapsed: tooltips for labels, no character list, a dot for New, only the language code", async () => {
    localStorage.setItem("varn_sidebar_collapsed", "true");
    localStorage.setItem("varn_global_stats_open", "true");
    localStorage.setItem("varn_more_open", "true");
    renderShell();
    expect(screen.getByRole("link", { name: "Settings" })).toHaveAttribute("title", "Settings");
    expect(screen.queryByText("Settings")).toBeNull();
    expect(screen.queryByText("Silent")).toBeNull();
    expect(screen.getByTestId("new-dot")).toBeInTheDocument();
    await act(async () => {});
    expect(screen.queryByText(/^v0\.63\.0/)).toBeNull();
    expect(screen.getByRole("button", { name: "Language" })).toHaveTextContent(/^EN$/);

    fireEvent.click(screen.getByRole("button", { name: "Expand sidebar" }));
    expect(localStorage.getItem("varn_sidebar_collapsed")).toBe("false");
    expect(screen.getByText("Silent")).toBeInTheDocument();
  });

  test("the character chevron toggles the list by click, Enter and Space without navigating", () => {
    renderShell("/settings");
    const toggle = screen.getByTestId("characters-toggle");
    fireEvent.click(toggle);
    expect(screen.getByText("Ironclad")).toBeInTheDocument();
    fireEvent.keyDown(toggle, { key: "Enter" });
    expect(screen.queryByText("Ironclad")).toBeNull();
    fireEvent.keyDown(toggle, { key: " " });
    expect(screen.getByText("Ironclad")).toBeInTheDocument();
    expect(screen.getByTestId("where")).toHaveTextContent("/settings");
    expect(localStorage.getItem("varn_global_stats_open")).toBe("true");
  });

  test("a character page highlights Global Statistics and the character in its colour", () => {
    localStorage.setItem("varn_global_stats_open", "true");
    renderShell("/global-stats/silent");
    expect(screen.getByRole("link", { name: /Global Statistics/ })).toHaveClass("text-emerald-400");
    expect(within(screen.getByTestId("sidebar")).getByText("Silent").closest("a")).toHaveStyle({ color: "#38a169" });
    expect(screen.getByRole("link", { name: /History/ })).not.toHaveClass("text-emerald-400");
  });

  test.each([
    ["portable", "v0.63.0 - Portable"],
    ["installed", "v0.63.0"],
  ])("a %s copy shows %s", async (environment, text) => {
    native.answer("get_app_environment", environment);
    renderShell();
    expect(await screen.findByText(text)).toBeInTheDocument();
  });

  test.each([
    [{ status: "updateAvailable", dismissed: false }, true],
    [{ status: "updateAvailable", dismissed: true }, false],
    [{ status: "checkFailed", dismissed: false }, false],
  ] as const)("updater %o: Settings dot %s", (state, shown) => {
    renderShell("/", fakeUpdater(state));
    expect(screen.queryByTestId("update-dot") !== null).toBe(shown);
  });

  test("choosing Deutsch switches the language, highlights DE and stores the plain code", async () => {
    renderShell();
    fireEvent.click(screen.getByRole("button", { name: "Language" }));
    expect(screen.getAllByRole("option")).toHaveLength(13);
    fireEvent.click(screen.getByRole("option", { name: /Deutsch/ }));
    await waitFor(() => expect(i18n.language).toBe("de"));
    expect(localStorage.getItem("varn_language")).toBe("de");
    expect(screen.queryByRole("listbox")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Language" }));
    expect(screen.getByRole("option", { selected: true })).toHaveTextContent("DEDeutsch");
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole("listbox")).toBeNull();
  });
});

describe("history and the navigation bar", () => {
  test("router moves are recorded; back navigates without a new entry", () => {
    renderShell("/");
    fireEvent.click(screen.getByRole("link", { name: /My Statistics/ }));
    expect(screen.getByTestId("crumbs")).toHaveTextContent("My Statistics");
    fireEvent.click(screen.getByRole("link", { name: /Settings/ }));
    expect(navigationHistoryStore.getState()).toMatchObject({ stack: ["/", "/stats", "/settings"], cursor: 2 });

    fireEvent.click(screen.getByRole("button", { name: "Back" }));
    expect(screen.getByTestId("where")).toHaveTextContent("/stats");
    expect(navigationHistoryStore.getState()).toMatchObject({ stack: ["/", "/stats", "/settings"], cursor: 1 });
    fireEvent.keyDown(window, { key: "ArrowRight" });
    expect(screen.getByTestId("where")).toHaveTextContent("/settings");
    expect(screen.getByRole("button", { name: "Forward" })).toBeDisabled();
  });

  test("the first location replaces the root entry", () => {
    renderShell("/stats?tab=cards");
    expect(navigationHistoryStore.getState()).toMatchObject({ stack: ["/stats?tab=cards"], cursor: 0 });
    expect(screen.getByTestId("crumbs")).toHaveTextContent("My Statistics›Cards");
    expect(screen.getByRole("button", { name: "Back" })).toBeDisabled();
  });

  test("run buttons step through the run order and are disabled at its ends or off it", () => {
    runOrderStore.getState().setTimestamps([300, 200]);
    renderShell("/run/300");
    expect(screen.getByRole("button", { name: "Previous run" })).toBeDisabled();
    fireEvent.click(screen.getByRole("button", { name: "Next run" }));
    expect(screen.getByTestId("where")).toHaveTextContent("/run/200");
    expect(screen.getByRole("button", { name: "Next run" })).toBeDisabled();
    fireEvent.click(screen.getByRole("button", { name: "Previous run" }));
    expect(screen.getByTestId("where")).toHaveTextContent("/run/300");

    act(() => runOrderStore.getState().setTimestamps([]));
    expect(screen.getByRole("button", { name: "Next run" })).toBeDisabled();
  });
});
