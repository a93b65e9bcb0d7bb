import { act, render, screen, waitFor, within } from "@testing-library/react";
import type { ReactNode } from "react";
import { native } from "../../native/__mocks__/bridge";
import { AppContext } from "../../app/AppContext";
import { i18n } from "../../i18n/react";
import type { RunSummary, StatsSummary } from "../../native";
import { AuthContext, type CloudClient, type ProfileRow } from "../cloud";
import { AchievementsPage } from "./AchievementsPage";

vi.mock("../../native/bridge");

type RpcAnswer = { data: unknown; error: { message: string } | null };

/** A cloud client with only the procedure calls, answered per name. */
function fakeClient(answers: Record<string, (args: unknown) => RpcAnswer | Promise<RpcAnswer>>) {
  const rpc = vi.fn(async (name: string, args?: unknown) => {
    const answer = answers[name];
    if (!answer) throw new Error(`unrouted ${name}`);
    return answer(args);
  });
  return { client: { rpc } as unknown as CloudClient, rpc };
}

const summary = (totalRuns: number) => ({ total_runs: totalRuns, best_win_streak: 0, by_character: [], by_ascension: [], deck_sizes: [], relic_stats: [] }) as unknown as StatsSummary;

function answerRuns(totalRuns: number, runs: Partial<RunSummary>[] = []) {
  native.answer("get_stats_summary", summary(totalRuns));
  native.answer("get_all_runs", runs);
}

function profile(handle: string | null): ProfileRow {
  return { id: "u1", handle, upload_mode: "public", onboarding_completed: handle !== null };
}

function Providers({ runsVersion = 0, handle = null, children }: { runsVersion?: number; handle?: string | null; children: ReactNode }) {
  const app = { config: { steam_id: "1", profile: "p" }, setConfig: () => undefined, updater: { status: "upToDate" }, runsVersion };
  return (
    <AppContext.Provider value={app as never}>
      <AuthContext.Provider value={{ session: null, profile: handle === null ? null : profile(handle), setProfile: () => undefined }}>
        {children}
      </AuthContext.Provider>
    </AppContext.Provider>
  );
}

const card = (id: string) => document.querySelector(`[data-achievement="${id}"]`) as HTMLElement;
const isEarned = (id: string) => card(id).dataset.earned === "true";
const rateOf = (id: string) => [within(card(id)).getByText(/%$/).textContent, card(id).querySelector("[data-players]")!.textContent];
const evaluated = () => screen.findByText(/\/ 24 unlocked/);

beforeEach(async () => {
  native.reset();
  await i18n.changeLanguage("en");
});
afterEach(() => vi.restoreAllMocks());

test("before the evaluation the header keeps its height and the tiers show placeholders", async () => {
  native.answer("get_stats_summary", () => new Promise(() => undefined));
  native.answer("get_all_runs", []);
  render(<AchievementsPage client={null} />);
  expect(screen.getByTestId("achievements-progress").textContent).toBe("\u00a0");
  expect(document.querySelectorAll("[data-skeleton]")).toHaveLength(5 * 4);
  expect(document.querySelector("[data-achievement]")).toBeNull();
  await act(async () => undefined);
  expect(native.names().sort()).toEqual(["get_all_runs", "get_stats_summary"]);
  expect(native.argsOf("get_stats_summary")).toEqual([{ filter: null }]);
});

test("without a cloud client: the local evaluation, every rate 0% of 0 players, nothing loading", async () => {
  answerRuns(12, [{ timestamp: 1_767_000_000, run_time: 1500, win: true, final_hp: 50, final_max_hp: 80, final_gold: 20, player_count: 1 }]);
  render(<AchievementsPage client={null} />);
  expect(await evaluated()).toHaveTextContent("2 / 24 unlocked");
  expect(isEarned("rookie") && isEarned("speed_demon")).toBe(true);
  // tiers highest first, each heading over its cards in list order
  expect([...document.querySelectorAll("[data-tier]")].map((s) => (s as HTMLElement).dataset.tier)).toEqual([
    "legendary",
    "epic",
    "rare",
    "uncommon",
    "common",
  ]);
  expect(within(card("veteran")).getByText("12/100")).toBeInTheDocument();
  expect(within(card("rookie")).queryByText("10/10")).toBeNull();
  expect(rateOf("veteran")).toEqual(["0%", "0 players"]);
  expect(document.querySelector("[data-skeleton]")).toBeNull();
});

test("no runs: every counted achievement shows 0 of its target with a 1% bar", async () => {
  answerRuns(0);
  render(<AchievementsPage client={null} />);
  await evaluated();
  expect(within(card("thousand")).getByText("0/1000")).toBeInTheDocument();
  expect((card("thousand").querySelector("[data-progress-bar]") as HTMLElement).style.width).toBe("1%");
  expect(document.querySelectorAll('[data-earned="true"]')).toHaveLength(0);
});

describe("community unlock rates", () => {
  test.each<[string, RpcAnswer, Record<string, [string, string]>]>([
    [
      "an object answer",
      { data: { rookie: 3, explorer: 1, total_players: 1000 }, error: null },
      { rookie: ["0.3%", "3 players"], explorer: ["0.1%", "1 players"], thousand: ["0%", "0 players"] },
    ],
    ["a list answer, read through its first element", { data: [{ rookie: 1, total_players: 3 }, { rookie: 3 }], error: null }, { rookie: ["33.3%", "1 players"] }],
    ["total_players missing", { data: { rookie: 3 }, error: null }, { rookie: ["0%", "3 players"] }],
  ])("%s", async (_name, answer, expected) => {
    answerRuns(0);
    const { client, rpc } = fakeClient({ get_title_global_stats: () => answer });
    render(<AchievementsPage client={client} />);
    await evaluated();
    await waitFor(() => expect(document.querySelector("[data-skeleton]")).toBeNull());
    for (const [id, shown] of Object.entries(expected)) expect(rateOf(id)).toEqual(shown);
    expect(rpc).toHaveBeenCalledTimes(1);
  });

  test.each([
    ["an error answer", () => ({ data: null, error: { message: "boom" } }), ["[achievements] global stats RPC error:", "boom"]],
    ["a rejected call", () => Promise.reject(new TypeError("offline")), ["[achievements] global stats fetch failed:", new TypeError("offline")]],
  ])("%s warns on the console, every rate reads 0", async (_name, answer, warned) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    answerRuns(0);
    const { client } = fakeClient({ get_title_global_stats: answer });
    render(<AchievementsPage client={client} />);
    await evaluated();
    await waitFor(() => expect(rateOf("rookie")).toEqual(["0%", "0 players"]));
    expect(warn).toHaveBeenCalledWith(...warned);
  });

  test("the placeholder shows while the rates load", async () => {
    answerRuns(0);
    const { client } = fakeClient({ get_title_global_stats: () => new Promise(() => undefined) });
    render(<AchievementsPage client={client} />);
    await evaluated();
    expect(card("rookie").querySelector("[data-skeleton]")).not.toBeNull();
    expect(card("rookie").querySelector("[data-community-rate]")).toBeNull();
  });
});

describe("iron_will from the cloud", () => {
  const global = () => ({ data: { total_players: 0 }, error: null });

  test("earned only when the player's title statistics say so, re-asked when the handle changes", async () => {
    answerRuns(0);
    const { client, rpc } = fakeClient({
      get_title_global_stats: global,
      get_player_title_stats: (args) => ({ data: { has_iron_will_win: (args as { p_handle: string }).p_handle === "Iron" }, error: null }),
    });
    const { rerender } = render(
      <Providers handle={null}>
        <AchievementsPage client={client} />
      </Providers>,
    );
    await evaluated();
    expect(rpc.mock.calls.filter(([name]) => name === "get_player_title_stats")).toEqual([]);
    rerender(
      <Providers handle="Plain">
        <AchievementsPage client={client} />
      </Providers>,
    );
    await waitFor(() => expect(rpc).toHaveBeenCalledWith("get_player_title_stats", { p_handle: "Plain" }));
    expect(isEarned("iron_will")).toBe(false);
    rerender(
      <Providers handle="Iron">
        <AchievementsPage client={client} />
      </Providers>,
    );
    await waitFor(() => expect(isEarned("iron_will")).toBe(true));
    expect(screen.getByTestId("achievements-progress")).toHaveTextContent("1 / 24 unlocked");
    expect(native.argsOf("get_all_runs")).toHaveLength(3);
  });

  test("a failing title statistics call changes nothing", async () => {
    answerRuns(10);
    const { client } = fakeClient({
      get_title_global_stats: global,
      get_player_title_stats: () => ({ data: null, error: { message: "Unknown player." } }),
    });
    render(
      <Providers handle="Gone">
        <AchievementsPage client={client} />
      </Providers>,
    );
    expect(await evaluated()).toHaveTextContent("1 / 24 unlocked");
    expect(isEarned("rookie") && !isEarned("iron_will")).toBe(true);
  });
});

test("an evaluation overtaken by a newer runsVersion is dropped", async () => {
  const pending: ((s: StatsSummary) => void)[] = [];
  native.answer("get_stats_summary", () => new Promise<StatsSummary>((resolve) => pending.push(resolve)));
  native.answer("get_all_runs", []);
  const { rerender } = render(
    <Providers runsVersion={1}>
      <AchievementsPage client={null} />
    </Providers>,
  );
  rerender(
    <Providers runsVersion={2}>
      <AchievementsPage client={null} />
    </Providers>,
  );
  await waitFor(() => expect(pending).toHaveLength(2));
  await act(async () => pending[1]!(summary(100)));
  expect(await evaluated()).toHaveTextContent("2 / 24 unlocked");
  // the older answer arrives last and must not replace the newer result
  await act(async () => pending[0]!(summary(0)));
  expect(screen.getByTestId("achievements-progress")).toHaveTextContent("2 / 24 unlocked");
  expect(isEarned("veteran")).toBe(true);
});

test("a failed command logs to the console and shows everything locked without progress", async () => {
  const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
  native.fail("get_all_runs", "cache gone");
  native.answer("get_stats_summary", summary(10));
  render(<AchievementsPage client={null} />);
  expect(await evaluated()).toHaveTextContent("0 / 24 unlocked");
  expect(error).toHaveBeenCalledWith("[achievements] evaluate failed:", new Error("cache gone"));
  expect(document.querySelector("[data-progress]")).toBeNull();
});

test("Thai texts", async () => {
  await i18n.changeLanguage("th");
  answerRuns(3);
  render(<AchievementsPage client={null} />);
  expect(await screen.findByText("ปลดล็อกแล้ว 0 / 24")).toBeInTheDocument();
  expect(within(card("rookie")).getByText("มือใหม่")).toBeInTheDocument();
  expect(within(card("rookie")).getByText("ผู้เล่น 0 คน")).toBeInTheDocument();
});
