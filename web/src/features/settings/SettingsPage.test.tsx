import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { native } from "../../native/__mocks__/bridge";
import { fakeUpdater } from "../updates/__mocks__/fakeUpdater";
import { AppContext } from "../../app/AppContext";
import { ChangelogList } from "./Changelog";
import type { ChangelogEntry } from "./changelog";
import { DATA_AUTHORITY_URL, PRIVACY_CONTROLLER, PRIVACY_EMAIL } from "../../common/config";
import { i18n } from "../../i18n/react";
import { appendLogEntry, loadLogEntries } from "../diagnostics";
import { PrivacyPage } from "./PrivacyPage";
import { SettingsPage } from "./SettingsPage";
import type { AppConfig } from "../../native/records";
import type { UpdaterState } from "../updates";

vi.mock("../../native/bridge");

const updater = (overrides: Partial<UpdaterState> = {}) => fakeUpdater({ status: "upToDate", ...overrides });

function Where() {
  return <output data-testid="where">{useLocation().pathname}</output>;
}

function renderSettings(config: AppConfig = { steam_id: "7656", profile: "profile1" }, state = updater()) {
  const setConfig = vi.fn();
  render(
    <AppContext.Provider value={{ config, setConfig, updater: state, runsVersion: 0 }}>
      <MemoryRouter initialEntries={["/settings"]}>
        <Routes>
          <Route path="/settings" element={<SettingsPage />} />
          <Route path="*" element={<Where />} />
        </Routes>
      </MemoryRouter>
    </AppContext.Provider>,
  );
  return { setConfig, state };
}

beforeEach(async () => {
  native.reset();
  localStorage.clear();
  loadLogEntries();
  native.answer("plugin:app|version", "0.63.0");
  native.answer("get_run_directory_info", { path: "/home/u/history", file_count: 1 });
  native.answer("get_close_behavior", null);
  await i18n.changeLanguage("en");
});

describe("data source", () => {
  test("automatic mode shows the Steam id, profile, path and a singular count", async () => {
    renderSettings();
    expect(await screen.findByText("/home/u/history")).toBeInTheDocument();
    expect(screen.getByText("Automatic detection")).toBeInTheDocument();
    expect(screen.getByText("7656")).toBeInTheDocument();
    expect(screen.getByText("1 .run file detected")).toBeInTheDocument();
    expect(screen.queryByText("Reset to automatic detection")).toBeNull();
    expect(screen.getByText("Version:").parentElement).toHaveTextContent("Version: 0.63.0");
  });

  test("custom mode hides the Steam id and offers the reset; 0 files show no count", async () => {
    native.answer("get_run_directory_info", { path: "/runs", file_count: 0 });
    renderSettings({ steam_id: "", profile: "", custom_history_path: "/runs" });
    expect(await screen.findByText("/runs")).toBeInTheDocument();
    expect(screen.getByText("Custom folder")).toBeInTheDocument();
    expect(screen.queryByText("Steam ID:")).toBeNull();
    expect(screen.queryByText(/detected/)).toBeNull();
    expect(screen.getByText("Reset to automatic detection")).toBeInTheDocument();
  });

  test("a folder without runs shows the native error and keeps the configuration", async () => {
    native.answer("plugin:dialog|open", "/empty");
    native.fail("save_custom_path", "No .run files found in: /empty");
    const { setConfig } = renderSettings();
    await screen.findByText("/home/u/history");
    fireEvent.click(screen.getByText("Browse..."));
    expect(await screen.findByRole("alert")).toHaveTextContent("No .run files found in: /empty");
    expect(setConfig).not.toHaveBeenCalled();
    expect(native.argsOf("plugin:dialog|open")[0]).toMatchObject({ options: { directory: true, title: "Select folder containing .run files" } });
  });

  test("a chosen folder becomes the configuration, shows the saved note and reloads the path", async () => {
    const chosen = { steam_id: "", profile: "", custom_history_path: "/mine" };
    native.answer("plugin:dialog|open", "/mine");
    native.answer("save_custom_path", chosen);
    const { setConfig } = renderSettings();
    await screen.findByText("/home/u/history");
    native.answer("get_run_directory_info", { path: "/mine", file_count: 3 });
    fireEvent.click(screen.getByText("Browse..."));
    expect(await screen.findByText("/mine")).toBeInTheDocument();
    expect(setConfig).toHaveBeenCalledWith(chosen);
    expect(native.argsOf("save_custom_path")).toEqual([{ path: "/mine" }]);
    expect(screen.getByText("Configuration saved.")).toBeInTheDocument();
  });

  test("a cancelled dialog does nothing", async () => {
    native.answer("plugin:dialog|open", null);
    const { setConfig } = renderSettings();
    await screen.findByText("/home/u/history");
    fireEvent.click(screen.getByText("Browse..."));
    await act(async () => {});
    expect(native.names()).not.toContain("save_custom_path");
    expect(setConfig).not.toHaveBeenCalled();
  });

  test.each([
    [{ status: "ready", config: { steam_id: "1", profile: "p" } }, { steam_id: "1", profile: "p" }],
    [{ status: "choose_steam_id", steam_ids: ["1", "2"] }, null],
  ])("reset answering %o sets the configuration to %o", async (answer, expected) => {
    native.answer("reset_to_auto_detect", answer);
    const { setConfig } = renderSettings({ steam_id: "", profile: "", custom_history_path: "/runs" });
    fireEvent.click(await screen.findByText("Reset to automatic detection"));
    await waitFor(() => expect(setConfig).toHaveBeenCalledWith(expected));
  });
});

describe("close behaviour", () => {
  test("nothing is checked before the answer; null checks Ask; a pick is stored", async () => {
    let answer!: (value: unknown) => void;
    native.answer("get_close_behavior", () => new Promise((resolve) => (answer = resolve)));
    renderSettings();
    const radios = () => screen.getAllByRole("radio") as HTMLInputElement[];
    expect(radios().map((r) => r.checked)).toEqual([false, false, false]);
    await act(async () => answer(null));
    expect(radios().map((r) => r.checked)).toEqual([true, false, false]);

    fireEvent.click(screen.getByLabelText("Quit Varn"));
    await waitFor(() => expect(radios().map((r) => r.checked)).toEqual([false, false, true]));
    expect(native.argsOf("set_close_behavior")).toEqual([{ behavior: "quit" }]);
  });

  test("a failed write shows its error and keeps the choice", async () => {
    native.answer("get_close_behavior", "minimize");
    native.fail("set_close_behavior", "Failed to write update prefs");
    renderSettings();
    await waitFor(() => expect(screen.getByLabelText("Minimize to tray")).toBeChecked());
    fireEvent.click(screen.getByLabelText("Ask every time"));
    expect(await screen.findByRole("alert")).toHaveTextContent("Failed to write update prefs");
    expect(screen.getByLabelText("Minimize to tray")).toBeChecked();
  });
});

describe("diagnostics", () => {
  test("an empty log says so and opens no dialog", async () => {
    renderSettings();
    fireEvent.click(screen.getByText("Export logs"));
    expect(await screen.findByText("No logs to export")).toBeInTheDocument();
    expect(native.names()).not.toContain("plugin:dialog|save");
  });

  test("the log view shows the log as it was when opened", async () => {
    appendLogEntry("INFO", "Test", ["first"]);
    renderSettings();
    fireEvent.click(screen.getByText("View logs"));
    const view = screen.getByRole("textbox", { name: "View logs" }) as HTMLTextAreaElement;
    expect(view.value).toContain("first");
    appendLogEntry("INFO", "Test", ["second"]);
    expect(view.value).not.toContain("second");
    fireEvent.click(screen.getByText("View logs"));
    fireEvent.click(screen.getByText("View logs"));
    expect((screen.getByRole("textbox", { name: "View logs" }) as HTMLTextAreaElement).value).toContain("second");
  });
});

describe("about", () => {
  test.each([
    [{ status: "downloading", downloadProgress: 512, contentLength: 2048 }, "25%"],
    [{ status: "downloading", downloadProgress: 512, contentLength: null }, null],
  ] as const)("%o shows the percentage %s", (state, percent) => {
    renderSettings(undefined, updater(state));
    expect(screen.getByText("Check for updates")).toBeDisabled();
    expect(screen.queryByText(/%$/)?.textContent ?? null).toBe(percent);
  });

  test("an available update with notes that clean to nothing shows the box with an empty list", () => {
    renderSettings(undefined, updater({ status: "updateAvailable", availableVersion: "0.64.0", releaseNotes: "## Only\n\n" }));
    expect(screen.getByText("What's new in v0.64.0")).toBeInTheDocument();
    expect(screen.getByTestId("release-notes").children).toHaveLength(0);
  });

  test("a dismissed update offers to show notifications again; portable downloads from the site", () => {
    const state = updater({ status: "updateAvailable", availableVersion: "0.64.0", dismissed: true, isPortable: true });
    renderSettings(undefined, state);
    fireEvent.click(screen.getByText("Show update notifications again"));
    expect(state.undismiss).toHaveBeenCalledOnce();
    fireEvent.click(screen.getByText("Download"));
    expect(state.openPortableDownload).toHaveBeenCalledOnce();
  });

  test.each([
    [async () => ({ url: "https://u/x", results: ["Endpoint fetch error: offline", "Plugin check() error: offline"] }), ["Endpoint: https://u/x", "Endpoint fetch error: offline"]],
    [async () => Promise.reject(new Error("no version")), ["Endpoint: ?", "Diagnostic error: no version"]],
  ])("a failed check offers the diagnostic (%#)", async (diagnose, lines) => {
    renderSettings(undefined, updater({ status: "checkFailed", checkError: "offline", diagnoseUpdater: diagnose }));
    expect(screen.getByText("offline")).toBeInTheDocument();
    fireEvent.click(screen.getByText("Run update diagnostic"));
    const result = await screen.findByTestId("diagnostic");
    for (const line of lines) expect(result).toHaveTextContent(line);
  });

  test("the Pelto edition shows its notice instead of the update controls", () => {
    renderSettings(undefined, updater({ isPelto: true, status: "checkFailed" }));
    expect(screen.getByText("Pelto edition")).toBeInTheDocument();
    expect(screen.queryByText("Check for updates")).toBeNull();
    expect(screen.queryByText("Run update diagnostic")).toBeNull();
    expect(screen.getByText("Patch notes")).toBeInTheDocument();
  });

  test("outside links open in the browser; the privacy link navigates", () => {
    renderSettings();
    const links = screen.getAllByRole("link");
    expect(links.length).toBeGreaterThan(10);
    for (const link of links) {
      expect(link).toHaveAttribute("target", "_blank");
      expect(link).toHaveAttribute("rel", "noopener noreferrer");
    }
    expect(["GitHub", "Bluesky", "Twitch", "YouTube", "Ko-fi", "Discord"].map((name) => screen.getByTitle(name).tagName)).toEqual(
      Array(6).fill("A"),
    );
    fireEvent.click(screen.getByText("Privacy policy"));
    expect(screen.getByTestId("where")).toHaveTextContent("/privacy");
  });
});

describe("the changelog list", () => {
  test("the newest release starts open; groups follow the display order", () => {
    const entries: ChangelogEntry[] = [
      {
        version: "0.2.0",
        date: "2026-02-02",
        notes: [
          { category: "Fixed", description: "f1" },
          { category: "New", description: "n1" },
          { category: "Fixed", description: "f2" },
        ],
      },
      { version: "0.1.0", date: "2026-01-01", notes: [] },
    ];
    render(<ChangelogList entries={entries} />);
    const [newest, older] = screen.getAllByRole("button");
    expect(newest).toHaveAttribute("aria-expanded", "true");
    expect(older).toHaveAttribute("aria-expanded", "false");
    expect(screen.getAllByText(/^(New|Fixed)$/).map((e) => e.textContent)).toEqual(["New", "Fixed"]);
    expect(screen.getAllByRole("listitem").map((e) => e.textContent)).toEqual(["• n1", "• f1", "• f2"]);
    fireEvent.click(older!);
    expect(older).toHaveAttribute("aria-expanded", "true");
    expect(render(<ChangelogList entries={[]} />).container).toBeEmptyDOMElement();
  });
});

describe("the privacy page", () => {
  test("ten sections in order, configured contact values, darker legal bases and the authority's link", () => {
    render(<PrivacyPage />);
    const headings = screen.getAllByRole("heading", { level: 2 }).map((h) => h.textContent);
    expect(headings).toHaveLength(10);
    expect(headings[0]).toBe("Data Controller");
    expect(headings[9]).toBe("Changes to This Policy");
    expect(screen.getByText(new RegExp(`developed by ${PRIVACY_CONTROLLER}`))).toBeInTheDocument();
    expect(screen.getByText(`Contact: ${PRIVACY_EMAIL}`)).toBeInTheDocument();
    const bases = screen.getAllByText(/\(.*Art\. 6\.1\.[abf].*\)/, { selector: "span" });
    expect(bases).toHaveLength(5);
    for (const basis of bases) expect(basis).toHaveClass("text-gray-500");
    const cnil = screen.getByRole("link", { name: "CNIL" });
    expect(cnil).toHaveAttribute("href", DATA_AUTHORITY_URL);
    expect(cnil).toHaveAttribute("target", "_blank");
    expect(document.body.textContent).not.toMatch(/\{\{|<\d>/);
  });

  test("a change of language renders the page again", async () => {
    render(<PrivacyPage />);
    await act(() => i18n.changeLanguage("de"));
    expect(screen.queryByText("Privacy Policy")).toBeNull();
    expect(screen.getAllByRole("heading", { level: 2 })).toHaveLength(10);
  });
});
