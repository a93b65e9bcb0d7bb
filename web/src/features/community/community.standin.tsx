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

vi.mock("../../native/bridge");
// The page's own cloud client is the stand-in's.
vi.mock("../cloud/client", async (original) => {
  const actual = await original<typeof import("../cloud/client")>();
  const vars = (globalThis as { process?: { env: Record<string, string | undefined> } }).process?.env ?? {};
  return { ...actual, supabase: actual.createCloudClient(vars.VARN_STANDIN_URL ?? "", vars.VARN_STANDIN_KEY ?? "") };
});

const env = (globalThis as { process?: { env: Record<string, string | undefined> } }).process?.env ?? {};
const URL_ = env.VARN_STANDIN_URL ?? "";
const KEY = env.VARN_STANDIN_KEY ?? "";
const HOOK_KEY = env.VARN_STANDIN_HOOK_KEY ?? "";

interface FixtureRow {
  player: string;
  file: string;
  row: Record<string, unknown>;
}
const ROWS = JSON.parse(
  Object.values(import.meta.glob<string>("../../../../cloud/test/fixtures/rows.json", { query: "?raw", import: "default", eager: true }))[0]!,
) as FixtureRow[];
const FILES = import.meta.glob<string>("../../../../cloud/test/fixtures/*/*.run", { query: "?raw", import: "default", eager: true });
const raw = (file: string) => JSON.parse(FILES[`../../../../cloud/test/fixtures/${file}`]!) as Record<string, unknown>;

async function hook(path: string, method = "GET"): Promise<Response> {
  return fetch(`${URL_}/__standin/${path}`, { method, headers: { "x-standin-hook-key": HOOK_KEY } });
}

async function signedUp(email: string): Promise<{ client: CloudClient; id: string }> {
  const client = createCloudClient(URL_, KEY)!;
  expect((await client.auth.signUp({ email, password: "community-pass" })).error).toBeNull();
  const mails = (await (await hook(`mailbox?email=${encodeURIComponent(email)}`)).json()) as { kind: string; code: string }[];
  const code = mails.filter((m) => m.kind === "signup").at(-1)!.code;
  const verified = await client.auth.verifyOtp({ email, token: code, type: "signup" });
  expect(verified.error).toBeNull();
  const id = verified.data.user!.id;
  expect((await client.from("profiles").update({ upload_mode: "public", onboarding_completed: true }).eq("id", id)).error).toBeNull();
  return { client, id };
}

// Three uploaders: the first fixture player's runs split in two, the second player's as they are.
const OWNERS = [
  ROWS.filter((r) => r.player === "anon").slice(0, 4),
  ROWS.filter((r) => r.player === "anon").slice(4),
  ROWS.filter((r) => r.player !== "anon"),
];
let uploader: CloudClient;

/** The page's default filter: standard runs only. */
const standardRuns = () => ROWS.map((r) => raw(r.file)).filter((doc) => doc.game_mode === "standard");

beforeAll(async () => {
  if (!URL_ || !KEY || !HOOK_KEY) throw new Error("start through scripts/standin-e2e.sh");
  // The community counts every account's runs: start from an empty cloud.
  expect((await hook("reset", "POST")).status).toBe(200);
  const stamp = Date.now();
  for (const [index, rows] of OWNERS.entries()) {
    const { client, id } = await signedUp(`community-${index}-${stamp}@example.org`);
    uploader = client;
    for (const { file, row } of rows) {
      const inserted = await client.from("runs").insert({ ...row, user_id: id, visibility: "public" }).select("id");
      expect(inserted.error).toBeNull();
      const processed = await client.rpc("process_run_upload", { p_run_id: inserted.data![0]!.id, p_raw_data: raw(file) });
      expect(processed.error).toBeNull();
    }
  }
  expect((await hook("refresh", "POST")).status).toBe(200);
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
}, 60_000);

// The other stand-in files count their own rows: leave them an empty cloud, whatever the order.
afterAll(async () => {
  expect((await hook("reset", "POST")).status).toBe(200);
});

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
