import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import type { ReactNode } from "react";
import { EntityCatalogueProvider, type EntityCatalogue } from "../entities/catalogueContext";
import { CausesOfDeathDonut } from "./CausesOfDeathDonut";
import { DamageTakenBars, damageRows, firstColumnWidth } from "./DamageTakenBars";
import { deathsByActRows, goldByActRows, hpByActRows } from "./ActCharts";
import { DeckSizeHistogram } from "./DistributionHistograms";
import {
  DONUT,
  communityBand,
  deathActs,
  deathGroups,
  placeDonutLabels,
  shownSlices,
  sliceAngles,
  topSlices,
  communityShares,
} from "./donutLayout";
import { deathHpRows, deckSizeAverages, deckSizeOutlierRange, deckSizeRows, durationAverages, runDurationRows } from "./histogramRows";

const monsters: Record<string, string[]> = { "ENCOUNTER.FX_PACK": ["FX_A", "FX_B", "FX_C", "FX_D", "FX_E"], "ENCOUNTER.FX_PAIR": ["FX_A", "FX_B"] };
const catalogue = {
  monstersForEncounter: (id: string) => (monsters[id] ?? []).map((key) => ({ key, name: key, moves: [] })),
  monsterImageUrl: () => null,
  monsterById: () => null,
} as unknown as EntityCatalogue;
const show = (node: ReactNode) => render(<EntityCatalogueProvider catalogue={catalogue}>{node}</EntityCatalogueProvider>);

// Twelve causes: 100 deaths over the first ten, 3 over the last two.
const COUNTS = [20, 15, 12, 10, 10, 9, 8, 6, 5, 5, 2, 1];
const twelve = COUNTS.map((count, i) => ({
  name: `ENCOUNTER.FX_CAUSE_${String.fromCharCode(65 + i)}`,
  count,
  encounter_type: i % 2 ? "elite" : "boss",
  last_act: i < 6 ? "ACT.FX_ACT_1" : "ACT.FX_ACT_2",
}));

describe("causes of death", () => {
  test("twelve causes give ten slices and others; hiding others leaves ten that make 100 %", () => {
    const slices = topSlices(deathGroups(twelve, null), "Others");
    expect(slices).toHaveLength(11);
    expect(slices[10]).toMatchObject({ name: "others", displayName: "Others", count: 3, type: null });
    const all = shownSlices(slices, false, new Map());
    expect(all.map((s) => s.percent)).toEqual([19.4, 14.6, 11.7, 9.7, 9.7, 8.7, 7.8, 5.8, 4.9, 4.9, 2.9]);
    const hidden = shownSlices(slices, true, new Map());
    expect(hidden).toHaveLength(10);
    expect(hidden.reduce((sum, s) => sum + s.percent, 0).toFixed(1)).toBe("100.0");
  });

  test("groups sum a name over its rows, keep the first type, and name it from the id without a translation", () => {
    const groups = deathGroups(
      [
        { name: "EVENT.FX_BIG_FISH", count: 2, encounter_type: "event", last_act: "A" },
        { name: "ENCOUNTER.FX_SLIME_BOSS", count: 2, encounter_type: "boss", last_act: "A" },
        { name: "EVENT.FX_BIG_FISH", count: 1, encounter_type: "elite", last_act: "B" },
      ],
      null,
      { "ENCOUNTER.FX_SLIME_BOSS": "Schleimboss" },
    );
    expect(groups.map((g) => [g.displayName, g.count, g.type])).toEqual([
      ["Fx Big Fish", 3, "event"],
      ["Schleimboss", 2, "boss"],
    ]);
  });

  test('acts "" and "UNKNOWN" never become act entries', () => {
    const rows = ["ACT.FX_ACT_2", "", "UNKNOWN", "ACT.FX_ACT_1", "ACT.FX_ACT_2"].map((last_act) => ({ name: "X", count: 1, last_act }));
    expect(deathActs(rows)).toEqual(["ACT.FX_ACT_1", "ACT.FX_ACT_2"]);
  });

  test.each([
    // own %, community %, expected band (inner, outer, behind) or none
    ["equal shares", 20, 20, null],
    ["half the share", 20, 10, [92.5, 115, false]],
    ["double the share", 20, 40, [115, 160, true]],
    ["a tiny community share keeps a band of 4 pixels", 50, 0.1, [74, 115, false]],
    ["a slice at 0 % counts as 0.01 %", 0, 0.02, [115, 160, true]],
    ["no community share", 20, null, null],
  ] as const)("community band: %s", (_name, own, community, expected) => {
    const band = communityBand(own, community, { start: 10, end: 50, mid: 30 });
    if (expected === null) expect(band).toBeNull();
    else {
      expect([band!.inner, band!.outer, band!.behind]).toEqual(expected);
      expect([band!.start, band!.end]).toEqual([11, 49]);
    }
  });

  test("community shares: per name over all rows, the name else killed_by, one decimal", () => {
    const shares = communityShares([
      { name: "A", death_count: 1 },
      { killed_by: "A", death_count: 1 },
      { killed_by: "B", death_count: 1 },
      { death_count: 5 },
    ]);
    expect(Object.fromEntries(shares)).toEqual({ A: 66.7, B: 33.3 });
    expect(communityShares([{ name: "A", death_count: 0 }]).size).toBe(0);
  });

  test("slices are laid out 2° apart counterclockwise from 0°", () => {
    const angles = sliceAngles([1, 1, 2]);
    expect(angles.map((a) => [a.start, a.end])).toEqual([
      [0, 88.5],
      [90.5, 179],
      [181, 358],
    ]);
  });

  test.each([
    ["many small slices on the right", [2, 4, 6, 8, 10, 12, 14, 16]],
    ["many small slices on the left", [170, 172, 175, 178, 181, 185, 190]],
    ["a full ring", sliceAngles([1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]).map((a) => a.mid)],
  ])("label placement keeps labels apart: %s", (_name, angles) => {
    const placed = placeDonutLabels(angles, 300, 250);
    for (const side of ["start", "end"]) {
      const ys = placed.filter((l) => l.anchor === side).map((l) => l.y).sort((a, b) => a - b);
      for (let i = 1; i < ys.length; i++) expect(ys[i]! - ys[i - 1]!).toBeGreaterThanOrEqual(DONUT.labelGap);
    }
    for (const label of placed) expect(Math.hypot(label.x - 300, label.y - 250)).toBeGreaterThanOrEqual(DONUT.labelMinRadius - 1e-9);
  });

  function drawn(props: Partial<Parameters<typeof CausesOfDeathDonut>[0]> = {}) {
    vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(640);
    vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(440);
    // Reduced motion: the chart draws its final slices at once.
    vi.stubGlobal("matchMedia", (query: string) => ({ matches: /reduce|hover: hover/.test(query), addEventListener() {}, removeEventListener() {} }));
    return show(<CausesOfDeathDonut data={twelve} {...props} />);
  }
  afterEach(() => {
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
  });

  test("a click passes a slice's raw name, and for others the names of the other shown slices", async () => {
    const onSliceClick = vi.fn();
    const { container } = drawn({ onSliceClick });
    await waitFor(() => expect(container.querySelectorAll(".recharts-pie-sector path")).toHaveLength(11));
    const sectors = container.querySelectorAll(".recharts-pie-sector");
    fireEvent.click(sectors[1]!.firstElementChild ?? sectors[1]!);
    expect(onSliceClick).toHaveBeenLastCalledWith("ENCOUNTER.FX_CAUSE_B");
    fireEvent.click(sectors[10]!.firstElementChild ?? sectors[10]!);
    expect(onSliceClick).toHaveBeenLastCalledWith("others", twelve.slice(0, 10).map((c) => c.name));
    expect(screen.getAllByTestId("donut-label")).toHaveLength(11);
  });

  test("on a touch screen a first tap marks a slice and a second tap on it acts", async () => {
    const onSliceClick = vi.fn();
    const { container } = drawn({ onSliceClick });
    await waitFor(() => expect(container.querySelectorAll(".recharts-pie-sector path")).toHaveLength(11));
    const pointer = (pointerType: string) => act(() => void window.dispatchEvent(Object.assign(new Event("pointerdown"), { pointerType })));
    pointer("touch");
    const sector = (i: number) => container.querySelectorAll(".recharts-pie-sector")[i]!.firstElementChild!;
    fireEvent.click(sector(2));
    fireEvent.click(sector(3));
    expect(onSliceClick).not.toHaveBeenCalled();
    fireEvent.click(sector(3));
    expect(onSliceClick).toHaveBeenCalledExactlyOnceWith("ENCOUNTER.FX_CAUSE_D");
    pointer("mouse");
  });

  test("the act selector narrows the slices; a search without match shows the no-match text and keeps the selector", () => {
    drawn({ labels: { actLabel: (n) => `Akt ${n}`, noMatch: "Nichts" } });
    const select = screen.getByRole("combobox");
    expect(within(select).getAllByRole("option").map((o) => o.textContent)).toEqual(["All acts", "Akt 1", "Akt 2"]);
    fireEvent.change(select, { target: { value: "ACT.FX_ACT_2" } });
    expect(screen.getAllByTestId("donut-label")).toHaveLength(6);
    expect(screen.getByRole("button", { name: "Hide Others" })).toHaveAttribute("aria-disabled", "true");
    fireEvent.change(screen.getByRole("textbox"), { target: { value: "zzzzqqqq" } });
    expect(screen.getByText("Nichts")).toBeInTheDocument();
    expect(screen.getByRole("combobox")).toBeInTheDocument();
  });

  test("a slice whose encounter has a known monster picture shows it clipped to the slice; others show none", () => {
    vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(640);
    vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(440);
    const withPictures = { ...catalogue, monsterImageUrl: (m: { key: string }) => `https://img.test/${m.key}.webp` } as unknown as EntityCatalogue;
    render(
      <EntityCatalogueProvider catalogue={withPictures}>
        <CausesOfDeathDonut data={[{ name: "ENCOUNTER.FX_PACK", count: 3 }, { name: "ENCOUNTER.FX_LONE", count: 1 }]} />
      </EntityCatalogueProvider>,
    );
    const pictures = screen.getAllByTestId("slice-picture");
    expect(pictures).toHaveLength(1);
    expect(pictures[0]).toHaveAttribute("href", "https://img.test/FX_A.webp");
    expect(pictures[0]).toHaveAttribute("width", String(DONUT.picture));
    expect(pictures[0]!.getAttribute("clip-path")).toMatch(/^url\(#/);
  });

  test("a donut first shown loading draws its slices once the rows arrive", async () => {
    const { container, rerender } = drawn({ data: [], loading: true });
    rerender(<EntityCatalogueProvider catalogue={catalogue}><CausesOfDeathDonut data={twelve} /></EntityCatalogueProvider>);
    await waitFor(() => expect(container.querySelectorAll(".recharts-pie-sector path")).toHaveLength(11));
  });

  test("with community shares the labels carry them and bands are drawn; without, neither", () => {
    const community = [
      { name: "ENCOUNTER.FX_CAUSE_A", death_count: 10 },
      { name: "ENCOUNTER.FX_CAUSE_B", death_count: 90 },
    ];
    drawn({ communityDeaths: community });
    expect(screen.getAllByTestId("community-band")).toHaveLength(2);
    expect(screen.getByText(/\/ 10\.0%/)).toBeInTheDocument();
    vi.restoreAllMocks();
  });
});

describe("damage taken", () => {
  const data = [
    { name: "ENCOUNTER.FX_PACK", encounter_type: "elite", avg_damage: 20.04, encounter_count: 3, monster_ids: [] },
    { name: "EVENT.FX_TRAP_ROOM", encounter_type: "unknown", avg_damage: 7.46, encounter_count: 2, monster_ids: [] },
    { name: "ENCOUNTER.FX_PAIR", encounter_type: "monster", avg_damage: 4, encounter_count: 2, monster_ids: [] },
  ];

  test("rows: one decimal, weighted community average, monsters from the catalogue, names from the id", () => {
    const rows = damageRows(
      data,
      [
        { name: "ENCOUNTER.FX_PACK", avg_damage: 10, encounter_count: 1 },
        { name: "ENCOUNTER.FX_PACK", avg_damage: 30, encounter_count: 3 },
        { name: "ENCOUNTER.FX_PAIR", avg_damage: 9 },
      ],
      [],
      catalogue,
    );
    expect(rows.map((r) => [r.displayName, r.value, r.communityValue, r.monsters.length])).toEqual([
      ["Fx Pack", 20, 25, 5],
      ["Fx Trap Room", 7.5, null, 0],
      ["Fx Pair", 4, 9, 2],
    ]);
    expect(firstColumnWidth(rows)).toBe(128);
    expect(firstColumnWidth(rows.slice(1))).toBe(120);
  });

  test("an unknown type shows as an event, monster as normal; chips narrow the rows", () => {
    show(<DamageTakenBars data={data} labels={{ encounterTypes: { event: "Ereignis", normal: "Normal", elite: "Elite" } }} />);
    const chips = screen.getAllByRole("button");
    expect(chips.map((c) => c.getAttribute("title"))).toEqual(["Elite", "Ereignis", "Normal"]);
    expect(chips[1]).toHaveStyle({ color: "#c084fc" });
    expect(chips[2]).toHaveStyle({ color: "#d1d5db" });
    fireEvent.click(chips[1]!);
    expect(screen.getAllByTestId("damage-row").map((r) => r.dataset.name)).toEqual(["EVENT.FX_TRAP_ROOM"]);
    expect(screen.getByText("Fx Trap Room")).toBeInTheDocument();
  });
});

describe("histograms", () => {
  test('duration buckets "20-25" at width 5 and "24" at width 1; HP buckets "70-79" and only filled ones at width 1', () => {
    const runs = [1499, 1300].map((seconds) => ({ run_time_ms: seconds, result: "win" }));
    expect(runDurationRows(runs, null, 5).map((r) => [r.bucket, r.win])).toEqual([["20-25", 2]]);
    expect(runDurationRows(runs, null, 1).map((r) => r.bucket)).toEqual(["21", "24"]);
    const deaths = [
      { final_max_hp: 70, result: "loss" },
      { final_max_hp: 79, result: "abandon" },
      { final_max_hp: 79, result: "something else" },
    ];
    expect(deathHpRows(deaths, null, 10).map((r) => [r.bucket, r.loss, r.abandon])).toEqual([["70-79", 1, 2]]);
    expect(deathHpRows(deaths, null, 1).map((r) => r.bucket)).toEqual(["70", "79"]);
  });

  test("deck sizes show every integer bucket between the smallest and largest, abandons left out", () => {
    const rows = deckSizeRows(
      [
        { size: 20, result: "win" },
        { size: 23, result: "loss", run_count: 2 },
        { deck_size: 23, result: "odd" },
        { size: 40, result: "abandon" },
      ],
      null,
    );
    expect(rows.map((r) => [r.bucket, r.win, r.loss])).toEqual([
      ["20", 1, 0],
      ["21", 0, 0],
      ["22", 0, 0],
      ["23", 0, 3],
    ]);
    expect(deckSizeAverages([{ size: 20, result: "win" }, { size: 23, result: "loss", run_count: 3 }, { size: 27, result: "loss" }])).toEqual({
      win: "20.0",
      loss: "24.0",
    });
    expect(deckSizeAverages([])).toEqual({ win: "—", loss: "—" });
  });

  test("moving averages are cut at the ends; community smoothing reads raw values", () => {
    const runs = [
      ...Array(3).fill({ run_time_ms: 60, result: "win" }),
      ...Array(6).fill({ run_time_ms: 120, result: "loss" }),
      { run_time_ms: 180, result: "abandon" },
      ...Array(2).fill({ run_time_ms: 600, result: "win" }),
    ];
    const rows = runDurationRows(runs, [{ run_time_minutes: 1, result: "win", run_count: 4 }, { run_time: 600, result: "win", run_count: 2 }], 1);
    expect(rows.map((r) => r.bucket)).toEqual(["1", "2", "3", "10"]);
    // 1 | 2 | 3 | 10 with 3, 6, 1, 2 runs; window 5 cut at the ends
    expect(rows.map((r) => r.avg)).toEqual([10 / 3, 3, 3, 3]);
    // k = 12 / 6 = 2: community 8 at 1 and 4 at 10; smoothed over the values present
    expect(rows.map((r) => r._community)).toEqual([8, undefined, undefined, 4]);
    expect(rows.map((r) => r.community)).toEqual([8, 6, 6, 4]);
  });

  test("community rows alone give no community values; unplayed community buckets still show", () => {
    expect(deathHpRows([], [{ final_max_hp: 50, result: "loss", run_count: 3 }], 10)).toEqual([]);
    const rows = deathHpRows([{ final_max_hp: 52, result: "loss" }], [{ final_max_hp: 90, result: "loss" }, { final_max_hp: 55 }], 10);
    expect(rows.map((r) => [r.bucket, r.loss, r._community])).toEqual([
      ["50-59", 1, 0.5],
      ["90-99", 0, 0.5],
    ]);
  });

  test("duration averages: won and lost runs in whole minutes, abandons in neither", () => {
    expect(
      durationAverages([
        { run_time_ms: 1500, result: "win" },
        { run_time_ms: 1590, result: "win" },
        { run_time_ms: 3000, result: "abandon" },
      ]),
    ).toEqual({ win: "26", loss: "—" });
  });

  const sizes = (list: number[]) => list.map((size) => ({ size, result: "win" }));
  test.each([
    ["sizes 20 to 30 and one at 60: up to the largest within the fence", sizes([20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 60]), null, { startIndex: 0, endIndex: 10 }],
    ["no far tail", sizes([20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 33]), null, null],
    ["fewer than 10 runs", sizes([20, 21, 22, 23, 60]), null, null],
    [
      "fewer than 5 sizes, community up to 80: the fallback ends at 35 + 3",
      sizes([30, 32, 35]),
      [{ deck_size: 80, result: "win", run_count: 1 }, { deck_size: 30, result: "loss", run_count: 5 }],
      { startIndex: 0, endIndex: 8 },
    ],
    ["community abandons do not stretch the range", sizes([30, 32, 35]), [{ deck_size: 80, result: "abandon" }], null],
  ])("deck-size brush range: %s", (_name, data, community, expected) => {
    expect(deckSizeOutlierRange(deckSizeRows(data, community))).toEqual(expected);
  });
});

describe("act charts", () => {
  test("deaths by act: unknown types count as combat; community scaled to the player's deaths, only on the player's acts", () => {
    const rows = deathsByActRows(
      [
        { act: "ACT.FX_FOREST", encounter_type: "boss", count: 2 },
        { act: "ACT.FX_FOREST", encounter_type: "weird", count: 1 },
        { act: "ACT.FX_FOREST", encounter_type: "ELITE", count: 1 },
        { act: "ACT.FX_DEEP_CAVES", encounter_type: "", count: 4 },
      ],
      [
        { last_act: "ACT.FX_FOREST", killed_by_type: "boss", death_count: 10 },
        { last_act: "ACT.FX_FOREST", killed_by_type: null, death_count: 10 },
        { last_act: "ACT.FX_SKY", killed_by_type: "elite", death_count: 20 },
        { last_act: "UNKNOWN", killed_by_type: "elite", death_count: 100 },
        { last_act: null, killed_by_type: "elite", death_count: 100 },
      ],
    );
    expect(rows.map((r) => [r.name, r.boss, r.elite, r.combat, r.event, r.c_boss, r.c_combat])).toEqual([
      ["Fx Forest", 2, 1, 1, 0, 2, 2],
      ["Fx Deep Caves", 0, 0, 4, 0, undefined, undefined],
    ]);
  });

  test("HP by act: community weighted per act and result, an act of its own where the player has none", () => {
    const rows = hpByActRows(
      [{ act_index: 1, result: "win", avg_hp: 50, run_count: 3 }],
      [
        { act_index: 1, result: "win", avg_hp: 40, run_count: 1 },
        { act_index: 1, result: "win", avg_hp: 60, run_count: 3 },
        { act_index: 0, result: "loss", avg_hp: "x", run_count: 0 },
      ],
    );
    expect(rows).toEqual([
      { act_index: 0, c_loss: 0 },
      { act_index: 1, win: 50, win_count: 3, c_win: 55 },
    ]);
  });

  test("gold by act: the player's side is a plain mean per act, the community's weighted; spending points down", () => {
    const player = [
      { act_index: 0, result: "win", avg_gained: 100, avg_stolen: 0, avg_spent: 50, avg_lost: 0 },
      { act_index: 0, result: "loss", avg_gained: 200, avg_stolen: 10, avg_spent: 150, avg_lost: 20 },
    ];
    const community = [
      { act_index: 0, result: "win", avg_gained: 100, avg_stolen: 0, avg_spent: 0, avg_lost: 0, run_count: 1 },
      { act_index: 0, result: "loss", avg_gained: 300, avg_stolen: 0, avg_spent: 40, avg_lost: 0, run_count: 3 },
      { act_index: 2, result: "loss", avg_gained: 1, avg_stolen: 1, avg_spent: 1, avg_lost: 1, run_count: 3 },
    ];
    expect(goldByActRows(player, community, "all")).toEqual([
      { name: "Act 1", act_index: 0, gained: 150, stolen: 5, spent: -100, lost: -10, c_gained: 250, c_stolen: 0, c_spent: -30, c_lost: -0 },
    ]);
    expect(goldByActRows(player, community, "win")[0]).toMatchObject({ gained: 100, spent: -50, c_gained: 100 });
    expect(goldByActRows(player.slice(1), null, "win")).toEqual([]);
  });
});

describe("deck-size brush", () => {
  beforeEach(() => {
    // Every chart box measures 800 by 250 and reports it once observed.
    vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(800);
    vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(250);
    vi.stubGlobal(
      "ResizeObserver",
      class {
        constructor(private callback: (entries: unknown[]) => void) {}
        observe(target: Element) {
          this.callback([{ target, contentRect: { width: 800, height: 250 } }]);
        }
        unobserve() {}
        disconnect() {}
      },
    );
    vi.stubGlobal("matchMedia", (query: string) => ({ matches: /reduce|hover: hover/.test(query), addEventListener() {}, removeEventListener() {} }));
  });
  afterEach(() => {
    vi.restoreAllMocks();
    vi.unstubAllGlobals();
  });

  const tail = [20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 60].map((size) => ({ size, result: size % 2 ? "win" : "loss" }));

  test("a far tail gets a brush that starts at the largest size within the fence; a stored range wins", async () => {
    const { container, rerender } = render(<DeckSizeHistogram data={tail} />);
    await waitFor(() => expect(container.querySelector(".recharts-brush")).not.toBeNull());
    // One category per shown size: 20 to 30 of the 41 sizes from 20 to 60.
    const shown = () => container.querySelectorAll("[data-testid=deck-size-brush-chart] .recharts-xAxis .recharts-cartesian-axis-tick-line").length;
    await waitFor(() => expect(shown()).toBe(11));
    rerender(<DeckSizeHistogram data={tail} brushRange={{ startIndex: 5, endIndex: 99 }} />);
    await waitFor(() => expect(shown()).toBe(36));
  });

  test("moving the brush's end reports the new range", async () => {
    const onBrushChange = vi.fn();
    const { container } = render(<DeckSizeHistogram data={tail} onBrushChange={onBrushChange} />);
    await waitFor(() => expect(container.querySelectorAll(".recharts-brush-traveller")).toHaveLength(2));
    const end = container.querySelectorAll(".recharts-brush-traveller")[1]!;
    fireEvent.mouseDown(end, { clientX: 500, pageX: 500 });
    fireEvent.mouseMove(window, { clientX: 700, pageX: 700 });
    fireEvent.mouseUp(window, { clientX: 700, pageX: 700 });
    await waitFor(() => expect(onBrushChange).toHaveBeenCalled());
    const range = onBrushChange.mock.lastCall![0];
    expect(range.startIndex).toBe(0);
    expect(range.endIndex).toBeGreaterThan(10);
    // The chart follows the brush.
    const shown = () => container.querySelectorAll("[data-testid=deck-size-brush-chart] .recharts-xAxis .recharts-cartesian-axis-tick-line").length;
    await waitFor(() => expect(shown()).toBe(range.endIndex + 1));
  });

  test("no far tail: no brush, the legend inside the chart", async () => {
    const { container } = render(<DeckSizeHistogram data={tail.slice(0, 11)} />);
    await waitFor(() => expect(container.querySelector("[data-testid=histogram-legend]")).not.toBeNull());
    expect(container.querySelector(".recharts-brush")).toBeNull();
    expect(screen.getByTestId("deck-size-averages")).toHaveTextContent("Avg: 25.0 win / 25.0 loss");
  });
});
