// The comparison with the real client library against the local cloud stand-in: fixture runs
// uploaded by three users, the community refreshed, the figures checked against the run files,
// by the hook and on My Statistics.
import { render, renderHook, screen, waitFor } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { native } from "../../native/__mocks__/bridge";
import type { StatsSummary } from "../../native";
import { AuthContext, createCloudClient, type AuthContextValue, type CloudClient } from "../cloud";
import { EntitiesProvider } from "../entities";
import { DEFAULT_FILTER_STATE } from "../history";
import { MyStatsPage, formatRunTimeShort } from "../stats";
import { makeSummary } from "../stats/testSummary";
import { useCommunityComparison } from ".";
import { FIXTURE_ROWS, STANDIN_KEY, STANDIN_URL, fixtureRun, resetCloud, uploadFixtureCommunity, FIXTURE_OWNERS as OWNERS, type FixtureRow } from "./testStandinCommunity";

vi.mock("../../native/bridge");
// The page's own cloud client is the stand-in's.
vi.mock("../cloud/client", async (original) => {
  const actual = await original<typeof import("../cloud/client")>();
  const vars = (globalThis as { process?: { env: Record<string, string | undefined> } }).process?.env ?? {};
  return { ...actual, supabase: actual.createCloudClient(vars.VARN_STANDIN_URL ?? "", vars.VARN_STANDIN_KEY ?? "") };
});

const ROWS = FIXTURE_ROWS;
const raw = fixtureRun;
const URL_ = STANDIN_URL;
const KEY = STANDIN_KEY;
let uploader: CloudClient;

/** The page's default filter: standard runs only. */
const standardRuns = () => ROWS.map((r) => raw(r.file)).filter((doc) => doc.game_mode === "standard");

beforeAll(async () => {
  uploader = await uploadFixtureCommunity();
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
}, 60_000);
afterAll(resetCloud);

test("the overview's community values equal the figures of the fixture files under the default filter", async () => {
  // Figures straight from the run files: standard mode only, as the page's default filter asks.
  const runs = standardRuns();
  const n = runs.length;
  const wins = runs.filter((doc) => doc.win === true).length;
  const abandons = runs.filter((doc) => doc.win !== true && doc.was_abandoned === true).length;
  const time = runs.reduce((sum, doc) => sum + Number(doc.run_time), 0) / n;
  const ascension = runs.reduce((sum, doc) => sum + Number(doc.ascension), 0) / n;
  expect(n).toBeGreaterThan(0);

  const client = createCloudClient(URL_, KEY)!;
  const { result } = renderHook(() => useCommunityComparison(true, { ...DEFAULT_FILTER_STATE }, "overview", client));
  await waitFor(() => expect(result.current.communityData).not.toBeNull());
  const overview = result.current.communityData!.overview!;
  expect(overview).toMatchObject({
    total_runs: n,
    total_wins: wins,
    total_losses: n - wins - abandons,
    total_abandons: abandons,
    global_winrate: ((wins / n) * 100).toFixed(2),
    avg_run_time_ms: Math.round(time),
  });
  // The views keep two decimals per group, so the mean ascension may differ in the third.
  expect(overview.avg_ascension).toBeCloseTo(ascension, 2);
  expect(result.current.communityData!.winrates.reduce((sum, row) => sum + row.total_runs, 0)).toBe(n);
});

/** My Statistics signed in as an uploader with a public profile and comparison on. */
async function renderComparedPage(url: string, summary: StatsSummary) {
  native.answer("get_stats_summary", summary);
  native.answer("get_runs_page", { runs: [], total: 0, filter_options: { build_versions: [] } });
  const session = (await uploader.auth.getSession()).data.session;
  expect(session).not.toBeNull();
  localStorage.setItem("varn:stats-compare-community", "true");
  const auth: AuthContextValue = {
    session,
    profile: { id: session!.user.id, handle: null, upload_mode: "public", onboarding_completed: true } as AuthContextValue["profile"],
    setProfile: () => {},
  };
  return render(
    <AuthContext.Provider value={auth}>
      <EntitiesProvider>
        <MemoryRouter initialEntries={[url]}>
          <MyStatsPage />
        </MemoryRouter>
      </EntitiesProvider>
    </AuthContext.Provider>,
  );
}

/** Each uploader's longest run of wins over all their runs in time order. */
function bestStreak(rows: FixtureRow[]): number {
  let best = 0;
  let current = 0;
  for (const { row } of [...rows].sort((a, b) => Number(a.row.start_time) - Number(b.row.start_time))) {
    current = row.result === "win" ? current + 1 : 0;
    best = Math.max(best, current);
  }
  return best;
}

test("My Statistics with comparison on shows the community's key figures of the fixture files", async () => {
  const runs = standardRuns();
  const n = runs.length;
  const wins = runs.filter((doc) => doc.win === true).length;
  const time = Math.round(runs.reduce((sum, doc) => sum + Number(doc.run_time), 0) / n);
  const ascension = runs.reduce((sum, doc) => sum + Number(doc.ascension), 0) / n;
  const streaks = OWNERS.map(bestStreak).filter((best) => best > 0);
  const streak = streaks.reduce((a, b) => a + b, 0) / streaks.length;

  await renderComparedPage("/stats", makeSummary());
  expect(await screen.findByRole("switch", { name: "Compare to community" })).toHaveAttribute("aria-checked", "true");
  await waitFor(() => expect(screen.getAllByTestId("stat-community")).toHaveLength(4), { timeout: 10_000 });
  expect(screen.getAllByTestId("stat-community").map((e) => e.textContent)).toEqual([
    `${((wins / n) * 100).toFixed(1)}%`,
    formatRunTimeShort(time),
    ascension.toFixed(1),
    streak.toFixed(1),
  ]);
});

test("a character with relics held in three community runs gets its signature relics", async () => {
  // Per relic, the runs of one character holding it in the standard runs, as the backend counts
  // them: the first player playing the row's character, every listed entry counted.
  const held = new Map<string, Map<string, { runs: number; wins: number }>>();
  for (const { file, row } of ROWS) {
    if (row.game_mode !== "standard") continue;
    const character = String(row.character);
    const player = (raw(file).players as { character: string; relics: { id: string }[] }[]).find((p) => p.character === character)!;
    const relics = held.get(character) ?? new Map<string, { runs: number; wins: number }>();
    held.set(character, relics);
    for (const { id } of player.relics) {
      const entry = relics.get(id) ?? { runs: 0, wins: 0 };
      entry.runs += 1;
      if (row.result === "win") entry.wins += 1;
      relics.set(id, entry);
    }
  }
  const [character, relics] = [...held].map(([c, r]) => [c, [...r].filter(([, e]) => e.runs >= 3)] as const).find(([, r]) => r.length > 0)!;
  // The player always wins with a relic the community sometimes loses with, never with one it always wins with.
  const personal = relics.map(([relic_id, e]) => ({ relic_id, character, count: 5, runs_with: 5, wins_with: e.wins < e.runs ? 5 : 0 }));

  localStorage.setItem("varn:stats-characters", JSON.stringify([character]));
  await renderComparedPage("/stats?tab=relics", makeSummary({ relic_stats: personal }));
  await waitFor(() => expect(document.querySelectorAll("[data-signature-row]")).toHaveLength(relics.length), { timeout: 10_000 });
  const shown = [...document.querySelectorAll("[data-signature-rates]")].map((e) => e.textContent);
  expect(shown.sort()).toEqual(
    relics
      .map(([, e]) => {
        const community = (e.wins / e.runs) * 100;
        const mine = e.wins < e.runs ? 100 : 0;
        const delta = mine - community;
        return `You: ${mine.toFixed(1)}%Community: ${community.toFixed(1)}%${delta > 0 ? "↑ +" : "↓ "}${delta.toFixed(1)}%`;
      })
      .sort(),
  );
});
