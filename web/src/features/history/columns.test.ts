import type { RunSummary } from "../../native";
import { nextSort, sortRuns, type SortField } from "./columns";

// Newest first, as the native side sends them; equal keys must keep this order both ways.
const RUNS = [
  { timestamp: 600, result: "loss", character: "CHARACTER.IRONCLAD", ascension: 3, acts_reached: 2 },
  { timestamp: 500, result: "win", character: "CHARACTER.SILENT", ascension: 1, acts_reached: 3 },
  { timestamp: 400, result: "abandon", character: "CHARACTER.DEFECT", ascension: 3, acts_reached: 1 },
  { timestamp: 300, result: "win", character: "CHARACTER.IRONCLAD", ascension: 1, acts_reached: 3 },
  { timestamp: 200, result: "loss", character: "CHARACTER.DEFECT", ascension: 3, acts_reached: 2 },
] as RunSummary[];

const order = (field: SortField, dir: "asc" | "desc") => sortRuns(RUNS, field, dir).map((run) => run.timestamp);

test.each<[SortField, number[], number[]]>([
  ["timestamp", [200, 300, 400, 500, 600], [600, 500, 400, 300, 200]],
  ["result", [500, 300, 600, 200, 400], [400, 600, 200, 500, 300]],
  // by id, whatever the shown names: DEFECT < IRONCLAD < SILENT
  ["character", [400, 200, 600, 300, 500], [500, 600, 300, 400, 200]],
  ["ascension", [500, 300, 600, 400, 200], [600, 400, 200, 500, 300]],
  ["acts_reached", [400, 600, 200, 500, 300], [500, 300, 600, 200, 400]],
])("sorting by %s is stable ascending and descending", (field, asc, desc) => {
  expect(order(field, "asc")).toEqual(asc);
  expect(order(field, "desc")).toEqual(desc);
  expect(RUNS.map((run) => run.timestamp)).toEqual([600, 500, 400, 300, 200]);
});

test("header clicks: the same column flips, a new one starts descending for the date only", () => {
  const start = { key: "timestamp" as const, dir: "desc" as const };
  expect(nextSort(start, "timestamp")).toEqual({ key: "timestamp", dir: "asc" });
  const byAscension = nextSort(start, "ascension");
  expect(byAscension).toEqual({ key: "ascension", dir: "asc" });
  expect(nextSort(byAscension, "ascension")).toEqual({ key: "ascension", dir: "desc" });
  expect(nextSort(byAscension, "timestamp")).toEqual({ key: "timestamp", dir: "desc" });
});
