import { i18n } from "../../i18n/react";
import { formatDrillDownDate, formatHistoryDate, formatRelativeTime, historyActLabel } from "./format";

const t = i18n.getFixedT("en");
const NOW = Date.UTC(2026, 11, 17, 12, 0, 0);
const MIN = 60;
const HOUR = 60 * MIN;
const DAY = 24 * HOUR;

describe("formatRelativeTime", () => {
  // seconds before now → text
  test.each<[number, string]>([
    [-3 * DAY, "just now"],
    [0, "just now"],
    [59, "just now"],
    [MIN, "1m"],
    [HOUR - 1, "59m"],
    [HOUR, "1h"],
    [DAY - 1, "23h"],
    [DAY, "1d"],
    [7 * DAY - 1, "6d"],
    [7 * DAY, "1w"],
    [34 * DAY, "4w"],
    [35 * DAY, "1mo"],
    [65 * DAY, "2mo"],
    [400 * DAY, "13mo"],
  ])("%i seconds ago gives %s", (ago, text) => {
    expect(formatRelativeTime(NOW / 1000 - ago, t, NOW)).toBe(text);
  });

  test("in Russian", () => {
    expect(formatRelativeTime(NOW / 1000 - 2 * HOUR, i18n.getFixedT("ru"), NOW)).toBe(i18n.getFixedT("ru")("relative_time.hours", { n: 2 }));
  });
});

test("dates follow the language's order", () => {
  const ts = Date.UTC(2026, 2, 5, 9, 7) / 1000;
  const local = new Date(ts * 1000);
  const two = (n: number) => String(n).padStart(2, "0");
  expect(formatHistoryDate(ts, "de")).toBe(`${two(local.getDate())}.${two(local.getMonth() + 1)}.2026, ${two(local.getHours())}:${two(local.getMinutes())}`);
  expect(formatDrillDownDate(ts, "en")).toMatch(/^Mar 0?5, 2026/);
});

describe("historyActLabel", () => {
  test.each<[string, Record<string, string>, string]>([
    ["ACT.ACT_I", {}, "Act I"],
    ["ACT.ACT_IV", { "ACT.ACT_IV": "ignored" }, "Act IV"],
    ["ACT.UNDERDOCKS", { "ACT.UNDERDOCKS": "The Underdocks" }, "The Underdocks"],
    ["ACT.SPIRE_TOP", {}, "Spire Top"],
    ["", {}, "—"],
  ])("%s", (act, names, label) => {
    expect(historyActLabel(act, t, names)).toBe(label);
  });
});
