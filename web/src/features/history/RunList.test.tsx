import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { renderHook } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { i18n } from "../../i18n/react";
import { EntitiesProvider } from "../entities";
import { gameNamesStore } from "../catalogue";
import type { RunSummary } from "../../native";
import { DEFAULT_HISTORY_COLUMNS } from "./columns";
import { useFilters } from "./filters";
import { RunList } from "./RunList";
import { makeRun } from "./testRuns";

beforeAll(() => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
});

beforeEach(async () => {
  localStorage.clear();
  gameNamesStore.setState({ names: {} });
  await i18n.changeLanguage("en");
});

const TRIO = makeRun({
  timestamp: 1_700_000_000,
  character: "CHARACTER.DEFECT",
  characters: ["CHARACTER.DEFECT", "CHARACTER.IRONCLAD", "CHARACTER.SILENT"],
  player_count: 3,
  result: "loss",
  killed_by: "ENCOUNTER.FX_SLIMES_NORMAL",
  killed_by_type: "monster",
});

function renderList(runs: RunSummary[]) {
  const filters = renderHook(() => useFilters("history")).result.current;
  return render(
    <EntitiesProvider>
      <MemoryRouter>
        <RunList runs={runs} total={runs.length} filterOptions={null} runsWithNotes={new Map()} {...filters} />
      </MemoryRouter>
    </EntitiesProvider>,
  );
}

const cellOf = (row: HTMLElement, header: string) => {
  const headers = screen.getAllByRole("columnheader").map((th) => th.textContent!.replace(/[▲▼]/, ""));
  return within(row).getAllByRole("cell")[headers.indexOf(header)]!;
};

describe("the character and mode columns of a three-player run", () => {
  test.each<[string, object, string, number]>([
    ["names", DEFAULT_HISTORY_COLUMNS, "Defect(+Ironclad+Silent)", 0],
    ["icons", { ...DEFAULT_HISTORY_COLUMNS, character_name: false, character_icon: true }, "++", 3],
    ["both", { ...DEFAULT_HISTORY_COLUMNS, character_icon: true }, "Defect(+Ironclad+Silent)", 3],
  ])("with %s", (_, visibility, text, icons) => {
    localStorage.setItem("varn:history-columns", JSON.stringify(visibility));
    renderList([TRIO]);
    const row = screen.getAllByRole("row")[1]!;
    const cell = cellOf(row, "Character");
    expect(cell).toHaveTextContent(text);
    expect(within(cell).queryAllByRole("img")).toHaveLength(icons);
    const badge = within(cellOf(row, "Mode")).getByText("Multi (3)");
    expect(badge).toHaveAttribute("title", "Defect, Ironclad, Silent");
  });

  test("localized short names come from the game names", () => {
    gameNamesStore.setState({ names: { "CHARACTER_SHORT.DEFECT": "Дефект" } });
    renderList([TRIO]);
    expect(cellOf(screen.getAllByRole("row")[1]!, "Character")).toHaveTextContent("Дефект(+Ironclad+Silent)");
  });
});

test("killed by: a badge and the name for a loss, the name alone for an unstyled type, a dash for a win", () => {
  renderList([
    TRIO,
    makeRun({ timestamp: 1_600_000_000, killed_by: "EVENT.FX_TRAP", killed_by_type: "" }),
    makeRun({ timestamp: 1_500_000_000, result: "win", killed_by_type: "boss" }),
  ]);
  const [, trio, trap, win] = screen.getAllByRole("row");
  expect(cellOf(trio!, "Killed by")).toHaveTextContent("CombatFx Slimes");
  expect(cellOf(trap!, "Killed by")).toHaveTextContent(/^Fx Trap$/);
  expect(cellOf(win!, "Killed by")).toHaveTextContent(/^—$/);
});

test("a visibility stored before the version column hides it; ticking shows and stores it", () => {
  const { version: _, ...old } = DEFAULT_HISTORY_COLUMNS;
  localStorage.setItem("varn:history-columns", JSON.stringify(old));
  renderList([TRIO]);
  expect(screen.queryByRole("columnheader", { name: "Version" })).toBeNull();
  fireEvent.click(screen.getByRole("button", { name: "Columns" }));
  const picker = screen.getByTestId("column-picker");
  const version = within(picker).getByRole("checkbox", { name: "Version" });
  expect(version).not.toBeChecked();
  fireEvent.click(version);
  expect(screen.getByRole("columnheader", { name: "Version" })).toBeInTheDocument();
  expect(JSON.parse(localStorage.getItem("varn:history-columns")!).version).toBe(true);
  expect(within(picker).getByRole("checkbox", { name: "Date" })).toBeDisabled();

  fireEvent.mouseDown(document.body);
  expect(screen.queryByTestId("column-picker")).toBeNull();
});

test("name and icon: the only one on cannot be switched off", () => {
  renderList([TRIO]);
  fireEvent.click(screen.getByRole("button", { name: "Columns" }));
  const name = screen.getByRole("checkbox", { name: "Name" });
  const icon = screen.getByRole("checkbox", { name: "Icon" });
  expect(name).toBeChecked();
  expect(name).toBeDisabled();
  fireEvent.click(icon);
  expect(name).toBeEnabled();
  expect(icon).toBeEnabled();
  fireEvent.click(name);
  expect(icon).toBeDisabled();
  expect(cellOf(screen.getAllByRole("row")[1]!, "Character")).toHaveTextContent(/^\+\+$/);
});

test("unreadable stored visibility gives the defaults; a hidden column keeps its sort", () => {
  localStorage.setItem("varn:history-columns", "[true]");
  renderList([makeRun({ timestamp: 30, ascension: 2 }), makeRun({ timestamp: 20, ascension: 9 }), makeRun({ timestamp: 10, ascension: 2 })]);
  fireEvent.click(screen.getByRole("columnheader", { name: "Asc" }));
  fireEvent.click(screen.getByRole("columnheader", { name: /Asc/ }));
  expect(screen.getByRole("columnheader", { name: /Asc/ })).toHaveTextContent("Asc▼");
  fireEvent.click(screen.getByRole("button", { name: "Columns" }));
  fireEvent.click(screen.getByRole("checkbox", { name: "Asc" }));
  expect(screen.getAllByRole("row").slice(1).map((row) => row.getAttribute("data-ts"))).toEqual(["20", "30", "10"]);
});

test("a long list goes in batches and ends with every run in the table", async () => {
  const runs = Array.from({ length: 500 }, (_, i) => makeRun({ timestamp: 10_000 - i }));
  renderList(runs);
  expect(screen.getAllByRole("row").length - 1).toBeLessThan(500);
  await waitFor(() => expect(screen.getAllByRole("row")).toHaveLength(501), { timeout: 15_000 });
  expect(screen.getAllByRole("row")[500]).toHaveAttribute("data-ts", String(10_000 - 499));
}, 30_000);
