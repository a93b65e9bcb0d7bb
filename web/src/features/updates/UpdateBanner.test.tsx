import { act, fireEvent, render, screen } from "@testing-library/react";
import { fakeUpdater } from "./__mocks__/fakeUpdater";
import { AppContext } from "../../app/AppContext";
import { i18n } from "../../i18n/react";
import { PILL_WIDEN_MS, UpdateBanner, UpdatePill } from "./UpdateBanner";
import type { UpdaterState } from "./updater";

vi.mock("../../native/bridge");

const updater = (overrides: Partial<UpdaterState>) =>
  fakeUpdater({ status: "updateAvailable", availableVersion: "0.64.0", ...overrides });

function banner(state: UpdaterState) {
  return render(
    <AppContext.Provider value={{ config: { steam_id: "", profile: "" }, setConfig: () => {}, updater: state, runsVersion: 0 }}>
      <UpdateBanner />
    </AppContext.Provider>,
  );
}

beforeEach(() => i18n.changeLanguage("en"));

test.each([
  [false, "Update now", "downloadAndInstall"],
  [true, "Download", "openPortableDownload"],
] as const)("portable %s: the banner offers %s", (isPortable, label, action) => {
  const state = updater({ isPortable });
  banner(state);
  expect(screen.getByText("v0.64.0 available")).toBeInTheDocument();
  fireEvent.click(screen.getByRole("button", { name: label }));
  expect(state[action]).toHaveBeenCalledOnce();
  fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
  expect(state.dismiss).toHaveBeenCalledOnce();
});

test.each([
  [{ status: "downloading", downloadProgress: 3_700_000, contentLength: 10_000_000 }, "Downloading...", "37%"],
  [{ status: "downloading", downloadProgress: 512, contentLength: null }, "Downloading...", null],
  [{ status: "installing", downloadProgress: 2048, contentLength: 2048 }, "Installing...", null],
] as const)("%o shows %s and %s", (state, label, percent) => {
  banner(updater(state));
  expect(screen.getByText(label)).toBeInTheDocument();
  expect(screen.queryByText(/%$/)?.textContent ?? null).toBe(percent);
  const bar = screen.getByRole("progressbar").firstElementChild as HTMLElement;
  expect(bar.style.animation).toBe(percent ? "" : "pulse 1.5s ease-in-out infinite");
});

test("a failure shows its message with a retry", () => {
  const state = updater({ status: "error", errorMessage: "Invalid signature" });
  banner(state);
  expect(screen.getByText("Update failed — Invalid signature")).toBeInTheDocument();
  fireEvent.click(screen.getByRole("button", { name: "Retry" }));
  expect(state.retry).toHaveBeenCalledOnce();
});

test("the pill stays after a dismissal and widens after a minute", () => {
  vi.useFakeTimers();
  try {
    const state = updater({ dismissed: true, isPortable: true });
    render(<UpdatePill updater={state} />);
    const pill = screen.getByRole("button", { name: "Update 0.64.0" });
    expect(pill).toHaveAttribute("tabindex", "-1");
    expect(screen.queryByText("update")).toBeNull();
    act(() => vi.advanceTimersByTime(PILL_WIDEN_MS - 1));
    expect(screen.queryByText("update")).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.getByText("update")).toBeInTheDocument();
    expect(screen.queryByTestId("pill-pulse")).toBeNull();
    fireEvent.click(pill);
    expect(state.openPortableDownload).toHaveBeenCalledOnce();
  } finally {
    vi.useRealTimers();
  }
});
