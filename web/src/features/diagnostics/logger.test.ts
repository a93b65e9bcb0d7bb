import { native } from "../../native/__mocks__/bridge";
import {
  argumentText,
  createLogger,
  exportLogs,
  formatLogsAsText,
  getLogEntries,
  installGlobalErrorHandlers,
  loadLogEntries,
  logExportFileName,
  MAX_LOG_CHARS,
  redactTokens,
  type LogEntry,
} from "./logger";

vi.mock("../../native/bridge");

const JWT = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjMifQ.c2lnbmF0dXJl_-x";

beforeEach(() => {
  localStorage.clear();
  loadLogEntries();
  native.reset();
  for (const level of ["log", "warn", "error"] as const) vi.spyOn(console, level).mockImplementation(() => {});
});

afterEach(() => vi.restoreAllMocks());

const messages = () => getLogEntries().map((e) => e.message);

describe("redaction", () => {
  test.each([
    [`token ${JWT} sent`, "token [REDACTED_TOKEN] sent"],
    [`${JWT},${JWT}`, "[REDACTED_TOKEN],[REDACTED_TOKEN]"],
    ["abc.eyJx.eyJy", "abc.eyJx.eyJy"],
    ["eyJa.abc.def", "eyJa.abc.def"],
    ["eyJa.eyJb", "eyJa.eyJb"],
  ])("%s", (text, expected) => {
    expect(redactTokens(text)).toBe(expected);
  });

  test("the stored entry and the export are redacted, the console line is not", () => {
    createLogger("Supabase").warn("session", { access_token: JWT });
    expect(console.warn).toHaveBeenCalledWith("[Supabase]", "session", { access_token: JWT });
    expect(localStorage.getItem("varn_logs")).not.toContain(JWT);
    expect(formatLogsAsText()).toContain('[Supabase] session {"access_token":"[REDACTED_TOKEN]"}');
  });
});

test("arguments become text", () => {
  const circular: Record<string, unknown> = { name: "loop" };
  circular.self = circular;
  const error = new Error("boom");
  error.stack = "Error: boom\n    at here";
  const bare = new Error("no stack");
  bare.stack = undefined;
  expect([null, undefined, 42, "text", [1, "a"], { a: 1 }, circular, error, bare].map(argumentText)).toEqual([
    "null",
    "undefined",
    "42",
    "text",
    '[1,"a"]',
    '{"a":1}',
    "[object Object]",
    "boom\nError: boom\n    at here",
    "no stack\n",
  ]);
});

test("entries are stored in key order with a UTC millisecond time", () => {
  createLogger("Global").error("a", 1);
  const stored = JSON.parse(localStorage.getItem("varn_logs")!) as LogEntry[];
  expect(Object.keys(stored[0]!)).toEqual(["ts", "level", "prefix", "message"]);
  expect(stored[0]).toMatchObject({ level: "ERROR", prefix: "Global", message: "a 1" });
  expect(stored[0]!.ts).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
});

describe("the size bound", () => {
  // Length of the stored array for messages of these lengths (ASCII, nothing escaped).
  const arrayLength = (lengths: number[]) => {
    const entry = JSON.stringify({ ts: new Date().toISOString(), level: "INFO", prefix: "T", message: "" }).length;
    return 2 + lengths.reduce((sum, n) => sum + entry + n, 0) + lengths.length - 1;
  };

  test("a list exactly at the bound keeps every entry; one character more drops the oldest", () => {
    const log = createLogger("T");
    const fill = MAX_LOG_CHARS - arrayLength([1, 0]);
    log.info("a");
    log.info("b".repeat(fill));
    expect(getLogEntries()).toHaveLength(2);
    log.info("c");
    expect(messages()).toEqual(["b".repeat(fill), "c"]);
  });

  test("an entry larger than the bound stays alone", () => {
    const log = createLogger("T");
    log.info("old");
    log.info("x".repeat(MAX_LOG_CHARS + 10));
    expect(getLogEntries()).toHaveLength(1);
    expect(messages()[0]).toHaveLength(MAX_LOG_CHARS + 10);
  });
});

test.each([
  ["absent", null, 0],
  ["not JSON", "{oops", 0],
  ["not a list", '{"ts":"x"}', 0],
  ["a list", JSON.stringify([{ ts: "t", level: "INFO", prefix: "P", message: "m" }]), 1],
])("a stored log that is %s loads %i entries", (_, text, count) => {
  if (text !== null) localStorage.setItem("varn_logs", text);
  loadLogEntries();
  expect(getLogEntries()).toHaveLength(count);
});

test("export text: one line per entry, levels padded to five, no final line feed", () => {
  expect(formatLogsAsText()).toBe("No logs recorded.");
  const entries: LogEntry[] = [
    { ts: "2026-01-01T00:00:00.000Z", level: "INFO", prefix: "A", message: "one" },
    { ts: "2026-01-01T00:00:01.000Z", level: "WARN", prefix: "B", message: "two" },
    { ts: "2026-01-01T00:00:02.000Z", level: "ERROR", prefix: "C", message: "three\nstack" },
  ];
  expect(formatLogsAsText(entries)).toBe(
    "[2026-01-01T00:00:00.000Z] INFO  [A] one\n" +
      "[2026-01-01T00:00:01.000Z] WARN  [B] two\n" +
      "[2026-01-01T00:00:02.000Z] ERROR [C] three\nstack",
  );
});

test.each([
  ["2026-03-01T23:30:00-05:00", "varn-logs-2026-03-02.txt"],
  ["2026-03-02T00:30:00+02:00", "varn-logs-2026-03-01.txt"],
  ["2026-12-31T23:59:59.999Z", "varn-logs-2026-12-31.txt"],
])("the file name of %s is %s", (time, name) => {
  expect(logExportFileName(new Date(time))).toBe(name);
});

describe("export", () => {
  test("an empty log gives empty and opens no dialog", async () => {
    expect(await exportLogs()).toBe("empty");
    expect(native.calls).toEqual([]);
  });

  test("the text at the time of the dialog is written to the chosen path", async () => {
    vi.useFakeTimers({ now: new Date("2026-05-04T22:00:00-03:00"), toFake: ["Date"] });
    createLogger("A").info("before");
    native.answer("plugin:dialog|save", () => {
      createLogger("A").info("while open");
      return "/tmp/out.txt";
    });
    expect(await exportLogs()).toBe("success");
    vi.useRealTimers();
    expect(native.argsOf("plugin:dialog|save")).toEqual([
      { options: { defaultPath: "varn-logs-2026-05-05.txt", filters: [{ name: "Text", extensions: ["txt"] }] } },
    ]);
    const [write] = native.argsOf("write_export_file");
    expect(write).toEqual({ path: "/tmp/out.txt", content: expect.stringMatching(/\[A\] before$/) });
  });

  test.each([
    ["a cancelled dialog", { "plugin:dialog|save": null }, null],
    ["a failing dialog", { "plugin:dialog|save": new Error("no display") }, "error"],
    ["a failing write", { "plugin:dialog|save": "/x", write_export_file: new Error("Failed to write export file: denied") }, "error"],
  ])("%s gives %s", async (_, answers, outcome) => {
    createLogger("A").info("entry");
    for (const [name, answer] of Object.entries(answers)) {
      if (answer instanceof Error) native.fail(name, answer.message);
      else native.answer(name, answer);
    }
    expect(await exportLogs()).toBe(outcome);
  });
});

test("the global handlers log escaped errors and unhandled rejections", () => {
  installGlobalErrorHandlers();
  const error = new Error("kaput");
  error.stack = "STACK";
  window.dispatchEvent(new ErrorEvent("error", { message: "Uncaught kaput", filename: "app.js", lineno: 3, colno: 7, error }));
  window.dispatchEvent(new ErrorEvent("error", {}));
  for (const reason of [error, { code: 5 }]) {
    const event = new Event("unhandledrejection") as PromiseRejectionEvent;
    Object.defineProperty(event, "reason", { value: reason });
    window.dispatchEvent(event);
  }
  expect(getLogEntries().map((e) => `${e.level} ${e.prefix} ${e.message}`)).toEqual([
    "ERROR Global Uncaught kaput at app.js:3:7 STACK",
    "ERROR Global Unknown error  ",
    "ERROR Global Unhandled promise rejection: kaput STACK",
    'ERROR Global Unhandled promise rejection: {"code":5}',
  ]);
});
