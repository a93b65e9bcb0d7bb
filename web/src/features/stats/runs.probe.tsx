// The runs tab's charts against the native engine: the page's filter goes through varn-probe,
// and what each chart counts equals the summary the probe gives for that filter.
import { render, waitFor, cleanup } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { AppContext } from "../../app/AppContext";
import { i18n } from "../../i18n/react";
import { fakeUpdater } from "../updates/__mocks__/fakeUpdater";
import type { StatsFilter, StatsSummary } from "../../native";
import { openProbeOnRuns, probeBuilt, PROBE, type ProbeSession } from "../../../scripts/probe-session.mjs";
import { deathsByActRows } from "../../ui/charts/ActCharts";
import { deathGroups, topSlices } from "../../ui/charts/donutLayout";
import { deathHpRows, deckSizeRows, runDurationRows } from "../../ui/charts/histogramRows";

const session = vi.hoisted(() => ({ current: null as null | { call: (n: string, a?: Record<string, unknown>) => Promise<unknown> } }));
const sent = vi.hoisted(() => [] as { name: string; args: Record<string, unknown> }[]);
// What each chart was handed, by chart.
const { drawn, recorder } = vi.hoisted(() => {
  const drawn = {} as Record<string, { data: unknown[] }>;
  // The charts record their data; drawing them needs a layout jsdom does not have.
  const recorder = (name: string) => (props: { data: unknown[] }) => {
    drawn[name] = props;
    return null;
  };
  return { drawn, recorder };
});

vi.mock("../../native/bridge", () => ({
  invoke: (name: string, args: Record<string, unknown> = {}) => {
    sent.push({ name, args });
    return session.current!.call(name, args);
  },
  listen: async () => () => {},
  subscribe: () => () => {},
  setRejectionSink: () => {},
}));

vi.mock("../../ui/charts/CausesOfDeathDonut", () => ({ CausesOfDeathDonut: recorder("causes") }));
vi.mock("../../ui/charts/DamageTakenBars", () => ({ DamageTakenBars: recorder("damage") }));
vi.mock("../../ui/charts/ActCharts", async (original) => ({
  ...(await original<object>()),
  DeathsByActBars: recorder("deathsByAct"),
  HpByActLines: recorder("hpByAct"),
  GoldByActBars: recorder("gold"),
}));
vi.mock("../../ui/charts/DistributionHistograms", () => ({
  DeathHpHistogram: recorder("deathHp"),
  RunDurationHistogram: recorder("durations"),
  DeckSizeHistogram: recorder("deckSizes"),
}));

let probe: ProbeSession;
let closeProbe = () => {};
let topCharacter = "";
const TOP = "<most played>";

if (!probeBuilt) console.warn(`runs charts against the native engine skipped: ${PROBE} is not built`);

beforeAll(async () => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
  if (!probeBuilt) return;
  const opened = await openProbeOnRuns({ count: 400, seed: 21 });
  probe = opened.session;
  closeProbe = opened.close;
  session.current = probe;
  topCharacter = ((await probe.call("get_stats_summary", { filter: null })) as StatsSummary).most_played_character;
  // Generating and reading the runs takes a while on a busy machine.
}, 60_000);

afterAll(() => closeProbe());

beforeEach(async () => {
  localStorage.clear();
  sent.length = 0;
  for (const key of Object.keys(drawn)) delete drawn[key];
  await i18n.changeLanguage("en");
});

afterEach(cleanup);

const withTop = <T,>(value: T): T => JSON.parse(JSON.stringify(value).replaceAll(TOP, topCharacter)) as T;
const sum = (list: readonly number[]) => list.reduce((a, b) => a + b, 0);

const CASES: [string, Record<string, unknown>, StatsFilter | null][] = [
  ["fresh install", {}, { game_mode: ["standard"] }],
  ["every mode", { game_mode: [] }, null],
  [
    "one character, losses and abandons, multiplayer",
    { characters: [TOP], results: ["loss", "abandon"], player_count: "multi", game_mode: [] },
    { characters: [TOP], results: ["loss", "abandon"], player_count: "multi" },
  ],
  ["an ascension range in daily runs", { ascension: { min: "2", max: "9" }, game_mode: ["daily"] }, { ascension_min: 2, ascension_max: 9, game_mode: ["daily"] }],
];

test.skipIf(!probeBuilt).each(CASES)("%s: each chart counts what the native summary counts", async (_name, storedCase, filterCase) => {
  const stored = withTop(storedCase);
  const filter = withTop(filterCase);
  for (const [field, value] of Object.entries(stored)) localStorage.setItem(`varn:stats-${field}`, JSON.stringify(value));
  const { MyStatsPage } = await import("./MyStatsPage");
  render(
    <AppContext.Provider value={{ config: { steam_id: "1", profile: "p" }, setConfig: () => {}, updater: fakeUpdater(), runsVersion: 0 }}>
      <MemoryRouter initialEntries={["/stats?tab=runs"]}>
        <MyStatsPage />
      </MemoryRouter>
    </AppContext.Provider>,
  );
  const expected = (await probe.call("get_stats_summary", { filter })) as StatsSummary;
  expect(expected.total_losses).toBeGreaterThan(0);
  await waitFor(() => expect(Object.keys(drawn).sort()).toEqual(["causes", "damage", "deathHp", "deathsByAct", "durations", "gold", "hpByAct"]), {
    timeout: 10_000,
  });
  const queries = sent.filter((call) => call.name === "get_stats_summary").map((call) => call.args.filter);
  expect(queries).toEqual(filter === null ? [null] : [null, filter]);
  // Every chart gets its list of the summary for the page's filter, unchanged.
  expect(drawn.causes!.data).toEqual(expected.top_killed_by);
  expect(drawn.damage!.data).toEqual(expected.damage_taken_by_encounter);
  expect(drawn.deathsByAct!.data).toEqual(expected.deaths_by_act);
  expect(drawn.deathHp!.data).toEqual(expected.death_hp);
  expect(drawn.hpByAct!.data).toEqual(expected.hp_by_act);
  expect(drawn.gold!.data).toEqual(expected.gold_by_act);
  expect(drawn.durations!.data).toEqual(expected.run_durations);

  // What the charts draw adds up to the summary's own totals.
  // Deaths per act, as drawn, against the summary's rows of that act; the donut's slices hold
  // every death with a known killer.
  for (const row of deathsByActRows(expected.deaths_by_act, null)) {
    const drawnTotal = (row.boss ?? 0) + (row.elite ?? 0) + (row.combat ?? 0) + (row.event ?? 0);
    expect(drawnTotal).toBe(sum(expected.deaths_by_act.filter((stat) => stat.act === row.act).map((stat) => stat.count)));
  }
  const killed = sum(expected.top_killed_by.map((stat) => stat.count));
  expect(sum(topSlices(deathGroups(expected.top_killed_by, null), "Others").map((slice) => slice.count))).toBe(killed);
  expect(killed).toBeLessThanOrEqual(expected.total_losses);

  const durations = runDurationRows(expected.run_durations, null, 5);
  expect([sum(durations.map((r) => r.win)), sum(durations.map((r) => r.loss)), sum(durations.map((r) => r.abandon))]).toEqual([
    expected.total_wins,
    expected.total_losses,
    expected.total_abandons,
  ]);
  const deathHp = deathHpRows(expected.death_hp, null, 10);
  expect([sum(deathHp.map((r) => r.loss)), sum(deathHp.map((r) => r.abandon))]).toEqual([expected.total_losses, expected.total_abandons]);
  const deckSizes = deckSizeRows(expected.deck_sizes, null);
  expect([sum(deckSizes.map((r) => r.win)), sum(deckSizes.map((r) => r.loss))]).toEqual([expected.total_wins, expected.total_losses]);
});
