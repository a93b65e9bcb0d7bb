// Onboarding, uploads, mode change, export and deletion with the real client library against
// the local cloud stand-in (scripts/standin-e2e.sh starts it). The native side is scripted with
// the backend's fixture run files.
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { native } from "../../native/__mocks__/bridge";
import { AuthProvider, useAuth, type AuthContextValue } from "./AuthProvider";
import { createCloudClient, type CloudClient } from "./client";
import { OnboardingModal } from "./OnboardingModal";
import { AccountPage } from "./AccountPage";
import { UploadProvider } from "./UploadProvider";
import { getUploadedRuns, uploadAllRuns, UPLOADED_RUNS_KEY } from "./upload";

vi.mock("../../native/bridge");
// Every upload pass the interface starts, so that a test can wait for the ones it set off.
const passes = vi.hoisted(() => [] as Promise<unknown>[]);
vi.mock("./upload", async (importOriginal) => {
  const actual = await importOriginal<typeof import("./upload")>();
  return {
    ...actual,
    uploadAllRuns: (...args: Parameters<typeof actual.uploadAllRuns>) => {
      const pass = actual.uploadAllRuns(...args);
      passes.push(pass);
      return pass;
    },
  };
});

const env = (globalThis as { process?: { env: Record<string, string | undefined> } }).process?.env ?? {};
const URL_ = env.VARN_STANDIN_URL ?? "";
const KEY = env.VARN_STANDIN_KEY ?? "";
const HOOK_KEY = env.VARN_STANDIN_HOOK_KEY ?? "";
type RawRun = Record<string, unknown> & { start_time: number };
const FIXTURES = import.meta.glob<string>("../../../../cloud/test/fixtures/anon/*.run", { query: "?raw", import: "default", eager: true });

/** Three fixture runs as the native side would answer them, newest first. */
const runs: RawRun[] = Object.keys(FIXTURES)
  .sort()
  .slice(0, 3)
  .map((name) => JSON.parse(FIXTURES[name]!) as RawRun)
  .sort((a, b) => b.start_time - a.start_time);

function summary(raw: (typeof runs)[number]) {
  const players = raw.players as { character: string }[];
  return {
    timestamp: raw.start_time,
    seed: raw.seed,
    character: players[0]!.character,
    characters: players.map((p) => p.character),
    player_count: players.length,
    ascension: raw.ascension,
    game_mode: raw.game_mode,
    result: raw.win ? "win" : raw.was_abandoned ? "abandon" : "loss",
    killed_by: "",
    killed_by_type: "none",
    last_act: "ACT.OVERGROWTH",
    acts_reached: 1,
    final_hp: 0,
    final_max_hp: 70,
    final_gold: 10,
    total_gold_gained: 100,
    run_time: raw.run_time,
    build_id: raw.build_id,
  };
}

function scriptNative() {
  native.answer("get_all_runs", runs.map(summary));
  native.answer("get_run_detail", ({ timestamp }: { timestamp: number }) => ({ summary: summary(runs.find((r) => r.start_time === timestamp)!) }));
  native.answer("get_raw_run_data", ({ timestamp }: { timestamp: number }) => runs.find((r) => r.start_time === timestamp));
  native.answer("export_local_data", { config: null, update_prefs: {} });
  native.answer("plugin:dialog|save", "/tmp/varn-export.json");
}

async function hook(path: string): Promise<unknown> {
  const response = await fetch(`${URL_}/__standin/${path}`, { headers: { "x-standin-hook-key": HOOK_KEY } });
  return response.json();
}

let seen: AuthContextValue | undefined;
function Probe() {
  seen = useAuth();
  return null;
}

let client: CloudClient;
const email = `account-${Date.now()}@example.org`;
const handle = `Acct${Date.now() % 1_000_000}`;

beforeAll(async () => {
  if (!URL_ || !KEY || !HOOK_KEY) throw new Error("start through scripts/standin-e2e.sh");
  client = createCloudClient(URL_, KEY)!;
  localStorage.clear();
  expect((await client.auth.signUp({ email, password: "account-pass" })).error).toBeNull();
  const mails = (await hook(`mailbox?email=${encodeURIComponent(email)}`)) as { kind: string; code: string }[];
  const code = mails.filter((m) => m.kind === "signup").at(-1)!.code;
  expect((await client.auth.verifyOtp({ email, token: code, type: "signup" })).error).toBeNull();
});

beforeEach(() => {
  native.reset();
  scriptNative();
});

function mount(children: React.ReactNode) {
  return render(
    <AuthProvider client={client}>
      <UploadProvider client={client}>
        <Probe />
        {children}
      </UploadProvider>
    </AuthProvider>,
  );
}

async function ownRows() {
  const { data, error } = await client.from("runs").select("start_time,visibility").order("start_time", { ascending: false });
  expect(error).toBeNull();
  return data as { start_time: number; visibility: string }[];
}

test("onboarding: a handle, then public; the fixture runs go up once", async () => {
  const view = mount(<OnboardingModal client={client} />);
  const field = await screen.findByPlaceholderText("Handle");
  fireEvent.change(field, { target: { value: handle } });
  expect(await screen.findByText("Available!")).toBeInTheDocument();
  fireEvent.click(screen.getByRole("button", { name: "Next" }));
  expect(await screen.findByText("How do you want to share?")).toBeInTheDocument();
  expect(screen.getByRole("radio", { name: /^Public/ })).toBeChecked();
  fireEvent.click(screen.getByRole("button", { name: "Confirm" }));
  await waitFor(() => expect(screen.queryByTestId("onboarding")).toBeNull());
  expect(seen?.profile).toMatchObject({ handle, upload_mode: "public", onboarding_completed: true });
  // The onboarding upload and the sign-in sync may both run; the table keeps one row per run.
  await waitFor(() => expect(getUploadedRuns().size).toBe(3), { timeout: 10000 });
  await waitFor(async () => expect(await ownRows()).toEqual(runs.map((r) => ({ start_time: r.start_time, visibility: "public" }))));
  // The onboarding upload or the sign-in sync may still be sending runs it listed before the
  // other marked them: the next test counts requests, so it starts only once both are over.
  await Promise.allSettled(passes);
  view.unmount();
});

test("a second pass sends nothing; a forced pass finds every row present", async () => {
  const before = ((await hook("requests")) as unknown[]).length;
  expect(await uploadAllRuns(seen!.session!.user.id, null, "public", client)).toEqual({ uploaded: 0, failed: 0, total: 0, alreadySynced: 3 });
  expect(((await hook("requests")) as unknown[]).length).toBe(before);
  localStorage.removeItem(UPLOADED_RUNS_KEY);
  const result = await uploadAllRuns(seen!.session!.user.id, null, "public", client);
  expect(result).toEqual({ uploaded: 3, failed: 0, total: 3, alreadySynced: 0 });
  const requests = ((await hook("requests")) as { path: string }[]).slice(before);
  expect(requests.filter((r) => r.path.endsWith("/rpc/process_run_upload"))).toEqual([]);
  expect(await ownRows()).toHaveLength(3);
});

test("account page: public to private rewrites the rows' visibility; the export holds profile and runs", async () => {
  const view = mount(<AccountPage client={client} />);
  await waitFor(() => expect(screen.getByTestId("display-name")).toHaveTextContent(handle));
  fireEvent.click(screen.getByRole("radio", { name: /^Private/ }));
  fireEvent.click(await screen.findByRole("button", { name: "Switch to private" }));
  expect(await screen.findByText("Upload mode updated")).toBeInTheDocument();
  expect((await ownRows()).map((r) => r.visibility)).toEqual(["private", "private", "private"]);
  expect(seen?.profile?.upload_mode).toBe("private");

  fireEvent.click(screen.getByRole("button", { name: "Export my data" }));
  expect(await screen.findByText("Data exported successfully")).toBeInTheDocument();
  const { path, content } = native.argsOf("write_export_file")[0] as { path: string; content: string };
  expect(path).toBe("/tmp/varn-export.json");
  const doc = JSON.parse(content) as Record<string, unknown>;
  expect(Object.keys(doc)).toEqual(["exported_at", "format_version", "local_data", "local_storage", "profile", "runs", "runs_count"]);
  expect(doc).toMatchObject({ format_version: 1, profile: { handle, upload_mode: "private" }, runs_count: 3 });
  expect((doc.runs as { start_time: number }[]).map((r) => r.start_time)).toEqual(runs.map((r) => r.start_time));
  view.unmount();
});

test("deletion: the uploaded set is cleared only once the backend confirmed; the account is gone", async () => {
  // Hold the deletion's answer to look at the state in between.
  let release!: () => void;
  const gate = new Promise<void>((resolve) => (release = resolve));
  const realFetch = globalThis.fetch;
  vi.stubGlobal("fetch", async (input: RequestInfo | URL, init?: RequestInit) => {
    const answer = realFetch(input, init);
    if (String(input instanceof Request ? input.url : input).endsWith("/rpc/delete_own_account")) await gate;
    return answer;
  });
  try {
    mount(<AccountPage client={client} />);
    fireEvent.click(await screen.findByRole("button", { name: "Delete my account" }));
    fireEvent.click(await screen.findByRole("button", { name: "Delete permanently" }));
    await waitFor(() => expect(screen.getByRole("button", { name: "..." })).toBeDisabled());
    await act(() => new Promise((resolve) => setTimeout(resolve, 200)));
    expect(getUploadedRuns().size).toBe(3);
    release();
    await waitFor(() => expect(seen?.session).toBeNull());
    expect(localStorage.getItem(UPLOADED_RUNS_KEY)).toBeNull();
    expect(await screen.findByPlaceholderText("Email")).toBeInTheDocument();
  } finally {
    vi.stubGlobal("fetch", realFetch);
  }
  expect((await client.auth.signInWithPassword({ email, password: "account-pass" })).error?.message).toBe("Invalid login credentials");
});
