// The comparison's overview with the real client library against the local cloud stand-in: fixture
// runs uploaded by three users, the community refreshed, the figures checked against the run files.
import { renderHook, waitFor } from "@testing-library/react";
import { createCloudClient } from "../cloud";
import { DEFAULT_FILTER_STATE } from "../history";
import { useCommunityComparison } from ".";
import { FIXTURE_ROWS, STANDIN_KEY, STANDIN_URL, fixtureRun, resetCloud, uploadFixtureCommunity } from "./testStandinCommunity";

vi.mock("../../native/bridge");

const ROWS = FIXTURE_ROWS;
const raw = fixtureRun;

beforeAll(uploadFixtureCommunity, 60_000);
afterAll(resetCloud);

test("the overview's community values equal the figures of the fixture files under the default filter", async () => {
  // Figures straight from the run files: standard mode only, as the page's default filter asks.
  const runs = ROWS.map((r) => raw(r.file)).filter((doc) => doc.game_mode === "standard");
  const n = runs.length;
  const wins = runs.filter((doc) => doc.win === true).length;
  const abandons = runs.filter((doc) => doc.win !== true && doc.was_abandoned === true).length;
  const time = runs.reduce((sum, doc) => sum + Number(doc.run_time), 0) / n;
  const ascension = runs.reduce((sum, doc) => sum + Number(doc.ascension), 0) / n;
  expect(n).toBeGreaterThan(0);

  const client = createCloudClient(STANDIN_URL, STANDIN_KEY)!;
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
