// The community of the stand-in tests: the fixture runs uploaded by three users through the
// real client library, then the community refreshed. Needs scripts/standin-e2e.sh.
import { createCloudClient, type CloudClient } from "../cloud";

const env = (globalThis as { process?: { env: Record<string, string | undefined> } }).process?.env ?? {};
export const STANDIN_URL = env.VARN_STANDIN_URL ?? "";
export const STANDIN_KEY = env.VARN_STANDIN_KEY ?? "";
const HOOK_KEY = env.VARN_STANDIN_HOOK_KEY ?? "";

export interface FixtureRow {
  player: string;
  file: string;
  row: Record<string, unknown>;
}
export const FIXTURE_ROWS = JSON.parse(
  Object.values(import.meta.glob<string>("../../../../cloud/test/fixtures/rows.json", { query: "?raw", import: "default", eager: true }))[0]!,
) as FixtureRow[];
const FILES = import.meta.glob<string>("../../../../cloud/test/fixtures/*/*.run", { query: "?raw", import: "default", eager: true });
/** The run document of a fixture file, as the game wrote it. */
export const fixtureRun = (file: string) => JSON.parse(FILES[`../../../../cloud/test/fixtures/${file}`]!) as Record<string, unknown>;

async function hook(path: string, method = "GET"): Promise<Response> {
  return fetch(`${STANDIN_URL}/__standin/${path}`, { method, headers: { "x-standin-hook-key": HOOK_KEY } });
}

async function signedUp(email: string): Promise<{ client: CloudClient; id: string }> {
  const client = createCloudClient(STANDIN_URL, STANDIN_KEY)!;
  expect((await client.auth.signUp({ email, password: "community-pass" })).error).toBeNull();
  const mails = (await (await hook(`mailbox?email=${encodeURIComponent(email)}`)).json()) as { kind: string; code: string }[];
  const code = mails.filter((m) => m.kind === "signup").at(-1)!.code;
  const verified = await client.auth.verifyOtp({ email, token: code, type: "signup" });
  expect(verified.error).toBeNull();
  const id = verified.data.user!.id;
  expect((await client.from("profiles").update({ upload_mode: "public", onboarding_completed: true }).eq("id", id)).error).toBeNull();
  return { client, id };
}

/** The three uploaders' rows: the first fixture player's runs split in two, the second's as they are. */
export const FIXTURE_OWNERS = [
  FIXTURE_ROWS.filter((r) => r.player === "anon").slice(0, 4),
  FIXTURE_ROWS.filter((r) => r.player === "anon").slice(4),
  FIXTURE_ROWS.filter((r) => r.player !== "anon"),
];

/** Empties the cloud, so that the stand-in files after this one find only their own rows. */
export async function resetCloud(): Promise<void> {
  expect((await hook("reset", "POST")).status).toBe(200);
}

/** An empty cloud, then three uploaders: the first fixture player's runs split in two, the second's as
 * they are. Answers the last uploader's signed-in client. */
export async function uploadFixtureCommunity(): Promise<CloudClient> {
  if (!STANDIN_URL || !STANDIN_KEY || !HOOK_KEY) throw new Error("start through scripts/standin-e2e.sh");
  await resetCloud();
  const stamp = Date.now();
  let last: CloudClient | null = null;
  for (const [index, rows] of FIXTURE_OWNERS.entries()) {
    const { client, id } = await signedUp(`community-${index}-${stamp}@example.org`);
    last = client;
    for (const { file, row } of rows) {
      const inserted = await client.from("runs").insert({ ...row, user_id: id, visibility: "public" }).select("id");
      expect(inserted.error).toBeNull();
      const processed = await client.rpc("process_run_upload", { p_run_id: inserted.data![0]!.id, p_raw_data: fixtureRun(file) });
      expect(processed.error).toBeNull();
    }
  }
  expect((await hook("refresh", "POST")).status).toBe(200);
  return last!;
}
