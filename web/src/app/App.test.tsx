import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { I18nextProvider } from "react-i18next";
import { i18n } from "../i18n/react";
import { native } from "../native/__mocks__/bridge";
import { App } from "./App";
import { ErrorBoundary } from "./ErrorBoundary";
import { getLogEntries, loadLogEntries } from "../features/diagnostics";
import { runOrderStore } from "../features/navigation";
import * as storageBackup from "../features/startup";

vi.mock("../native/bridge");

const CONFIG = { steam_id: "111", profile: "profile1" };

beforeEach(() => {
  native.reset();
  localStorage.clear();
  loadLogEntries();
  runOrderStore.setState({ timestamps: [] });
  vi.spyOn(storageBackup, "useStorageBackup").mockImplementation(() => {});
  for (const level of ["log", "warn", "error"] as const) vi.spyOn(console, level).mockImplementation(() => {});
});

afterEach(() => vi.restoreAllMocks());

function renderApp(initialize: unknown = { status: "no_steam_ids" }) {
  native.answer("initialize", initialize);
  render(
    <I18nextProvider i18n={i18n}>
      <App />
    </I18nextProvider>,
  );
}

test("the tray labels are sent at mount and again on every language change; a failure is ignored", async () => {
  native.fail("set_tray_label", "tray gone");
  renderApp();
  await waitFor(() => expect(native.argsOf("set_tray_label")).toEqual([{ minimizeLabel: "Minimize", quitLabel: "Quit" }]));
  await act(() => i18n.changeLanguage("ko"));
  await waitFor(() =>
    expect(native.argsOf("set_tray_label")).toEqual([
      { minimizeLabel: "Minimize", quitLabel: "Quit" },
      { minimizeLabel: "최소화", quitLabel: "종료" },
    ]),
  );
  expect(native.listenerCount("runs-updated")).toBe(1);
  await act(() => i18n.changeLanguage("en"));
});

test("initialize runs before the frame's own requests", async () => {
  renderApp();
  await waitFor(() => expect(native.names()).toContain("set_tray_label"));
  expect(native.names()[0]).toBe("initialize");
});

test("a close request while the start-up dialogs show opens the close dialog above them", async () => {
  renderApp();
  expect(await screen.findByText("No Steam Installation Found")).toBeInTheDocument();
  await waitFor(() => expect(native.listenerCount("close-requested")).toBe(1));
  native.answer("get_close_behavior", null);
  act(() => native.emit("close-requested"));
  expect(await screen.findByRole("dialog")).toBeInTheDocument();
  expect(screen.getByText("No Steam Installation Found")).toBeInTheDocument();
});

test("the start-up views keep the window buttons and the drag region of the title bar", async () => {
  renderApp();
  expect(await screen.findByText("No Steam Installation Found")).toBeInTheDocument();
  const bar = screen.getByTestId("title-bar");
  expect(bar.querySelector("[data-drag-region]")).not.toBeNull();
  expect(within(bar).getAllByRole("button").map((b) => b.getAttribute("aria-label"))).toEqual([
    "Minimize",
    "Maximize",
    "Close",
  ]);
});

test("an address no page knows opens the history", async () => {
  native.answer("get_app_environment", "installed");
  native.answer("get_runs_page", { runs: [], total: 0 });
  window.history.replaceState(null, "", "/no/such/page");
  renderApp({ status: "ready", config: CONFIG });
  // The whole frame mounts here; give a loaded machine time for it.
  expect(await screen.findByTestId("history-page", {}, { timeout: 5000 })).toBeInTheDocument();
  expect(window.location.pathname).toBe("/");
});

test("version, installation kind and portable flag are asked once for the whole frame", async () => {
  native.answer("get_app_environment", "portable");
  native.answer("plugin:app|version", "0.63.0");
  native.answer("get_runs_page", { runs: [], total: 0 });
  renderApp({ status: "ready", config: CONFIG });
  expect(await screen.findByText("v0.63.0 - Portable", {}, { timeout: 4000 })).toBeInTheDocument();
  await waitFor(() => expect(native.argsOf("plugin:window|set_title")).toEqual([{ value: "Varn Beta - Portable" }]));
  await waitFor(() => expect(native.argsOf("is_portable")).toHaveLength(1));
  for (const name of ["get_app_environment", "plugin:app|version"]) expect(native.argsOf(name)).toHaveLength(1);
});

test("runs-updated raises the run order refresh and shows the toast once configured", async () => {
  // The run order asks with no filter; the history page with its own, and gets no rows here.
  const page = (ids: number[]) => (args: { filter: unknown }) =>
    args.filter === null
      ? { runs: ids.map((timestamp) => ({ timestamp })), total: ids.length }
      : { runs: [], total: ids.length, filter_options: null };
  const orderCalls = () => native.argsOf("get_runs_page").filter((args) => args.filter === null);
  native.answer("get_app_environment", "installed");
  native.answer("get_runs_page", page([5, 9, 7]));
  renderApp({ status: "ready", config: CONFIG });
  await waitFor(() => expect(runOrderStore.getState().timestamps).toEqual([9, 7, 5]));
  expect(orderCalls()).toHaveLength(1);
  expect(await screen.findByTestId("history-page")).toBeInTheDocument();

  native.answer("get_runs_page", page([12, 9]));
  act(() => native.emit("runs-updated"));
  expect(await screen.findByText("New run detected!")).toBeInTheDocument();
  await waitFor(() => expect(runOrderStore.getState().timestamps).toEqual([12, 9]));

  native.fail("get_runs_page", "No configuration found. Please run initialization first.");
  act(() => native.emit("runs-updated"));
  await waitFor(() => expect(orderCalls()).toHaveLength(3));
  expect(runOrderStore.getState().timestamps).toEqual([12, 9]);
});

describe("the error screen", () => {
  function Broken(): never {
    throw new Error("render failed");
  }

  test("replaces the interface, logs the error with both stacks, and exports the log", async () => {
    const reload = vi.fn();
    render(
      <ErrorBoundary reload={reload}>
        <Broken />
      </ErrorBoundary>,
    );
    expect(screen.getByText("Something went wrong")).toBeInTheDocument();
    expect(screen.getByText("render failed")).toBeInTheDocument();
    const [entry] = getLogEntries();
    expect(entry).toMatchObject({ level: "ERROR", prefix: "ErrorBoundary" });
    expect(entry!.message).toMatch(/^render failed Error: render failed\n[\s\S]*Broken/);

    const user = userEvent.setup();
    native.answer("plugin:dialog|save", null);
    await user.click(screen.getByRole("button", { name: "Export logs" }));
    await waitFor(() => expect(native.names()).toEqual(["plugin:dialog|save"]));
    expect(screen.queryByText(/Logs exported|Failed to export/)).toBeNull();

    native.answer("plugin:dialog|save", "/tmp/log.txt");
    await user.click(screen.getByRole("button", { name: "Export logs" }));
    expect(await screen.findByText("Logs exported successfully")).toBeInTheDocument();

    await user.click(screen.getByRole("button", { name: "Restart" }));
    expect(reload).toHaveBeenCalledOnce();
  });

  test("an empty log shows no dialog; a translation function that yields nothing falls back to English", async () => {
    const t = ((key: string) => (key === "error_boundary.title" ? "Etwas ist schiefgelaufen" : "")) as never;
    render(
      <ErrorBoundary t={t}>
        <Broken />
      </ErrorBoundary>,
    );
    expect(screen.getByText("Etwas ist schiefgelaufen")).toBeInTheDocument();
    // the boundary's own entry is the log's only entry; drop it to export an empty log
    localStorage.clear();
    loadLogEntries();
    await userEvent.setup().click(screen.getByRole("button", { name: "Export logs" }));
    expect(await screen.findByText("No logs to export")).toBeInTheDocument();
    expect(native.calls).toEqual([]);
  });
});
