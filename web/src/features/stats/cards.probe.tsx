// The cards and relics tabs against the native engine: the page's own filter goes through
// varn-probe, and every table row shows the counts of the summary the probe gives for it.
import { cleanup, render, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { AppContext } from "../../app/AppContext";
import { i18n } from "../../i18n/react";
import { fakeUpdater } from "../updates/__mocks__/fakeUpdater";
import { BUILT_IN_ENTITY_CATALOGUE } from "../entities";
import { EntityCatalogueProvider, type EntityCatalogue } from "../../ui";
import type { StatsFilter, StatsSummary } from "../../native";
import { openProbeOnRuns, probeBuilt, PROBE, type ProbeSession } from "../../../scripts/probe-session.mjs";

const session = vi.hoisted(() => ({ current: null as null | { call: (n: string, a?: Record<string, unknown>) => Promise<unknown> } }));

vi.mock("../../native/bridge", () => ({
  invoke: (name: string, args: Record<string, unknown> = {}) => session.current!.call(name, args),
  listen: async () => () => {},
  subscribe: () => () => {},
  setRejectionSink: () => {},
}));

// The tests' catalogue is a small fixture; the generated runs' cards all count as attacks so
// that every card the engine reports has a row.
const CATALOGUE: EntityCatalogue = { ...BUILT_IN_ENTITY_CATALOGUE, cardType: () => "attack", cardRarity: () => "common" };

let probe: ProbeSession;
let closeProbe = () => {};
let topCharacter = "";
const TOP = "<most played>";

if (!probeBuilt) console.warn(`card and relic tables against the native engine skipped: ${PROBE} is not built`);

beforeAll(async () => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
  if (!probeBuilt) return;
  const opened = await openProbeOnRuns({ count: 300, seed: 22 });
  probe = opened.session;
  closeProbe = opened.close;
  session.current = probe;
  topCharacter = ((await probe.call("get_stats_summary", { filter: null })) as StatsSummary).most_played_character ?? "";
}, 60_000);

afterAll(() => closeProbe());

beforeEach(async () => {
  localStorage.clear();
  await i18n.changeLanguage("en");
});

afterEach(cleanup);

function sums<T>(rows: readonly T[], key: (row: T) => string, counts: (row: T) => number[]) {
  const out = new Map<string, number[]>();
  for (const row of rows) {
    const have = out.get(key(row));
    const add = counts(row);
    out.set(key(row), have ? have.map((v, i) => v + add[i]!) : add);
  }
  return out;
}

const pct = (part: number, whole: number) => `${(whole > 0 ? (part / whole) * 100 : 0).toFixed(1)}%`;
const cells = (row: Element) => [...row.querySelectorAll("td")].map((td) => td.textContent ?? "");
const rowsOf = (grid: string) => [...document.querySelectorAll(`[data-grid=${grid}] tbody tr`)];

async function renderTab(tab: string, stored: Record<string, unknown>) {
  for (const [field, value] of Object.entries(stored)) localStorage.setItem(`varn:stats-${field}`, JSON.stringify(value));
  const { MyStatsPage } = await import("./MyStatsPage");
  render(
    <AppContext.Provider value={{ config: { steam_id: "1", profile: "p" }, setConfig: () => {}, updater: fakeUpdater(), runsVersion: 0 }}>
      <EntityCatalogueProvider catalogue={CATALOGUE}>
        <MemoryRouter initialEntries={[`/stats?tab=${tab}`]}>
          <MyStatsPage />
        </MemoryRouter>
      </EntityCatalogueProvider>
    </AppContext.Provider>,
  );
}

const CASES: [string, Record<string, unknown>, StatsFilter][] = [
  ["fresh install", {}, { game_mode: ["standard"] }],
  ["the most played character at ascension 3 to 8, every mode", { characters: [TOP], ascension: { min: "3", max: "8" }, game_mode: [] }, { characters: [TOP], ascension_min: 3, ascension_max: 8 }],
];

const withTop = <T,>(value: T): T => JSON.parse(JSON.stringify(value).replaceAll(TOP, topCharacter)) as T;

test.skipIf(!probeBuilt).each(CASES)("%s: the card tables' rows hold the native summary's counts", async (_name, stored, filterCase) => {
  const filter = withTop(filterCase);
  await renderTab("cards", withTop(stored));
  const expected = (await probe.call("get_stats_summary", { filter })) as StatsSummary;

  // Pick rates: one row per card and upgrade state, summed over characters, from three offers per card.
  const picks = sums(expected.card_picks, (r) => `${r.card_id}|${r.upgraded ? 1 : 0}`, (r) => [r.offered, r.picked]);
  const offersPerCard = sums(expected.card_picks, (r) => r.card_id, (r) => [r.offered]);
  const wantedPicks = [...picks].filter(([k]) => offersPerCard.get(k.split("|")[0]!)![0]! >= 3);
  expect(wantedPicks.length).toBeGreaterThan(0);
  await waitFor(() => expect(rowsOf("card-pick-rates")).toHaveLength(wantedPicks.length), { timeout: 15_000 });
  const shownPicks = new Map(
    rowsOf("card-pick-rates").map((tr) => {
      const [, , offered, picked] = cells(tr);
      return [`${tr.getAttribute("data-card-row")}|${tr.getAttribute("data-upgraded")}`, [Number(offered), Number(picked)]];
    }),
  );
  expect(shownPicks).toEqual(new Map(wantedPicks));

  // Correlation: presence in won and in lost final decks, from three runs per card.
  const deck = sums(expected.deck_cards, (r) => `${r.card_id}|${r.upgraded ? 1 : 0}`, (r) => [r.in_wins, r.in_losses, r.total_wins, r.total_losses]);
  const presence = sums(expected.deck_cards, (r) => r.card_id, (r) => [r.in_wins + r.in_losses]);
  const wantedDeck = [...deck]
    .filter(([k]) => presence.get(k.split("|")[0]!)![0]! >= 3)
    .map(([k, [w, l, tw, tl]]) => [k, [pct(w!, tw!), pct(l!, tl!)]] as const);
  await waitFor(() => expect(rowsOf("card-correlation")).toHaveLength(wantedDeck.length), { timeout: 15_000 });
  const shownDeck = new Map(
    rowsOf("card-correlation").map((tr) => {
      const [, inWins, inLosses] = cells(tr);
      return [`${tr.getAttribute("data-card-row")}|${tr.getAttribute("data-upgraded")}`, [inWins, inLosses]];
    }),
  );
  expect(shownDeck).toEqual(new Map(wantedDeck));
}, 90_000);

test.skipIf(!probeBuilt).each(CASES)("%s: the relic and potion rows hold the native summary's counts", async (_name, stored, filterCase) => {
  const filter = withTop(filterCase);
  await renderTab("relics", withTop(stored));
  const expected = (await probe.call("get_stats_summary", { filter })) as StatsSummary;

  const relics = [...sums(expected.relic_stats, (r) => r.relic_id, (r) => [r.runs_with, r.wins_with])].filter(([, [runs]]) => runs! >= 3);
  expect(relics.length).toBeGreaterThan(0);
  await waitFor(() => expect(rowsOf("relic-winrate")).toHaveLength(relics.length), { timeout: 15_000 });
  const shownRelics = new Map(rowsOf("relic-winrate").map((tr) => [tr.getAttribute("data-relic-row"), cells(tr).slice(2, 4)]));
  expect(shownRelics).toEqual(
    new Map(relics.map(([id, [runs, wins]]) => [id, [pct(wins!, expected.total_wins), pct(runs! - wins!, expected.total_losses)]])),
  );

  await waitFor(() => expect(rowsOf("potion-stats")).toHaveLength(expected.potion_stats.length), { timeout: 15_000 });
  const shownPotions = new Map(
    rowsOf("potion-stats").map((tr) => {
      const [, obtained, used, , wasted] = cells(tr);
      return [tr.getAttribute("data-potion-row"), [Number(obtained), Number(used), Number(wasted)]];
    }),
  );
  expect(shownPotions).toEqual(new Map(expected.potion_stats.map((p) => [p.potion_id, [p.obtained, p.used, p.obtained - p.used]])));
}, 90_000);
