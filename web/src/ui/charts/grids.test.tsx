import { act, fireEvent, render, screen, within } from "@testing-library/react";
import type { ReactNode } from "react";
import { BUILT_IN_ENTITY_CATALOGUE } from "../../features/entities";
import { EntityCatalogueProvider, type EntityCatalogue } from "../entities/catalogueContext";
import { compareField, fuzzySearch, sortRows } from "./grids";
import { CardPickRatesGrid, pickRateRows, type CardPickRow } from "./CardPickRatesGrid";
import { CardCorrelationGrid, type CardCorrelationRow } from "./CardCorrelationGrid";
import { RelicWinrateGrid } from "./RelicWinrateGrid";
import { PotionStatsGrid } from "./PotionStatsGrid";
import { RelicTierList, shownTierRows, tierRows } from "./RelicTierList";

// The fixture catalogue, with the strike made a basic card for the hide-starter button.
const CAT: EntityCatalogue = {
  ...BUILT_IN_ENTITY_CATALOGUE,
  cardRarity: (id) => (id === "CARD.FX_STRIKE" ? "basic" : BUILT_IN_ENTITY_CATALOGUE.cardRarity(id)),
};
const withCatalogue = (node: ReactNode) => render(<EntityCatalogueProvider catalogue={CAT}>{node}</EntityCatalogueProvider>);

beforeAll(() => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
});
beforeEach(() => localStorage.clear());

const bodyRows = (grid: string) => [...document.querySelectorAll(`[data-grid=${grid}] tbody tr`)];
const rowIds = (grid: string, attr: string) => bodyRows(grid).map((tr) => tr.getAttribute(attr));
const clickHeader = (grid: string, field: string) =>
  fireEvent.click(document.querySelector(`[data-grid=${grid}] th[data-sort-field=${field}]`)!);

describe("grid sorting", () => {
  test.each([
    ["by magnitude, descending", -1, [{ id: "a", deviation: 5 }, { id: "b", deviation: -8 }, { id: "c", deviation: 1 }], ["b", "a", "c"]],
    ["missing as 0, ties keep their order", -1, [{ id: "a" }, { id: "b", deviation: 0 }, { id: "c", deviation: -0.5 }, { id: "d" }], ["c", "a", "b", "d"]],
    ["ascending reverses the magnitude order", 1, [{ id: "a", deviation: -8 }, { id: "b", deviation: 5 }, { id: "c", deviation: null }], ["c", "b", "a"]],
  ] as const)("deviation %s", (_name, dir, rows, expected) => {
    expect(sortRows(rows as readonly Record<string, unknown>[], "deviation", dir).map((r) => r.id)).toEqual(expected);
  });

  test.each([
    ["blugeon", ["Bludgeon"]],
    ["bash", ["Bash"]],
    ["  ", ["Bash", "Bludgeon", "Shrug It Off"]],
    ["zzz", []],
  ])("fuzzy search %j on names", (query, expected) => {
    expect(fuzzySearch(["Bash", "Bludgeon", "Shrug It Off"], query, (n) => n)).toEqual(expected);
  });

  test("texts compare by locale, other fields as numbers with missing as 0", () => {
    expect(compareField({ name: "Écho" }, { name: "Zap" }, "name")).toBeLessThan(0);
    expect(compareField({ offered: undefined }, { offered: 2 }, "offered")).toBeLessThan(0);
    expect(compareField({ delta: -3 }, { delta: 1 }, "delta")).toBeLessThan(0);
  });
});

const picks = (rows: [string, boolean, number, number][]): CardPickRow[] =>
  rows.map(([card_id, upgraded, offered, picked]) => ({ card_id, upgraded, offered, picked }));

describe("card pick rates", () => {
  test("three offers, base and upgraded together; cards without a catalogue type are dropped", () => {
    const rows = pickRateRows(
      CAT,
      picks([
        ["CARD.FX_STRIKE", false, 2, 1],
        ["CARD.FX_STRIKE", true, 1, 1],
        ["CARD.FX_SPARK", false, 1, 0],
        ["CARD.FX_SPARK", false, 1, 1],
        ["CARD.FX_NEW_NAME", true, 3, 2],
        ["CARD.FX_NOT_IN_CATALOGUE", false, 9, 9],
      ]),
      null,
      {},
    );
    expect(rows.map((r) => [r.card_id, r.upgraded, r.offered])).toEqual([
      ["CARD.FX_STRIKE", false, 2],
      ["CARD.FX_STRIKE", true, 1],
      ["CARD.FX_NEW_NAME", true, 3],
    ]);
  });

  test("base row with its upgraded sub-row, an upgraded-only card with '+', community columns and sorting by deviation", () => {
    withCatalogue(
      <CardPickRatesGrid
        data={picks([
          ["CARD.FX_STRIKE", false, 4, 1],
          ["CARD.FX_STRIKE", true, 2, 2],
          ["CARD.FX_SPARK", false, 10, 9],
          ["CARD.FX_NEW_NAME", true, 3, 3],
        ])}
        communityData={[
          { card_id: "CARD.FX_STRIKE", is_upgraded: false, times_offered: 100, times_picked: 33 },
          { card_id: "CARD.FX_SPARK", is_upgraded: false, times_offered: 10, times_picked: 4 },
          { card_id: "CARD.FX_SPARK", is_upgraded: false, times_offered: 10, times_picked: 4 },
        ]}
        gameNames={{ "CARD.FX_STRIKE": "Schlag" }}
      />,
    );
    const rows = bodyRows("card-pick-rates");
    // Sorted by offers of the primary row: spark (10), strike (4), the upgraded-only card (3).
    expect(rowIds("card-pick-rates", "data-card-row")).toEqual(["CARD.FX_SPARK", "CARD.FX_STRIKE", "CARD.FX_STRIKE", "CARD.FX_NEW_NAME"]);
    expect(rows[1]).toHaveTextContent("Schlag");
    expect(rows[2]!.className).toContain("opacity-50");
    expect(rows[2]).toHaveTextContent("Schlag+");
    expect(rows[2]).toHaveTextContent("100.0%(+75.0)");
    expect(rows[3]).toHaveTextContent("Fixture New Name+");
    expect(within(rows[0] as HTMLElement).getByText("↑+50.0%")).toBeInTheDocument();
    expect(rows[1]).toHaveTextContent("33.0%↓-8.0%");
    expect(rows[3]).toHaveTextContent("100.0%—");

    clickHeader("card-pick-rates", "deviation");
    expect(rowIds("card-pick-rates", "data-card-row")).toEqual(["CARD.FX_SPARK", "CARD.FX_STRIKE", "CARD.FX_STRIKE", "CARD.FX_NEW_NAME"]);
    clickHeader("card-pick-rates", "deviation");
    expect(rowIds("card-pick-rates", "data-card-row")[0]).toBe("CARD.FX_NEW_NAME");
  });

  test("the type filter 'power' without power cards shows the one no-match row across five columns", () => {
    withCatalogue(<CardPickRatesGrid data={picks([["CARD.FX_SPARK", false, 5, 1]])} labels={{ noMatch: "nothing" }} />);
    fireEvent.change(screen.getByTestId("card-type-filter"), { target: { value: "power" } });
    const cell = screen.getByText("nothing");
    expect(cell.getAttribute("colspan")).toBe("5");
  });

  test("the search box narrows the rows to the matching names", () => {
    withCatalogue(<CardPickRatesGrid data={picks([["CARD.FX_SPARK", false, 5, 1], ["CARD.FX_STRIKE", false, 5, 1]])} />);
    fireEvent.change(screen.getByPlaceholderText("Search…"), { target: { value: "Spark" } });
    expect(rowIds("card-pick-rates", "data-card-row")).toEqual(["CARD.FX_SPARK"]);
  });
});

describe("card correlation", () => {
  const deck = (rows: [string, boolean, number, number][]): CardCorrelationRow[] =>
    rows.map(([card_id, upgraded, in_wins, in_losses]) => ({ card_id, upgraded, in_wins, in_losses, total_wins: 10, total_losses: 20 }));

  test("presence of three counts base and upgraded; hide starter is remembered", () => {
    const data = deck([
      ["CARD.FX_STRIKE", false, 5, 5],
      ["CARD.FX_SPARK", false, 1, 0],
      ["CARD.FX_SPARK", true, 1, 1],
      ["CARD.FX_WOUND", false, 1, 1],
    ]);
    const first = withCatalogue(<CardCorrelationGrid data={data} />);
    // Strike: 50% of wins against 25% of losses leads; spark: 10% against 0%, its upgraded
    // sub-row 10% − 5% = +5.0, −5.0 against the base; the wound has two runs only.
    expect(rowIds("card-correlation", "data-card-row")).toEqual(["CARD.FX_STRIKE", "CARD.FX_SPARK", "CARD.FX_SPARK"]);
    expect(bodyRows("card-correlation")[1]).toHaveTextContent("10.0%0.0%+10.0%");
    expect(bodyRows("card-correlation")[2]).toHaveTextContent("+5.0%(-5.0)");
    fireEvent.click(screen.getByRole("button", { name: "Hide starter" }));
    expect(localStorage.getItem("varn:hideBasicCards")).toBe("1");
    first.unmount();
    withCatalogue(<CardCorrelationGrid data={data} />);
    expect(screen.getByRole("button", { name: "Hide starter" })).toHaveAttribute("aria-pressed", "true");
    expect(rowIds("card-correlation", "data-card-row")).toEqual(["CARD.FX_SPARK", "CARD.FX_SPARK"]);
  });

  test("without rows: not enough data across six columns with the community", () => {
    withCatalogue(<CardCorrelationGrid data={[]} communityData={[]} />);
    expect(screen.getByText("Not enough data").getAttribute("colspan")).toBe("6");
  });
});

describe("relic win rates", () => {
  test("delta '—' under five runs but still sorted by it; shares of all wins and losses; shop only", () => {
    withCatalogue(
      <RelicWinrateGrid
        data={[
          { relic_id: "RELIC.FX_CHARM", runs_with: 2, wins_with: 2 },
          { relic_id: "RELIC.FX_CHARM", runs_with: 2, wins_with: 2 },
          { relic_id: "RELIC.FX_KINGS_CUP", runs_with: 10, wins_with: 5 },
          { relic_id: "RELIC.FX_UNKNOWN", runs_with: 6, wins_with: 0 },
          { relic_id: "RELIC.FX_RARE_FEW", runs_with: 2, wins_with: 2 },
        ]}
        totalWins={10}
        totalLosses={20}
        communityData={null}
      />,
    );
    // Charm: 40% of wins, 0% of losses (delta +40, shown "—"); cup 50% / 25%; the unknown 0% / 30%.
    expect(rowIds("relic-winrate", "data-relic-row")).toEqual(["RELIC.FX_CHARM", "RELIC.FX_KINGS_CUP", "RELIC.FX_UNKNOWN"]);
    const deltas = [...document.querySelectorAll("[data-grid=relic-winrate] [data-delta]")].map((e) => e.textContent);
    expect(deltas).toEqual(["—", "↑+25.0%", "↓-30.0%"]);
    expect(bodyRows("relic-winrate")[0]).toHaveTextContent("40.0%0.0%");
    expect(bodyRows("relic-winrate")[2]).toHaveTextContent("unknown");
    fireEvent.click(screen.getByRole("button", { name: "Shop only" }));
    expect(rowIds("relic-winrate", "data-relic-row")).toEqual(["RELIC.FX_CHARM", "RELIC.FX_KINGS_CUP"]);
    expect(localStorage.getItem("varn:relicShopOnly")).toBe("1");
  });
});

test("potions: wasted = obtained − used, amber when above 0; the community use rate and deviation", () => {
  withCatalogue(
    <PotionStatsGrid
      data={[
        { potion_id: "POTION.FX_TONIC", obtained: 10, used: 4 },
        { potion_id: "POTION.FX_OTHER", obtained: 0, used: 0 },
      ]}
      communityData={[{ potion_id: "POTION.FX_TONIC", obtained: 10, used: 8 }]}
    />,
  );
  const wasted = [...document.querySelectorAll("[data-grid=potion-stats] [data-wasted]")];
  expect(wasted.map((e) => e.textContent)).toEqual(["6", "0"]);
  expect(wasted[0]!.className).toContain("amber");
  expect(bodyRows("potion-stats")[0]).toHaveTextContent("40.0%80.0%↓-40.0%6");
  expect(bodyRows("potion-stats")[1]).toHaveTextContent("0.0%—");
});

describe("relic tier list", () => {
  const community = (runs: number) =>
    Array.from({ length: 12 }, (_, i) => ({ relic_id: `RELIC.T${i}`, runs_with: runs, wins_with: runs - i }));

  test("nothing at all under ten community runs per relic", () => {
    const { container } = withCatalogue(<RelicTierList communityData={community(9)} />);
    expect(container).toBeEmptyDOMElement();
  });

  test("the ten best, starters hidden; hiding a rarity lets the eleventh move up; own rate from three runs", () => {
    const cat: EntityCatalogue = { ...CAT, relicRarity: (id) => (id === "RELIC.T0" ? "starter" : id === "RELIC.T1" ? "rare" : "common") };
    const rows = tierRows(cat, community(20), [{ relic_id: "RELIC.T2", runs_with: 4, wins_with: 3 }, { relic_id: "RELIC.T3", runs_with: 2, wins_with: 2 }], {});
    const ids = (hidden: string[]) => shownTierRows(rows, new Set(hidden)).map((r) => r.relic_id.slice(6));
    expect(ids(["starter"])).toEqual(["T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10"]);
    expect(ids(["starter", "rare"])).toEqual(["T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10", "T11"]);
    expect(rows.find((r) => r.relic_id === "RELIC.T2")).toMatchObject({ personalWinrate: 75, communityWinrate: 90 });
    expect(rows.find((r) => r.relic_id === "RELIC.T3")!.personalWinrate).toBeNull();
    withCatalogue(<RelicTierList communityData={community(20)} labels={{ rarityLabels: { common: "Gewöhnlich" } }} />);
    const chips = [...document.querySelectorAll("[data-rarity-chip]")];
    expect(chips.map((c) => c.textContent)).toEqual(["Gewöhnlich", "Uncommon", "Rare", "Shop", "Event", "Ancient"]);
    act(() => fireEvent.click(chips[0]!));
    expect(chips[0]).toHaveAttribute("aria-pressed", "false");
  });
});
