// The persistent diagnostic log: tagged loggers write to the console and to a bounded,
// redacted list kept under "varn_logs" (a mirrored key, so it survives a data wipe).
import { invoke, saveFileDialog, setRejectionSink } from "../../native";
import { LOG_STORAGE_KEY } from "../../common/storageKeys";

export type LogLevel = "INFO" | "WARN" | "ERROR";

export interface LogEntry {
  ts: string;
  level: LogLevel;
  prefix: string;
  message: string;
}

export interface Logger {
  info(...args: unknown[]): void;
  warn(...args: unknown[]): void;
  error(...args: unknown[]): void;
}

export type ExportOutcome = "empty" | "success" | "error";

export { LOG_STORAGE_KEY };
export const MAX_LOG_CHARS = 5 * 1024 * 1024;

const TOKEN_PATTERN = /eyJ[A-Za-z0-9_-]+\.eyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+/g;

let entries: LogEntry[] = [];

function isLogEntry(value: unknown): value is LogEntry {
  if (typeof value !== "object" || value === null) return false;
  const e = value as Record<string, unknown>;
  return ["ts", "level", "prefix", "message"].every((key) => typeof e[key] === "string");
}

/** Reads the stored log into memory; anything unreadable starts an empty log. */
export function loadLogEntries(): void {
  entries = [];
  try {
    const text = localStorage.getItem(LOG_STORAGE_KEY);
    if (!text) return;
    const parsed: unknown = JSON.parse(text);
    // Only a list was ever stored; a stray value keeps what still reads as entries.
    if (Array.isArray(parsed)) entries = parsed.filter(isLogEntry);
  } catch {
    entries = [];
  }
}

export function getLogEntries(): LogEntry[] {
  return [...entries];
}

export function redactTokens(text: string): string {
  return text.replace(TOKEN_PATTERN, "[REDACTED_TOKEN]");
}

export function argumentText(value: unknown): string {
  if (value instanceof Error) return `${value.message}\n${value.stack ?? ""}`;
  if (typeof value === "object" && value !== null) {
    try {
      const json = JSON.stringify(value);
      if (json !== undefined) return json;
    } catch {
      // circular or not serialisable: plain conversion below
    }
  }
  return String(value);
}

export function persistLogEntries(): void {
  // The array's JSON is "[" + the entries joined by "," + "]"; drop oldest until it fits.
  const sizes = entries.map((e) => JSON.stringify(e).length);
  let total = sizes.reduce((sum, size) => sum + size, 0) + Math.max(sizes.length - 1, 0) + 2;
  let drop = 0;
  while (total > MAX_LOG_CHARS && entries.length - drop > 1) {
    total -= sizes[drop]! + 1;
    drop += 1;
  }
  if (drop > 0) entries = entries.slice(drop);
  try {
    localStorage.setItem(LOG_STORAGE_KEY, JSON.stringify(entries));
  } catch {
    // a full quota: memory keeps the entries and the next entry tries again
  }
}

export function appendLogEntry(level: LogLevel, prefix: string, args: unknown[]): void {
  const message = redactTokens(args.map(argumentText).join(" "));
  entries.push({ ts: new Date().toISOString(), level, prefix, message });
  persistLogEntries();
}

export function createLogger(tag: string): Logger {
  const write = (level: LogLevel, toConsole: (...data: unknown[]) => void) =>
    (...args: unknown[]) => {
      toConsole(`[${tag}]`, ...args);
      appendLogEntry(level, tag, args);
    };
  return {
    info: write("INFO", (...d) => console.log(...d)),
    warn: write("WARN", (...d) => console.warn(...d)),
    error: write("ERROR", (...d) => console.error(...d)),
  };
}

const globalLogger = createLogger("Global");

/** What the unhandled-rejection handler writes; also used where a caller must not throw. */
export function logUnhandledRejection(reason: unknown): void {
  if (reason instanceof Error) {
    globalLogger.error("Unhandled promise rejection:", reason.message, reason.stack ?? "");
  } else {
    globalLogger.error("Unhandled promise rejection:", reason);
  }
}

setRejectionSink(logUnhandledRejection);

let handlersInstalled = false;

export function installGlobalErrorHandlers(): void {
  if (handlersInstalled) return;
  handlersInstalled = true;
  window.addEventListener("error", (event: ErrorEvent) => {
    const where = event.filename ? `at ${event.filename}:${event.lineno}:${event.colno}` : "";
    const stack = event.error instanceof Error ? (event.error.stack ?? "") : "";
    globalLogger.error(event.message || "Unknown error", where, stack);
  });
  window.addEventListener("unhandledrejection", (event: PromiseRejectionEvent) => {
    logUnhandledRejection(event.reason);
  });
}

export function formatLogsAsText(list: LogEntry[] = entries): string {
  if (list.length === 0) return "No logs recorded.";
  return list.map((e) => `[${e.ts}] ${e.level.padEnd(5)} [${e.prefix}] ${e.message}`).join("\n");
}

/** "varn-logs-YYYY-MM-DD.txt" with the UTC date. */
export function logExportFileName(now: Date = new Date()): string {
  return `varn-logs-${now.toISOString().slice(0, 10)}.txt`;
}

/** Asks for a file and writes the log there; null when the user cancels. */
export async function exportLogs(): Promise<ExportOutcome | null> {
  if (entries.length === 0) return "empty";
  const text = formatLogsAsText();
  try {
    const path = await saveFileDialog(logExportFileName(), [{ name: "Text", extensions: ["txt"] }]);
    if (path === null || path === undefined) return null;
    await invoke("write_export_file", { path, content: text });
    return "success";
  } catch {
    return "error";
  }
}

loadLogEntries();
