import { act, renderHook, waitFor } from "@testing-library/react";
import { native } from "../../native/__mocks__/bridge";
import { WEBSITE_URL } from "../../common/config";
import { downloadPercent, UPDATE_PROGRESS_EVENT, updateVisibility, useUpdater, type UpdaterState } from "./updater";

vi.mock("../../native/bridge");

const found = (version: string, body = "") => ({ rid: 7, version, body, currentVersion: "0.63.0" });

beforeEach(() => {
  native.reset();
  native.answer("plugin:app|version", "0.63.0");
  native.answer("is_portable", false);
  vi.spyOn(console, "error").mockImplementation(() => {});
  vi.spyOn(console, "log").mockImplementation(() => {});
});

afterEach(() => vi.restoreAllMocks());

async function started(isPelto = false) {
  const hook = renderHook(() => useUpdater(isPelto));
  if (!isPelto) await waitFor(() => expect(hook.result.current.status).not.toMatch(/idle|checking/));
  return hook;
}

describe("the start-up load and check", () => {
  test.each([
    {
      name: "update available",
      check: found("0.64.0", "## Notes\n- one"),
      stored: null,
      expected: { status: "updateAvailable", availableVersion: "0.64.0", releaseNotes: "## Notes\n- one", dismissed: false },
    },
    { name: "empty notes read as none", check: found("0.64.0"), stored: null, expected: { releaseNotes: null } },
    { name: "up to date", check: null, stored: null, expected: { status: "upToDate", availableVersion: null } },
    { name: "dismissed version found again", check: found("0.64.0"), stored: "0.64.0", expected: { dismissed: true } },
    { name: "another version than the dismissed one", check: found("0.65.0"), stored: "0.64.0", expected: { dismissed: false } },
  ])("$name", async ({ check, stored, expected }) => {
    native.answer("get_dismissed_version", stored);
    native.answer("plugin:updater|check", check);
    const { result } = await started();
    expect(result.current).toMatchObject(expected);
    expect(result.current.lastCheckedAt).toBeInstanceOf(Date);
    expect(native.names()).not.toContain("clear_dismissed_version");
  });

  test.each([
    ["an Error", () => { throw new Error("offline"); }, "offline"],
    ["a text", () => { throw "offline"; }, "offline"],
  ])("a check failing with %s gives checkFailed and its message", async (_name, failure, message) => {
    native.answer("plugin:updater|check", failure);
    const { result } = await started();
    expect(result.current).toMatchObject({ status: "checkFailed", checkError: message });
    expect(result.current.lastCheckedAt).toBeInstanceOf(Date);
  });

  test("a dismissed version equal to the running one is cleared and dismisses nothing", async () => {
    native.answer("get_dismissed_version", "0.63.0");
    native.answer("plugin:updater|check", found("0.63.0"));
    const { result } = await started();
    await waitFor(() => expect(native.names()).toContain("clear_dismissed_version"));
    expect(result.current.dismissed).toBe(false);
  });

  test("the portable flag comes from is_portable; a failed load changes nothing", async () => {
    native.answer("is_portable", true);
    native.answer("plugin:updater|check", null);
    expect((await started()).result.current.isPortable).toBe(true);

    native.reset();
    native.fail("get_dismissed_version", "broken");
    native.answer("is_portable", true);
    native.answer("plugin:updater|check", null);
    const { result } = await started();
    expect(result.current.isPortable).toBe(false);
    expect(console.error).toHaveBeenCalledWith("[varn] Failed to load dismissed version:", expect.any(Error));
  });

  test("the Pelto edition neither loads nor checks", async () => {
    const { result } = await started(true);
    await act(async () => {});
    expect(native.names()).toEqual([]);
    expect(result.current).toMatchObject({ status: "idle", isPelto: true, isPortable: false });
  });
});

describe("dismissal", () => {
  test("dismiss stores the version, undismiss clears it; a later check of that version stays dismissed", async () => {
    native.answer("plugin:updater|check", found("0.64.0"));
    const { result } = await started();
    await act(() => result.current.dismiss());
    expect(result.current.dismissed).toBe(true);
    expect(native.argsOf("set_dismissed_version")).toEqual([{ version: "0.64.0" }]);

    await act(() => result.current.undismiss());
    expect(result.current.dismissed).toBe(false);
    expect(native.names()).toContain("clear_dismissed_version");

    await act(() => result.current.dismiss());
    await act(() => result.current.undismiss());
    await act(() => result.current.checkForUpdate());
    expect(result.current.dismissed).toBe(false);
  });

  test("a failure to store keeps the dismissal in memory", async () => {
    native.answer("plugin:updater|check", found("0.64.0"));
    native.fail("set_dismissed_version", "read-only");
    const { result } = await started();
    await act(() => result.current.dismiss());
    expect(result.current.dismissed).toBe(true);
    expect(console.error).toHaveBeenCalledWith("[varn] Failed to persist dismissed version:", expect.any(Error));
  });
});

describe("download and installation", () => {
  test("progress events add up, then the application restarts", async () => {
    native.answer("plugin:updater|check", found("0.64.0"));
    native.answer("plugin:updater|download_and_install", () => {
      native.emit(UPDATE_PROGRESS_EVENT, { event: "Started", data: { contentLength: 10_000_000 } });
      native.emit(UPDATE_PROGRESS_EVENT, { event: "Progress", data: { chunkLength: 2_000_000 } });
      native.emit(UPDATE_PROGRESS_EVENT, { event: "Progress", data: { chunkLength: 1_700_000 } });
      native.emit(UPDATE_PROGRESS_EVENT, { event: "Finished" });
      return null;
    });
    const { result } = await started();
    await act(() => result.current.downloadAndInstall());
    expect(result.current).toMatchObject({ status: "installing", contentLength: 10_000_000, downloadProgress: 3_700_000 });
    expect(native.argsOf("plugin:updater|download_and_install")).toEqual([{ rid: 7 }]);
    expect(native.names().at(-1)).toBe("plugin:process|restart");
    expect(native.listenerCount(UPDATE_PROGRESS_EVENT)).toBe(0);
  });

  test("a failed download shows its message; retry starts again from 0", async () => {
    native.answer("plugin:updater|check", found("0.64.0"));
    native.answer("plugin:updater|download_and_install", () => {
      native.emit(UPDATE_PROGRESS_EVENT, { event: "Started", data: { contentLength: 0 } });
      native.emit(UPDATE_PROGRESS_EVENT, { event: "Progress", data: { chunkLength: 512 } });
      throw new Error("Invalid signature");
    });
    const { result } = await started();
    await act(() => result.current.downloadAndInstall());
    expect(result.current).toMatchObject({ status: "error", errorMessage: "Invalid signature", contentLength: null });

    native.answer("plugin:updater|download_and_install", () => {
      native.emit(UPDATE_PROGRESS_EVENT, { event: "Progress", data: { chunkLength: 100 } });
      return null;
    });
    await act(() => result.current.retry());
    expect(result.current).toMatchObject({ status: "installing", downloadProgress: 100, errorMessage: null });
  });

  test("a failed restart is an error too", async () => {
    native.answer("plugin:updater|check", found("0.64.0"));
    native.fail("plugin:process|restart", "exec failed");
    const { result } = await started();
    await act(() => result.current.downloadAndInstall());
    expect(result.current).toMatchObject({ status: "error", errorMessage: "exec failed" });
  });

  test("without an update found, download and the portable offer do nothing", async () => {
    native.answer("plugin:updater|check", null);
    const { result } = await started();
    const before = native.calls.length;
    await act(() => result.current.downloadAndInstall());
    await act(() => result.current.openPortableDownload());
    expect(native.calls.length).toBe(before);
    expect(result.current.status).toBe("upToDate");
  });

  test("a portable copy is sent to the web site and the state stays", async () => {
    native.answer("is_portable", true);
    native.answer("plugin:updater|check", found("0.64.0"));
    const { result } = await started();
    await act(() => result.current.openPortableDownload());
    expect(native.argsOf("plugin:opener|open_url")).toEqual([{ url: WEBSITE_URL }]);
    expect(result.current.status).toBe("updateAvailable");
  });
});

describe("the diagnostic", () => {
  test.each([
    {
      name: "no network",
      fetched: () => Promise.reject(new TypeError("Load failed")),
      check: () => { throw new Error("offline"); },
      lines: ["Endpoint fetch error: Load failed", "Plugin check() error: offline"],
    },
    {
      name: "a feed and an update",
      fetched: () => Promise.resolve(new Response("x".repeat(300), { status: 200, statusText: "OK" })),
      check: found("0.64.0"),
      lines: [`Endpoint: 200 OK — body: ${"x".repeat(200)}`, "Plugin check(): update available → 0.64.0"],
    },
    {
      name: "a missing feed, up to date",
      fetched: () => Promise.resolve(new Response("nope", { status: 404, statusText: "Not Found" })),
      check: null,
      lines: ["Endpoint: 404 Not Found", "Plugin check(): up to date (null)"],
    },
  ])("$name", async ({ fetched, check, lines }) => {
    native.answer("plugin:updater|check", null);
    const { result } = await started();
    native.answer("plugin:updater|check", check);
    const fetchSpy = vi.spyOn(globalThis, "fetch").mockImplementation(fetched);
    const before = result.current.status;
    const answer = await result.current.diagnoseUpdater();
    expect(answer).toEqual({ url: "https://updates.example.invalid/update/linux-x86_64/0.63.0", results: lines });
    expect(fetchSpy).toHaveBeenCalledWith(answer.url);
    expect(result.current.status).toBe(before);
  });
});

describe("where an update shows", () => {
  type Shown = Pick<UpdaterState, "status" | "dismissed" | "isPelto">;
  test.each<[Shown, boolean, boolean, boolean]>([
    // state, pill, banner, dot
    [{ status: "updateAvailable", dismissed: false, isPelto: false }, true, true, true],
    [{ status: "updateAvailable", dismissed: true, isPelto: false }, true, false, false],
    [{ status: "updateAvailable", dismissed: false, isPelto: true }, true, false, true],
    [{ status: "downloading", dismissed: false, isPelto: false }, false, true, false],
    [{ status: "installing", dismissed: false, isPelto: false }, false, true, false],
    [{ status: "error", dismissed: false, isPelto: false }, false, true, false],
    [{ status: "error", dismissed: true, isPelto: false }, false, false, false],
    [{ status: "checkFailed", dismissed: false, isPelto: false }, false, false, false],
    [{ status: "upToDate", dismissed: false, isPelto: false }, false, false, false],
    [{ status: "idle", dismissed: false, isPelto: false }, false, false, false],
  ])("%o: pill %s, banner %s, dot %s", (state, pill, banner, dot) => {
    expect(updateVisibility(state)).toEqual({ pill, banner, dot });
  });

  test.each([
    ["downloading", 3_700_000, 10_000_000, 37],
    ["downloading", 512, 2048, 25],
    ["downloading", 512, null, null],
    ["downloading", 512, 0, null],
    ["installing", 2048, 2048, null],
  ] as const)("%s %d of %s bytes gives %s %", (status, downloadProgress, contentLength, percent) => {
    expect(downloadPercent({ status, downloadProgress, contentLength })).toBe(percent);
  });
});
