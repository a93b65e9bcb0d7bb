// The community pages with the real client library against the local cloud stand-in: fixture
// runs uploaded by three users, the community refreshed, the figures on screen checked against
// figures computed here from the run files under the page's filter.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { i18n } from "../../i18n/react";
import { createCloudClient, type CloudClient } from "../cloud";
import { FIXTURE_ROWS, STANDIN_KEY, STANDIN_URL, fixtureRun, resetCloud, uploadFixtureCommunity } from "../community/testStandinCommunity";
import { BUILT_IN_ENTITY_CATALOGUE } from "../entities";
import { MIN_CARD_OFFERS } from "../stats";
import { EntityCatalogueProvider, type EntityCatalogue } from "../../ui";
import { CharacterStatsPage, GlobalStatsPage } from ".";

vi.mock("../../native/bridge");

interface Run {
  character: string;
  ascension: number;
  result: "win" | "loss" | "abandon";
  killedBy: string;
  doc: Record<string, unknown>;
}

/** The fixture runs of the default filter (standard mode), read from the files. */
const RUNS: Run[] = FIXTURE_ROWS.map(({ file, row }) => {
  const doc = fixtureRun(file);
  const result = doc.win === true ? "win" : doc.was_abandoned === true ? "abandon" : "loss";
  return { character: String(row.character), ascension: Number(doc.ascension), result, killedBy: String(doc.killed_by_encounter), doc } as Run;
}).filter((run) => run.doc.game_mode === "standard");

// The fixture runs name cards of their own; the test catalogue knows each as an attack.
const CATALOGUE: EntityCatalogue = Object.assign(Object.create(BUILT_IN_ENTITY_CATALOGUE) as EntityCatalogue, {
  cardType: () => "attack",
  cardColor: () => null,
});

/** Offers and picks per card and upgrade, outside shops, of the run's own player. */
function cardOffers(runs: Run[]): Map<string, [number, number]> {
  const out = new Map<string, [number, number]>();
  for (const run of runs) {
    const players = run.doc.players as { id?: number; character: string }[];
    const id = players.find((p) => p.character === run.character)?.id ?? 0;
    for (const act of run.doc.map_point_history as { map_point_type?: string; player_stats: Record<string, unknown>[] }[][]) {
      for (const point of act) {
        if (point.map_point_type === "shop") continue;
        const stats = point.player_stats.find((s) => Number(s.player_id ?? 0) === id) ?? point.player_stats[0];
        for (const choice of (stats?.card_choices ?? []) as { card: { id: string; current_upgrade_level?: number }; was_picked: boolean }[]) {
          const key = `${choice.card.id}|${choice.card.current_upgrade_level ? 1 : 0}`;
          const [offered, picked] = out.get(key) ?? [0, 0];
          out.set(key, [offered + 1, picked + (choice.was_picked ? 1 : 0)]);
        }
      }
    }
  }
  return out;
}

/** The rows a card table shows: cards offered at least the table's minimum, base and upgraded together. */
function shownOffers(offers: Map<string, [number, number]>): Record<string, [number, number]> {
  const perCard = new Map<string, number>();
  for (const [key, [offered]] of offers) perCard.set(key.split("|")[0]!, (perCard.get(key.split("|")[0]!) ?? 0) + offered);
  return Object.fromEntries([...offers].filter(([key]) => perCard.get(key.split("|")[0]!)! >= MIN_CARD_OFFERS));
}

const tableOffers = () =>
  Object.fromEntries(
    [...document.querySelectorAll<HTMLTableRowElement>("[data-chart=card-picks] tr[data-card-row]")].map((tr) => [
      `${tr.dataset.cardRow}|${tr.dataset.upgraded}`,
      [Number(tr.cells[2]!.textContent), Number(tr.cells[3]!.textContent)],
    ]),
  );

/** Each death slice's raw name and share, as the donut draws them. */
const donutSlices = () =>
  [...document.querySelectorAll("[data-testid=donut-label] text")].map((text) => text.textContent);

const pct = (part: number, whole: number) => `${(whole > 0 ? (part / whole) * 100 : 0).toFixed(1)}%`;

function expectedCards(runs: Run[]) {
  const count = (result: Run["result"]) => runs.filter((run) => run.result === result).length;
  return { total: String(runs.length), wla: `${count("win")}W / ${count("loss")}L / ${count("abandon")}A`, winrate: pct(count("win"), runs.length) };
}

let client: CloudClient;

beforeAll(async () => {
  // The donut draws once its box has a size, which the test document never computes.
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 900 });
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 500 });
  await uploadFixtureCommunity();
  client = createCloudClient(STANDIN_URL, STANDIN_KEY)!;
}, 60_000);
afterAll(resetCloud);

beforeEach(async () => {
  localStorage.clear();
  await i18n.changeLanguage("en");
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
});

function renderAt(url: string) {
  return render(
    <EntityCatalogueProvider catalogue={CATALOGUE}>
      <MemoryRouter initialEntries={[url]}>
      <Routes>
        <Route path="/global-stats" element={<GlobalStatsPage client={client} />} />
        <Route path="/global-stats/:characterSlug" element={<CharacterStatsPage client={client} />} />
      </Routes>
      </MemoryRouter>
    </EntityCatalogueProvider>,
  );
}

const cardValues = () =>
  screen.queryAllByTestId("stat-card").map((card) => ({
    value: within(card).queryByTestId("stat-value")?.textContent,
    sub: card.querySelector("p.text-xs.text-gray-500")?.textContent ?? null,
  }));

test("the global page's totals, win rates, deaths and card table equal the fixture files' figures", async () => {
  const view = renderAt("/global-stats");
  const all = expectedCards(RUNS);
  await waitFor(() => expect(cardValues()[0]?.value).toBe(all.total));
  expect(cardValues().slice(0, 3)).toEqual([
    { value: all.total, sub: all.wla },
    { value: all.winrate, sub: null },
    { value: "3", sub: null },
  ]);
  expect(screen.getByTestId("run-count")).toHaveTextContent(`${all.total}`);

  const characters = [...new Set(RUNS.map((run) => run.character))];
  expect(characters.length).toBeGreaterThan(2);
  const bar = within(screen.getByTestId("filter-bar"));
  for (const character of characters) {
    const chip = bar.getByTitle(character.replace("CHARACTER.", "").replace(/^(.)(.*)$/, (_m, a: string, b: string) => a + b.toLowerCase()));
    fireEvent.click(chip);
    const own = expectedCards(RUNS.filter((run) => run.character === character));
    await waitFor(() => expect(cardValues().slice(0, 2)).toEqual([{ value: own.total, sub: own.wla }, { value: own.winrate, sub: null }]));
    fireEvent.click(chip);
  }

  // Deaths of every character: each cause's share of the losses.
  fireEvent.click(screen.getByRole("tab", { name: "Run" }));
  const deaths = new Map<string, number>();
  for (const run of RUNS.filter((r) => r.result === "loss" && r.killedBy !== "NONE.NONE")) deaths.set(run.killedBy, (deaths.get(run.killedBy) ?? 0) + 1);
  const lost = [...deaths.values()].reduce((a, b) => a + b, 0);
  await waitFor(() => expect(donutSlices()).toHaveLength(deaths.size));
  expect(donutSlices().map((text) => text!.replace(/^.*?(\d+\.\d%)$/, "$1")).sort()).toEqual(
    [...deaths.values()].map((n) => pct(n, lost)).sort(),
  );

  // The card table of one character.
  fireEvent.click(screen.getByRole("tab", { name: "Cards" }));
  fireEvent.click(await within(screen.getByTestId("character-picker")).findByTitle("Cartographer"));
  const expected = shownOffers(cardOffers(RUNS.filter((run) => run.character === "CHARACTER.CARTOGRAPHER")));
  expect(Object.keys(expected).length).toBeGreaterThan(0);
  await waitFor(() => expect(tableOffers()).toEqual(expected));
  view.unmount();
});

test("a character page's totals, win rate, average ascension, card table and deaths equal the fixture files' figures", async () => {
  renderAt("/global-stats/cartographer");
  const runs = RUNS.filter((run) => run.character === "CHARACTER.CARTOGRAPHER");
  const own = expectedCards(runs);
  const ascension = (runs.reduce((sum, run) => sum + run.ascension, 0) / runs.length).toFixed(1);
  await waitFor(() => expect(cardValues()[0]?.value).toBe(own.total));
  expect(cardValues()).toEqual([
    { value: own.total, sub: own.wla },
    { value: own.winrate, sub: null },
    { value: ascension, sub: null },
  ]);
  expect(screen.getByRole("heading", { name: "Cartographer" })).toBeInTheDocument();
  // Its card table and its deaths, all on the one page.
  await waitFor(() => expect(tableOffers()).toEqual(shownOffers(cardOffers(runs))));
  const losses = runs.filter((run) => run.result === "loss");
  await waitFor(() => expect(donutSlices()).toHaveLength(new Set(losses.map((run) => run.killedBy)).size));
});
