import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { AuthContext, type AuthContextValue, type CloudClient, type ProfileRow } from "../cloud";
import { EntitiesProvider } from "../entities";
import type { RunSummary } from "../../native";
import { shareLink, useNoteMarkers, useRunCloudRow } from "./cloudNotes";
import { COPIED_MS, RunNotesBlock, ShareButton } from "./RunNotesBlock";

type Answer = { data: unknown; error: { message: string } | null };

/** The query chain the notes use, answering from a table of rows by id. */
function fakeClient(rows: Array<Record<string, unknown>>, options: { failSave?: boolean } = {}) {
  const calls: Array<{ op: string; filters: Array<[string, string, unknown]>; values?: unknown }> = [];
  const chain = (op: string, values?: unknown) => {
    const call = { op, filters: [] as Array<[string, string, unknown]>, values };
    calls.push(call);
    const match = () => rows.filter((row) => call.filters.every(([kind, column, value]) => (kind === "eq" ? row[column] === value : true)));
    const answer = (): Answer => {
      if (op === "update") {
        if (options.failSave) return { data: null, error: { message: "denied" } };
        for (const row of match()) Object.assign(row, values);
        return { data: null, error: null };
      }
      return { data: match(), error: null };
    };
    const builder = {
      eq: (column: string, value: unknown) => (call.filters.push(["eq", column, value]), builder),
      not: (column: string, _is: string, value: unknown) => (call.filters.push(["not", column, value]), builder),
      neq: (column: string, value: unknown) => (call.filters.push(["neq", column, value]), builder),
      maybeSingle: () => Promise.resolve({ data: match()[0] ?? null, error: null }),
      then: (resolve: (answer: Answer) => unknown) => Promise.resolve(answer()).then(resolve),
    };
    return builder;
  };
  const client = { from: () => ({ select: () => chain("select"), update: (values: unknown) => chain("update", values) }) };
  return { client: client as unknown as CloudClient, calls };
}

const RUN_A = { timestamp: 100, seed: "SEEDA", character: "IRONCLAD" } as RunSummary;
const RUN_B = { timestamp: 200, seed: "SEEDB", character: "SILENT" } as RunSummary;

function auth(mode: ProfileRow["upload_mode"] | "signed-out"): AuthContextValue {
  if (mode === "signed-out") return { session: null, profile: null, setProfile: () => undefined };
  return {
    session: { user: { id: "u1" } } as AuthContextValue["session"],
    profile: { id: "u1", handle: null, upload_mode: mode, onboarding_completed: true },
    setProfile: () => undefined,
  };
}

function Page({ run, client }: { run: RunSummary; client: CloudClient }) {
  const { row, saveNotes } = useRunCloudRow(run, client);
  return (
    <>
      {row && <ShareButton shareId={row.shareId} />}
      {row && <RunNotesBlock key={`${run.timestamp}:${row.rowId}`} notes={row.notes} onSave={saveNotes} />}
    </>
  );
}

function mount(node: ReactNode, mode: Parameters<typeof auth>[0] = "public") {
  const wrap = (child: ReactNode) => (
    <EntitiesProvider>
      <AuthContext.Provider value={auth(mode)}>{child}</AuthContext.Provider>
    </EntitiesProvider>
  );
  const utils = render(wrap(node));
  return { ...utils, show: (next: ReactNode) => utils.rerender(wrap(next)) };
}

const ROW_A = () => ({ id: "row-a", short_id: "abc12", notes: null, user_id: "u1", seed: "SEEDA", start_time: 100, character: "IRONCLAD" });

beforeEach(() => vi.spyOn(console, "error").mockImplementation(() => {}));

test.each([
  ["https://site.example/", "abc12", "https://site.example/runs/abc12"],
  ["https://site.example", "abc12", "https://site.example/runs/abc12"],
])("share link of %s", (site, id, link) => expect(shareLink(id, site)).toBe(link));

test("the lookup asks for this user's row of this run; an empty short id shares the row id", async () => {
  const { client, calls } = fakeClient([{ ...ROW_A(), short_id: "" }]);
  mount(<Page run={RUN_A} client={client} />);
  expect(await screen.findByTestId("run-notes-block")).toHaveAttribute("data-state", "empty");
  expect(calls[0]!.filters).toEqual([
    ["eq", "user_id", "u1"],
    ["eq", "seed", "SEEDA"],
    ["eq", "start_time", 100],
    ["eq", "character", "IRONCLAD"],
  ]);
  const writeText = vi.fn(async (_text: string) => undefined);
  Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
  await act(async () => fireEvent.click(screen.getByTestId("share-run")));
  expect(writeText).toHaveBeenCalledWith(expect.stringMatching(/[^/]\/runs\/row-a$/));
  expect(writeText.mock.calls[0]![0]).not.toMatch(/[^:]\/\//);
});

test("signed out or never uploaded: no block and no share button", async () => {
  const { client } = fakeClient([ROW_A()]);
  const out = mount(<Page run={RUN_A} client={client} />, "signed-out");
  await act(async () => undefined);
  expect(out.container).toBeEmptyDOMElement();
  out.unmount();
  const never = mount(<Page run={RUN_B} client={client} />);
  await act(async () => undefined);
  expect(never.container).toBeEmptyDOMElement();
});

test("the copied state lasts two seconds from the first copy", async () => {
  vi.useFakeTimers();
  try {
    Object.defineProperty(navigator, "clipboard", { value: { writeText: vi.fn(async () => undefined) }, configurable: true });
    render(<ShareButton shareId="abc12" />);
    const button = screen.getByTestId("share-run");
    await act(async () => fireEvent.click(button));
    expect(button).toHaveTextContent("Link copied!");
    await act(async () => vi.advanceTimersByTime(1500));
    await act(async () => fireEvent.click(button));
    await act(async () => vi.advanceTimersByTime(COPIED_MS - 1500));
    expect(button).toHaveTextContent("Share this run");
  } finally {
    vi.useRealTimers();
  }
});

test("saving writes the row, shows the notes, and an emptied note returns to the add button", async () => {
  const rows = [ROW_A()];
  const { client, calls } = fakeClient(rows);
  mount(<Page run={RUN_A} client={client} />);
  fireEvent.click(await screen.findByText("Add a note"));
  const editor = (await screen.findByTestId("run-notes-editor", {}, { timeout: 10_000 })).querySelector("[data-notes-editor]") as HTMLElement & {
    editor: { commands: { setContent(markdown: string): void; clearContent(emit: boolean): void } };
  };
  act(() => editor.editor.commands.setContent("Hello **there**"));
  fireEvent.click(screen.getByText("Save"));
  await waitFor(() => expect(screen.getByTestId("run-notes-block")).toHaveAttribute("data-state", "notes"));
  expect(rows[0]!.notes).toBe("Hello **there**");
  expect(calls.at(-1)).toMatchObject({ op: "update", values: { notes: "Hello **there**" }, filters: [["eq", "id", "row-a"]] });

  fireEvent.click(screen.getByLabelText("Edit notes"));
  const again = (await screen.findByTestId("run-notes-editor", {}, { timeout: 10_000 })).querySelector("[data-notes-editor]") as typeof editor;
  act(() => again.editor.commands.clearContent(true));
  fireEvent.click(screen.getByText("Save"));
  await waitFor(() => expect(screen.getByTestId("run-notes-block")).toHaveAttribute("data-state", "empty"));
  expect(rows[0]!.notes).toBeNull();
});

test("a failed save keeps the editor open and logs to the console", async () => {
  const { client } = fakeClient([{ ...ROW_A(), notes: "old" }], { failSave: true });
  mount(<Page run={RUN_A} client={client} />);
  fireEvent.click(await screen.findByLabelText("Edit notes"));
  await screen.findByTestId("run-notes-editor", {}, { timeout: 10_000 });
  fireEvent.click(screen.getByText("Save"));
  await waitFor(() => expect(console.error).toHaveBeenCalledWith("[varn] Notes save failed:", "denied"));
  expect(screen.getByTestId("run-notes-block")).toHaveAttribute("data-state", "edit");
  expect(screen.getByText("Save")).toBeEnabled();
});

test("moving to a run without a row drops the first run's block", async () => {
  const { client } = fakeClient([{ ...ROW_A(), notes: "first" }]);
  const page = mount(<Page run={RUN_A} client={client} />);
  expect(await screen.findByTestId("run-notes-block")).toHaveAttribute("data-state", "notes");
  page.show(<Page run={RUN_B} client={client} />);
  await act(async () => undefined);
  expect(screen.queryByTestId("run-notes-block")).toBeNull();
});

test("note markers: the user's noted runs by key; a blank note counts", async () => {
  const { client, calls } = fakeClient([
    { ...ROW_A(), notes: "  " },
    { ...ROW_A(), start_time: 5, seed: "S", character: "C", notes: "x", user_id: "u2" },
  ]);
  let seen: ReadonlyMap<string, string> = new Map();
  function Probe({ runs }: { runs: RunSummary[] }) {
    seen = useNoteMarkers(runs, client);
    return null;
  }
  mount(<Probe runs={[RUN_A]} />);
  await waitFor(() => expect([...seen]).toEqual([["100-SEEDA-IRONCLAD", "  "]]));
  expect(calls[0]!.filters).toEqual([
    ["eq", "user_id", "u1"],
    ["not", "notes", null],
    ["neq", "notes", ""],
  ]);
});
