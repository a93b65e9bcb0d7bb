vi.mock("../../native/bridge");

const { setItem, removeItem } = Storage.prototype;

// The interception is installed once per page load, so each test loads the modules afresh.
async function fresh() {
  vi.resetModules();
  const { native } = await import("../../native/__mocks__/bridge");
  const backup = await import("./storageBackup");
  native.reset();
  return { native, ...backup };
}

const savedSets = (native: { argsOf(name: string): Record<string, unknown>[] }) =>
  native.argsOf("save_local_storage").map((args) => args.data);

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
});

afterEach(() => {
  Storage.prototype.setItem = setItem;
  Storage.prototype.removeItem = removeItem;
  vi.restoreAllMocks();
});

test.each([
  ["varn_language", true],
  ["sb-abc-auth-token", true],
  ["varn:history-columns", false],
  ["varn-mention-hint-dismissed", false],
  ["VARN_language", false],
  ["other", false],
])("isBackedUpKey(%s) is %s", async (key, expected) => {
  const { isBackedUpKey } = await fresh();
  expect(isBackedUpKey(key)).toBe(expected);
});

test("restore never overwrites, skips null, takes any prefix, and counts what it wrote", async () => {
  const { native, restoreStorageBackup } = await fresh();
  localStorage.setItem("varn_language", "de");
  native.answer("load_local_storage", { varn_language: "fr", varn_logs: "[]", "varn:x": "1", "sb-gone": null });
  expect(await restoreStorageBackup()).toBe(2);
  expect(localStorage.getItem("varn_language")).toBe("de");
  expect(localStorage.getItem("varn_logs")).toBe("[]");
  expect(localStorage.getItem("varn:x")).toBe("1");
  expect(localStorage.getItem("sb-gone")).toBeNull();
  expect(console.log).toHaveBeenCalledWith("[storage-backup] Restored 2 keys from backup");
});

test("a refused write ends the restore with 0; keys written before it stay", async () => {
  const { native, restoreStorageBackup } = await fresh();
  native.answer("load_local_storage", { varn_a: "1", varn_b: "2" });
  let writes = 0;
  Storage.prototype.setItem = function (key: string, value: string) {
    if (++writes > 1) throw new DOMException("quota", "QuotaExceededError");
    setItem.call(this, key, value);
  };
  expect(await restoreStorageBackup()).toBe(0);
  expect(localStorage.getItem("varn_a")).toBe("1");
  expect(console.warn).toHaveBeenCalledWith("[storage-backup] restore failed:", expect.any(DOMException));
});

describe("start", () => {
  test.each([
    { backup: { varn_language: "de" }, local: null, reloads: 1, flushed: { varn_language: "de" } },
    { backup: { varn_language: "fr" }, local: "de", reloads: 0, flushed: { varn_language: "de" } },
    { backup: {}, local: null, reloads: 0, flushed: {} },
    { backup: new Error("Failed to parse local storage: bad"), local: null, reloads: 0, flushed: {} },
  ])("backup $backup, local $local: $reloads reload(s)", async ({ backup, local, reloads, flushed }) => {
    const { native, startStorageBackup } = await fresh();
    if (local) localStorage.setItem("varn_language", local);
    if (backup instanceof Error) native.fail("load_local_storage", backup.message);
    else native.answer("load_local_storage", backup);
    const reload = vi.fn();

    await startStorageBackup(reload);
    await startStorageBackup(reload); // strict mode runs the effect twice

    expect(reload).toHaveBeenCalledTimes(reloads);
    expect(native.names()).toEqual(["load_local_storage", "mark_startup_success", "save_local_storage"]);
    expect(savedSets(native)).toEqual([flushed]);
  });

  test("the flush sends only mirrored keys; later writes and removals send the whole set", async () => {
    const { native, startStorageBackup } = await fresh();
    localStorage.setItem("varn_logs", "[]");
    localStorage.setItem("sb-x-auth-token", "{}");
    localStorage.setItem("varn:history-columns", "{}");
    await startStorageBackup(vi.fn());
    expect(savedSets(native)).toEqual([{ varn_logs: "[]", "sb-x-auth-token": "{}" }]);

    localStorage.setItem("varn:stats-characters", "[]");
    localStorage.setItem("varn-mention-hint-dismissed", "1");
    sessionStorage.setItem("varn_language", "de");
    expect(savedSets(native)).toHaveLength(1);

    localStorage.setItem("varn_language", "fr");
    localStorage.removeItem("sb-x-auth-token");
    expect(savedSets(native).slice(1)).toEqual([
      { varn_logs: "[]", "sb-x-auth-token": "{}", varn_language: "fr" },
      { varn_logs: "[]", varn_language: "fr" },
    ]);
  });

  test("a refused write is not mirrored and reaches the writer; a failed flush only warns", async () => {
    const { native, startStorageBackup } = await fresh();
    await startStorageBackup(vi.fn());
    native.fail("save_local_storage", "Failed to write local storage: disk full");
    localStorage.setItem("varn_language", "fr");
    await vi.waitFor(() =>
      expect(console.warn).toHaveBeenCalledWith("[storage-backup] flush failed:", expect.any(Error)),
    );

    const before = native.calls.length;
    expect(() => localStorage.setItem("varn_big", "x".repeat(6_000_000))).toThrow();
    expect(localStorage.getItem("varn_big")).toBeNull();
    expect(native.calls.length).toBe(before);
  });
});
