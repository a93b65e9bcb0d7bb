import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { native } from "../../native/__mocks__/bridge";
import type { RunDetail } from "../../native";
import { getLogEntries } from "../diagnostics";
import { AuthProvider } from "./AuthProvider";
import { createCloudClient, type CloudClient } from "./client";
import { interceptCloud, json, sessionBody, type SeenRequest } from "./fakeCloud";
import { exportUserData, profileUrl, useHandleAvailability } from "./account";
import { getUploadedRuns, toRunRow, uploadAllRuns, UPLOADED_RUNS_KEY } from "./upload";
import { UploadProvider, useUploadStatus, type UploadStatus } from "./UploadProvider";
import { BUG_REPORT_MAX_BYTES, BugReportModal } from "./BugReportModal";
import { AccountPage as AccountPageUnderTest } from "./AccountPage";

vi.mock("../../native/bridge");

const U1 = "11111111-1111-1111-1111-111111111111";
let projects = 0;
function newClient(): { client: CloudClient; storageKey: string } {
  projects += 1;
  return { client: createCloudClient(`http://acct${projects}.cloud.test`, "sb_publishable_test")!, storageKey: `sb-acct${projects}-auth-token` };
}

function detail(timestamp: number): RunDetail {
  return {
    summary: {
      timestamp,
      seed: `SEED${timestamp}`,
      character: "CHARACTER.IRONCLAD",
      characters: ["CHARACTER.IRONCLAD"],
      player_count: 1,
      ascension: 3,
      game_mode: "standard",
      result: "win",
      killed_by: "",
      killed_by_type: "none",
      last_act: "ACT.GLORY",
      acts_reached: 3,
      final_hp: 40,
      final_max_hp: 80,
      final_gold: 99,
      total_gold_gained: 500,
      run_time: 1800,
      build_id: "v0.1",
    },
  } as unknown as RunDetail;
}

function localRuns(...ids: number[]) {
  native.answer("get_all_runs", ids.map((timestamp) => ({ timestamp })));
  native.answer("get_run_detail", ({ timestamp }: { timestamp: number }) => detail(timestamp));
  native.answer("get_raw_run_data", ({ timestamp }: { timestamp: number }) => ({ raw: timestamp }));
}

beforeEach(() => {
  native.reset();
  localStorage.clear();
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("upload pass", () => {
  test("pending runs go one by one; only a newly created row is processed; the set keeps its order", async () => {
    const { client } = newClient();
    localRuns(3, 2, 1);
    localStorage.setItem(UPLOADED_RUNS_KEY, "[2]");
    const cloud = interceptCloud({
      "POST /rest/v1/runs": (r) => json(201, (r.body as { start_time: number }).start_time === 3 ? [{ id: "row-3" }] : []),
      "POST /rest/v1/rpc/process_run_upload": () => json(200, null),
    });
    const progress: [number, number][] = [];
    const result = await uploadAllRuns(U1, (done, total) => progress.push([done, total]), "anonymous", client);
    expect(result).toEqual({ uploaded: 2, failed: 0, total: 2, alreadySynced: 1 });
    expect(progress).toEqual([
      [1, 2],
      [2, 2],
    ]);
    const upserts = cloud.seen.filter((r) => r.path === "/rest/v1/runs");
    expect(upserts.map((r) => r.query.get("on_conflict"))).toEqual(["seed,character,start_time", "seed,character,start_time"]);
    expect(upserts[0]!.body).toEqual(toRunRow(detail(3), U1, "anonymous"));
    const processed = cloud.seen.filter((r) => r.path === "/rest/v1/rpc/process_run_upload");
    expect(processed.map((r) => r.body)).toEqual([{ p_run_id: "row-3", p_raw_data: { raw: 3 } }]);
    expect(JSON.parse(localStorage.getItem(UPLOADED_RUNS_KEY)!)).toEqual([2, 3, 1]);
  });

  test("a missing run file counts one failure, warns and leaves the run unmarked", async () => {
    const { client } = newClient();
    localRuns(5);
    native.fail("get_raw_run_data", "Run file not found");
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const cloud = interceptCloud({});
    expect(await uploadAllRuns(U1, null, "public", client)).toEqual({ uploaded: 0, failed: 1, total: 1, alreadySynced: 0 });
    expect(warn).toHaveBeenCalledWith("[varn] Failed to upload run 5:", "Run file not found");
    expect(getUploadedRuns().size).toBe(0);
    expect(cloud.seen).toEqual([]);
  });

  test("an upsert error fails the run and is logged; a failed processing still marks it", async () => {
    const { client } = newClient();
    localRuns(7, 8);
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    interceptCloud({
      "POST /rest/v1/runs": (r) =>
        (r.body as { start_time: number }).start_time === 7 ? json(500, { message: "db down" }) : json(201, [{ id: "row-8" }]),
      "POST /rest/v1/rpc/process_run_upload": () => json(500, { message: "derive failed" }),
    });
    expect(await uploadAllRuns(U1, null, "public", client)).toMatchObject({ uploaded: 1, failed: 1 });
    expect([...getUploadedRuns()]).toEqual([8]);
    const messages = getLogEntries().map((e) => `${e.prefix} ${e.message}`);
    expect(messages).toEqual(expect.arrayContaining(["Supabase uploadSingleRun failed: db down", "Supabase process_run_upload RPC failed: derive failed"]));
  });

  test.each([
    ["unparsable", "not json{"],
    ["not a list", '{"a":1}'],
  ])("an %s stored set counts every run as pending", async (_name, stored) => {
    const { client } = newClient();
    localRuns(1, 2, 3);
    localStorage.setItem(UPLOADED_RUNS_KEY, stored);
    interceptCloud({ "POST /rest/v1/runs": () => json(201, []) });
    expect(await uploadAllRuns(U1, null, "public", client)).toEqual({ uploaded: 3, failed: 0, total: 3, alreadySynced: 0 });
  });

  test("nothing pending makes one local command and no network call", async () => {
    const { client } = newClient();
    localRuns(1);
    localStorage.setItem(UPLOADED_RUNS_KEY, "[1]");
    const cloud = interceptCloud({});
    expect(await uploadAllRuns(U1, null, "public", client)).toEqual({ uploaded: 0, failed: 0, total: 0, alreadySynced: 1 });
    expect(native.names()).toEqual(["get_all_runs"]);
    expect(cloud.seen).toEqual([]);
  });
});

describe("automatic sync", () => {
  function signedIn(mode: string | null) {
    const { client, storageKey } = newClient();
    localStorage.setItem(storageKey, JSON.stringify(sessionBody(U1, "one@example.org")));
    const cloud = interceptCloud({
      "GET /rest/v1/profiles": () => json(200, { id: U1, handle: "alice", upload_mode: mode, onboarding_completed: true }),
      // answered a little later, as a network would, so every progress step renders
      "POST /rest/v1/runs": () => new Promise((resolve) => setTimeout(() => resolve(json(201, [{ id: "row" }])), 5)),
      "POST /rest/v1/rpc/process_run_upload": () => json(200, null),
    });
    const statuses: UploadStatus[] = [];
    function Probe() {
      statuses.push(useUploadStatus());
      return null;
    }
    render(
      <AuthProvider client={client}>
        <UploadProvider client={client}>
          <Probe />
        </UploadProvider>
      </AuthProvider>,
    );
    return { cloud, statuses };
  }

  test("sign-in sync reports progress, then focus and watcher syncs run silently without network when nothing is pending", async () => {
    localRuns(2, 1);
    const { cloud, statuses } = signedIn("public");
    await waitFor(() => expect(statuses.at(-1)).toEqual({ status: "done", progress: null }));
    // (2, 2) and "done" arrive together; the first step shows
    expect(statuses).toContainEqual({ status: "uploading", progress: { current: 1, total: 2 } });
    expect(cloud.seen.filter((r) => r.path === "/rest/v1/runs")).toHaveLength(2);
    const before = cloud.seen.length;
    await act(async () => {
      window.dispatchEvent(new Event("focus"));
      native.emit("runs-updated");
      await new Promise((resolve) => setTimeout(resolve, 20));
    });
    expect(native.argsOf("get_all_runs")).toHaveLength(3);
    expect(cloud.seen.length).toBe(before);
    expect(statuses.at(-1)!.status).toBe("done");
  });

  test("a private or missing mode never syncs", async () => {
    localRuns(1);
    const { statuses } = signedIn(null);
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 50));
      window.dispatchEvent(new Event("focus"));
    });
    expect(native.argsOf("get_all_runs")).toHaveLength(0);
    expect(native.listenerCount("runs-updated")).toBe(0);
    expect(statuses.at(-1)!.status).toBe("idle");
  });
});

describe("handle availability", () => {
  let seen: boolean | null = null;
  function Field({ text, client, current = null }: { text: string; client: CloudClient; current?: string | null }) {
    seen = useHandleAvailability(text, client, current);
    return null;
  }
  const checks = (seenRequests: SeenRequest[]) => seenRequests.filter((r) => r.path === "/rest/v1/rpc/check_handle_available").map((r) => r.body);

  test("one check, for the last text, 400 ms after the last change; an invalid text makes none", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const { client } = newClient();
    const cloud = interceptCloud({ "POST /rest/v1/rpc/check_handle_available": () => json(200, false) });
    const view = render(<Field text="ab" client={client} />);
    await act(async () => vi.advanceTimersByTime(1000));
    expect(checks(cloud.seen)).toEqual([]);
    view.rerender(<Field text="abc" client={client} />);
    await act(async () => vi.advanceTimersByTime(300));
    view.rerender(<Field text="abcd" client={client} />);
    await act(async () => vi.advanceTimersByTime(399));
    expect(checks(cloud.seen)).toEqual([]);
    await act(async () => vi.advanceTimersByTime(1));
    vi.useRealTimers();
    await waitFor(() => expect(seen).toBe(false));
    expect(checks(cloud.seen)).toEqual([{ desired_handle: "abcd" }]);
  });

  test("the current handle in another case counts as available without a call", async () => {
    const { client } = newClient();
    const cloud = interceptCloud({});
    render(<Field text="ALICE" client={client} current="alice" />);
    expect(seen).toBe(true);
    await act(() => new Promise((resolve) => setTimeout(resolve, 450)));
    expect(cloud.seen).toEqual([]);
  });
});

test.each([
  ["https://varn.example.org/", "de-DE", "https://varn.example.org/de/players/Alice"],
  ["https://varn.example.org", undefined, "https://varn.example.org/en/players/Alice"],
])("profile link from %s", (site, language, expected) => {
  expect(profileUrl("Alice", language, site)).toBe(expected);
});

test("export: keys in order, local failure kept in the file, cancelled dialog writes nothing", async () => {
  const { client } = newClient();
  interceptCloud({});
  native.fail("export_local_data", "config unreadable");
  localStorage.setItem("varn_language", '"de"');
  localStorage.setItem(UPLOADED_RUNS_KEY, "[1,2]");
  localStorage.setItem("varn_seen_new_items", "plain text");
  native.answer("plugin:dialog|save", null);
  expect(await exportUserData(null, client, new Date("2026-03-04T05:06:07.089Z"))).toBe(false);
  expect(native.argsOf("plugin:dialog|save")).toEqual([
    { options: { defaultPath: "varn-data-export-2026-03-04.json", filters: [{ name: "JSON", extensions: ["json"] }] } },
  ]);
  native.answer("plugin:dialog|save", "/tmp/out.json");
  expect(await exportUserData(null, client, new Date("2026-03-04T05:06:07.089Z"))).toBe(true);
  const { path, content } = native.argsOf("write_export_file")[0] as { path: string; content: string };
  expect(path).toBe("/tmp/out.json");
  expect(content).toBe(
    JSON.stringify(
      {
        exported_at: "2026-03-04T05:06:07.089Z",
        format_version: 1,
        local_data: { error: "config unreadable" },
        local_storage: { varn_language: "de", varn_uploaded_runs: [1, 2], varn_seen_new_items: "plain text" },
      },
      null,
      2,
    ),
  );
});

describe("bug report", () => {
  function fieldNames(body: unknown): string[] {
    return [...String(body).matchAll(/; name="([^"]+)"/g)].map((m) => m[1]!);
  }
  function sized(name: string, size: number): File {
    const file = new File(["x"], name, { type: "image/png" });
    Object.defineProperty(file, "size", { value: size });
    return file;
  }
  function open(client: CloudClient) {
    const onClose = vi.fn();
    const view = render(<BugReportModal open onClose={onClose} client={client} />);
    fireEvent.change(screen.getByPlaceholderText("What happened? What did you expect to happen instead?"), { target: { value: "  it broke " } });
    return { view, onClose, send: () => screen.getByRole("button", { name: "Send report" }) };
  }

  test("fields in order, no logs when unticked, description untrimmed", async () => {
    const { client } = newClient();
    const cloud = interceptCloud({ "POST /functions/v1/report-bug": () => json(200, { ok: true }) });
    open(client);
    fireEvent.click(screen.getByRole("checkbox"));
    fireEvent.change(screen.getByTestId("screenshot-picker"), { target: { files: [sized("a.png", 10), sized("b.png", 10)] } });
    fireEvent.click(screen.getByRole("button", { name: "Send report" }));
    expect(await screen.findByText("Thank you! Your report has been sent.")).toBeInTheDocument();
    const body = cloud.seen.find((r) => r.path === "/functions/v1/report-bug")!.body;
    expect(fieldNames(body)).toEqual(["type", "description", "context", "screenshots", "screenshots"]);
    expect(String(body)).toContain("  it broke ");
  });

  test("with logs the field sits between context and screenshots", async () => {
    const { client } = newClient();
    const cloud = interceptCloud({ "POST /functions/v1/report-bug": () => json(200, {}) });
    open(client);
    fireEvent.click(screen.getByRole("button", { name: "Send report" }));
    await screen.findByText("Thank you! Your report has been sent.");
    expect(fieldNames(cloud.seen[0]!.body)).toEqual(["type", "description", "context", "logs"]);
  });

  test("screenshots summing to the limit may be sent; one byte more may not", () => {
    const { client } = newClient();
    interceptCloud({});
    const { send } = open(client);
    fireEvent.change(screen.getByTestId("screenshot-picker"), { target: { files: [sized("a.png", BUG_REPORT_MAX_BYTES - 100), sized("b.png", 100)] } });
    expect(send()).toBeEnabled();
    expect(screen.queryByText("Total file size exceeds 25 MB.")).toBeNull();
    fireEvent.change(screen.getByTestId("screenshot-picker"), { target: { files: [sized("c.png", 1)] } });
    expect(send()).toBeDisabled();
    expect(screen.getByText("Total file size exceeds 25 MB.")).toBeInTheDocument();
    fireEvent.click(screen.getAllByRole("button", { name: "Close" }).at(-1)!); // the last thumbnail's remove
    expect(send()).toBeEnabled();
  });

  test("blank description keeps sending disabled", () => {
    const { client } = newClient();
    interceptCloud({});
    const { send } = open(client);
    fireEvent.change(screen.getByPlaceholderText("What happened? What did you expect to happen instead?"), { target: { value: "   " } });
    expect(send()).toBeDisabled();
  });

  test.each([
    ["with a retry time", json(429, { retry_after: "2026-01-01T12:30:00Z" }), true],
    ["with a body that is not JSON", new Response("slow down", { status: 429 }), false],
  ])("429 %s: the limit text, sending disabled until reopened", async (_name, answer, withTime) => {
    const { client } = newClient();
    interceptCloud({ "POST /functions/v1/report-bug": () => answer });
    const { view, send } = open(client);
    fireEvent.click(send());
    const alert = await screen.findByRole("alert");
    expect(alert).toHaveTextContent("You've reached the limit of 3 reports per hour.");
    expect(alert.textContent!.includes("Retry after")).toBe(withTime);
    expect(send()).toBeDisabled();
    view.rerender(<BugReportModal open={false} onClose={() => undefined} client={client} />);
    view.rerender(<BugReportModal open onClose={() => undefined} client={client} />);
    fireEvent.change(screen.getByPlaceholderText("What happened? What did you expect to happen instead?"), { target: { value: "again" } });
    expect(send()).toBeEnabled();
  });

  test("another failure shows the error and may be sent again", async () => {
    const { client } = newClient();
    interceptCloud({ "POST /functions/v1/report-bug": () => json(500, { error: "x" }) });
    const { send } = open(client);
    fireEvent.click(send());
    expect(await screen.findByText("Failed to send report. Please try again later.")).toBeInTheDocument();
    expect(send()).toBeEnabled();
  });
});

describe("upload mode on the account page", () => {
  function page(mode: string, failVisibility = false) {
    const { client, storageKey } = newClient();
    localStorage.setItem(storageKey, JSON.stringify(sessionBody(U1, "one@example.org")));
    localRuns(1);
    const cloud = interceptCloud({
      "GET /rest/v1/profiles": () => json(200, { id: U1, handle: "alice", upload_mode: mode, onboarding_completed: true }),
      "PATCH /rest/v1/profiles": () => new Response(null, { status: 204 }),
      "PATCH /rest/v1/runs": () => (failVisibility ? json(500, { message: "no" }) : new Response(null, { status: 204 })),
      "POST /rest/v1/runs": () => json(201, []),
    });
    render(
      <AuthProvider client={client}>
        <AccountPageUnderTest client={client} />
      </AuthProvider>,
    );
    const loaded = () => waitFor(() => expect(screen.getByTestId("display-name")).toHaveTextContent("alice"));
    const order = () => cloud.paths().filter((p) => !p.startsWith("GET") && !p.includes("/auth/"));
    return { cloud, order, loaded };
  }

  test("private to anonymous asks first, then profile, visibility and an upload with that visibility", async () => {
    const { cloud, order, loaded } = page("private");
    await loaded();
    fireEvent.click(await screen.findByRole("radio", { name: /^Anonymous/ }));
    expect(order()).toEqual([]);
    fireEvent.click(await screen.findByRole("button", { name: "Upload" }));
    expect(await screen.findByText("Upload mode updated")).toBeInTheDocument();
    expect(order()).toEqual(["PATCH /rest/v1/profiles", "PATCH /rest/v1/runs", "POST /rest/v1/runs"]);
    expect(cloud.seen.find((r) => r.path === "/rest/v1/runs" && r.method === "POST")!.body).toMatchObject({ visibility: "anonymous" });
  });

  test("public to anonymous asks nothing; a failed visibility update keeps the mode and shows the error", async () => {
    const { order, loaded } = page("public", true);
    await loaded();
    fireEvent.click(await screen.findByRole("radio", { name: /^Anonymous/ }));
    expect(await screen.findByText("Failed to update upload mode")).toBeInTheDocument();
    expect(order()).toEqual(["PATCH /rest/v1/profiles", "PATCH /rest/v1/runs"]);
    expect(screen.getByRole("radio", { name: /^Anonymous/ })).toBeChecked();
  });
});
