// The overview's key figures against the native engine: the page's own filter goes through
// varn-probe, and the figures shown equal the summary the probe gives for that filter.
import { render, screen, waitFor, cleanup } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { AppContext } from "../../app/AppContext";
import { i18n } from "../../i18n/react";
import { fakeUpdater } from "../updates/__mocks__/fakeUpdater";
import type { StatsFilter, StatsSummary } from "../../native";
import { characterDisplayName } from "../../ui";
import { openProbeOnRuns, probeBuilt, PROBE, type ProbeSession } from "../../../scripts/probe-session.mjs";
import { formatRunTimeShort } from "./format";

const session = vi.hoisted(() => ({ current: null as null | { call: (n: string, a?: Record<string, unknown>) => Promise<unknown> } }));
const sent = vi.hoisted(() => [] as { name: string; args: Record<string, unknown> }[]);

vi.mock("../../native/bridge", () => ({
  invoke: (name: string, args: Record<string, unknown> = {}) => {
    sent.push({ name, args });
    return session.current!.call(name, args);
  },
  listen: async () => () => {},
  subscribe: () => () => {},
  setRejectionSink: () => {},
}));

let probe: ProbeSession;
let closeProbe = () => {};

if (!probeBuilt) console.warn(`overview figures against the native engine skipped: ${PROBE} is not built`);

beforeAll(async () => {
  // Radix measures the ascension slider's thumbs; jsdom has no layout.
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
  if (!probeBuilt) return;
  const opened = await openProbeOnRuns({ count: 400, seed: 20 });
  probe = opened.session;
  closeProbe = opened.close;
  session.current = probe;
  topCharacter = ((await probe.call("get_stats_summary", { filter: null })) as StatsSummary).most_played_character;
});

function withTop<T>(value: T): T {
  return JSON.parse(JSON.stringify(value).replaceAll(TOP, topCharacter)) as T;
}

afterAll(() => closeProbe());

beforeEach(async () => {
  localStorage.clear();
  sent.length = 0;
  await i18n.changeLanguage("en");
});

afterEach(cleanup);

// Stands for the most played character of the generated runs.
const TOP = "<most played>";
let topCharacter = "";

const CASES: [string, Record<string, unknown>, StatsFilter | null][] = [
  ["fresh install", {}, { game_mode: ["standard"] }],
  ["daily runs", { game_mode: ["daily"] }, { game_mode: ["daily"] }],
  ["custom runs", { game_mode: ["custom"] }, { game_mode: ["custom"] }],
  ["every mode", { game_mode: [] }, null],
  [
    "one character, an ascension range, multiplayer, every mode",
    { characters: [TOP], ascension: { min: "3", max: "8" }, player_count: "multi", game_mode: [] },
    { characters: [TOP], ascension_min: 3, ascension_max: 8, player_count: "multi" },
  ],
  ["losses and abandons", { results: ["loss", "abandon"] }, { results: ["loss", "abandon"], game_mode: ["standard"] }],
];

test.skipIf(!probeBuilt).each(CASES)("%s: the page's filter and figures match the native summary", async (_name, storedCase, filterCase) => {
  const stored = withTop(storedCase);
  const filter = withTop(filterCase);
  for (const [field, value] of Object.entries(stored)) localStorage.setItem(`varn:stats-${field}`, JSON.stringify(value));
  const { MyStatsPage } = await import("./MyStatsPage");
  render(
    <AppContext.Provider value={{ config: { steam_id: "1", profile: "p" }, setConfig: () => {}, updater: fakeUpdater(), runsVersion: 0 }}>
      <MemoryRouter initialEntries={["/stats"]}>
        <MyStatsPage />
      </MemoryRouter>
    </AppContext.Provider>,
  );
  await waitFor(() => expect(screen.getAllByTestId("stat-value")).toHaveLength(7), { timeout: 10_000 });
  const queries = sent.filter((call) => call.name === "get_stats_summary").map((call) => call.args.filter);
  expect(queries).toEqual(filter === null ? [null] : [null, filter]);

  const expected = (await probe.call("get_stats_summary", { filter })) as StatsSummary;
  expect(expected.total_runs).toBeGreaterThan(0);
  const shown = screen.getAllByTestId("stat-value").map((e) => e.textContent);
  expect(shown).toEqual([
    String(expected.total_runs),
    `${expected.winrate.toFixed(1)}%`,
    formatRunTimeShort(expected.avg_run_time_ms),
    String(expected.max_ascension),
    expected.most_played_character ? characterDisplayName(expected.most_played_character) : "—",
    String(expected.current_win_streak),
    String(expected.best_win_streak),
  ]);
  expect(
    screen.getByText(`${expected.total_wins}W / ${expected.total_losses}L / ${expected.total_abandons}A`),
  ).toBeInTheDocument();
  expect(screen.getByText(`${expected.total_wins} wins`)).toBeInTheDocument();
  // The counter's total is the unfiltered summary's.
  const all = (await probe.call("get_stats_summary", { filter: null })) as StatsSummary;
  expect(screen.getByTestId("run-count")).toHaveTextContent(`${expected.total_runs} / ${all.total_runs} runs`);
});
