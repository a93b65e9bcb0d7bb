import { render, screen } from "@testing-library/react";
import { CharacterBar, characterBarRows, communityAverage, communityBarWidth } from "./WinrateByCharacterBars";
import { AscensionSplitList, mergedAscensionRows, splitGroups, characterShortName } from "./WinrateByAscensionLines";
import { communityPeriodSums, resultsRows, type PeriodRow } from "./ResultsOverTimeAreas";
import { versionSeries } from "./WinrateByVersionLines";
import { isoWeekKey, sortVersions, sparklinePath } from "./math";

test.each([
  ["2026-12-31", "2026-W53"],
  ["2027-01-03", "2026-W53"],
  ["2025-12-29", "2026-W01"],
  ["2027-01-04", "2027-W01"],
  ["2024-12-30", "2025-W01"],
  ["2021-01-03", "2020-W53"],
  ["2026-06-15", "2026-W25"],
  ["not a day", null],
])("isoWeekKey(%s) is %s", (day, key) => {
  expect(isoWeekKey(day)).toBe(key);
});

test("versions sort by number where they parse and by text otherwise", () => {
  expect(sortVersions(["v0.100.0", "v0.99.1", "v0.103.0", "v0.99.1"])).toEqual(["v0.99.1", "v0.100.0", "v0.103.0"]);
  expect(sortVersions(["v0.100.0", "beta-2", "v0.99.1"])).toContain("beta-2");
});

test("version series: weighted average, one line per character in the multi form", () => {
  const single = versionSeries([
    { version: "v0.100.0", winrate: 50, total: 10 },
    { version: "v0.99.1", winrate: 20, runs: 30 },
  ]);
  expect(single.rows.map((r) => [r.version, r.winrate, r._totalRuns])).toEqual([
    ["v0.99.1", 20, 30],
    ["v0.100.0", 50, 10],
  ]);
  expect(single.average).toBeCloseTo(27.5);
  const multi = versionSeries([
    { character: "CHARACTER.SILENT", version: "v0.99.1", winrate: 50, total: 2 },
    { character: "CHARACTER.IRONCLAD", version: "v0.99.1", winrate: 0, total: 2 },
  ]);
  expect(multi.characters).toEqual(["CHARACTER.IRONCLAD", "CHARACTER.SILENT"]);
  expect(multi.rows[0]).toMatchObject({ _totalRuns: 4, "CHARACTER.SILENT": 50, "CHARACTER.SILENT_total": 2 });
  expect(multi.average).toBe(25);
  expect(versionSeries([]).average).toBe(0);
});

function bar(winrate: number, community: { wins: number; total_runs: number } | null, width = 200) {
  const [row] = characterBarRows(
    [{ character: "CHARACTER.SILENT", winrate }],
    community && [{ character: "CHARACTER.SILENT", ...community }],
  );
  render(
    <svg>
      <CharacterBar x={100} y={0} width={width} height={40} payload={row} />
    </svg>,
  );
}

test.each([
  // win rate, community wins/runs, bar width → community bar width, difference text, colour
  [50, { wins: 1, total_runs: 4 }, 200, "100", "+25.0%", "#34d399"],
  [25, { wins: 1, total_runs: 2 }, 100, "200", "-25.0%", "#f87171"],
  [40, { wins: 2, total_runs: 5 }, 160, "160", "+0.0%", "#34d399"],
  [0, { wins: 1, total_runs: 5 }, 0, null, "-20.0%", "#f87171"],
])("win rate %d against community %j: community bar and difference", (winrate, community, width, communityWidth, text, color) => {
  bar(winrate, community, width);
  const communityBar = document.querySelector("[data-testid=community-bar]");
  if (communityWidth === null) expect(communityBar).toBeNull();
  else expect(communityBar).toHaveAttribute("width", communityWidth);
  const difference = screen.getByTestId("bar-difference");
  expect(difference).toHaveTextContent(text);
  expect(difference).toHaveAttribute("fill", color);
  expect(screen.getByText(`${winrate.toFixed(1)}%`)).toBeInTheDocument();
});

test("community rows without runs give no comparison and no average", () => {
  bar(30, { wins: 0, total_runs: 0 });
  expect(document.querySelector("[data-testid=community-bar]")).toBeNull();
  expect(screen.queryByTestId("bar-difference")).toBeNull();
  expect(communityAverage([{ character: "CHARACTER.SILENT", wins: 0, total: 0 }])).toBeNull();
  expect(communityAverage([{ character: "A", wins: 1, total_runs: 4 }, { character: "B", wins: 3, total: 4 }])).toBe(50);
  expect(communityBarWidth(100, 0, 20)).toBe(0);
});

test("bar rows keep the data order and take names from gameNames, else from the id", () => {
  const rows = characterBarRows(
    [
      { character: "CHARACTER.SILENT", winrate: 1 },
      { character: "CHARACTER.IRONCLAD", winrate: 2 },
    ],
    null,
    { "CHARACTER.SILENT": "Die Stille" },
  );
  expect(rows.map((r) => [r.name, r.communityWinrate])).toEqual([
    ["Die Stille", null],
    ["Ironclad", null],
  ]);
});

const car = (character: string, ascension: number, winrate: number, total = 2) => ({ character, ascension, winrate, total });

test("split view orders characters by the win rate at their highest level, then by that level", () => {
  const groups = splitGroups([
    car("CHARACTER.A", 0, 90),
    car("CHARACTER.A", 3, 50),
    car("CHARACTER.B", 5, 50),
    car("CHARACTER.C", 1, 80),
    car("CHARACTER.B", 2, 10),
  ]);
  expect(groups.map((g) => [g.character, g.rows.map((r) => r.ascension)])).toEqual([
    ["CHARACTER.C", [1]],
    ["CHARACTER.B", [2, 5]],
    ["CHARACTER.A", [0, 3]],
  ]);
});

test("sparkline paths: one decimal, none under two points, the middle slot when only A0 is played", () => {
  expect(sparklinePath([{ ascension: 0, winrate: 100 }, { ascension: 2, winrate: 50 }, { ascension: 4, winrate: 0 }], 4, 121)).toBe(
    "M10.0 6.0 L60.5 18.0 L111.0 30.0",
  );
  expect(sparklinePath([{ ascension: 0, winrate: 150 }], 0, 100)).toBe("");
});

test("a character that only played A0 gets one dot in the middle and the label A0", () => {
  const measure = vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockReturnValue({ width: 200.7 } as DOMRect);
  render(<AscensionSplitList rows={[car("CHARACTER.SILENT", 0, 0, 3)]} community={new Map()} />);
  const svg = screen.getByTestId("ascension-sparkline");
  expect(svg).toHaveAttribute("width", "200");
  expect(svg.querySelectorAll("path")).toHaveLength(0);
  const dot = svg.querySelector("circle")!;
  expect([dot.getAttribute("cx"), dot.getAttribute("fill")]).toEqual(["100", "#f87171"]);
  expect(dot.querySelector("title")).toHaveTextContent("Ascension 0: 0.0% (3 runs)");
  expect([...svg.querySelectorAll("text")].map((t) => t.textContent)).toEqual(["A0"]);
  measure.mockRestore();
});

test("merged rows: every level of byAscension, a character's rate and total, the community rate", () => {
  const { characters, rows } = mergedAscensionRows(
    [{ ascension: 3 }, { ascension: 0 }],
    [car("CHARACTER.SILENT", 3, 50, 4), car("CHARACTER.IRONCLAD", 0, 100, 1)],
    new Map([[3, 40]]),
  );
  expect(characters).toEqual(["CHARACTER.IRONCLAD", "CHARACTER.SILENT"]);
  expect(rows).toEqual([
    { ascension: 0, "CHARACTER.IRONCLAD": 100, "CHARACTER.IRONCLAD_total": 1 },
    { ascension: 3, "CHARACTER.SILENT": 50, "CHARACTER.SILENT_total": 4, _community: 40 },
  ]);
  expect(characterShortName("CHARACTER.SILENT", { "CHARACTER_SHORT.SILENT": "Silent*" })).toBe("Silent*");
});

const period = (p: string, wins: number, losses: number, abandons: number): PeriodRow => ({
  period: p,
  wins,
  losses,
  abandons,
  total: wins + losses + abandons,
});

test("community days add up per ISO week and month", () => {
  const daily = [
    { day: "2026-12-31", wins: 1, total_runs: 2 },
    { day: "2027-01-03", wins: 1, total_runs: 2 },
    { day: "2025-12-29", wins: 3, total_runs: 4 },
    { day: "2027-01-05", wins: 0, total_runs: 0 },
  ];
  expect(Object.fromEntries(communityPeriodSums(daily, "week"))).toEqual({
    "2026-W53": { wins: 2, total: 4 },
    "2026-W01": { wins: 3, total: 4 },
  });
  expect([...communityPeriodSums(daily, "month").keys()]).toEqual(["2026-12", "2027-01", "2025-12"]);
  expect(communityPeriodSums(daily, "day").has("2027-01-05")).toBe(false);
});

test("cumulative rows grow, total is their sum, and the community rate runs over the rows that have one", () => {
  const rows = [period("2026-12-01", 1, 0, 0), period("2026-12-02", 0, 2, 1), period("2026-12-03", 2, 1, 0)];
  const community = communityPeriodSums(
    [
      { day: "2026-12-02", wins: 1, total_runs: 4 },
      { day: "2026-12-03", wins: 3, total_runs: 4 },
      { day: "2026-12-09", wins: 10, total_runs: 10 },
    ],
    "day",
  );
  const out = resultsRows(rows, community, true);
  expect(out.map((r) => [r.wins, r.losses, r.abandons, r.total])).toEqual([
    [1, 0, 0, 1],
    [1, 2, 1, 4],
    [3, 3, 1, 7],
  ]);
  expect(out.map((r) => r.communityWinrate)).toEqual([undefined, 25, 50]);
  expect(resultsRows(rows, community, false).map((r) => r.communityWinrate)).toEqual([undefined, 25, 75]);
});

test("cumulative weeks count the community days inside each week", () => {
  const daily = [
    { day: "2026-11-30", wins: 1, total_runs: 1 },
    { day: "2026-12-06", wins: 0, total_runs: 3 },
    { day: "2026-12-07", wins: 4, total_runs: 4 },
  ];
  const out = resultsRows([period("2026-W49", 1, 0, 0), period("2026-W50", 0, 1, 0)], communityPeriodSums(daily, "week"), true);
  expect(out.map((r) => r.communityWinrate)).toEqual([25, 62.5]);
});
