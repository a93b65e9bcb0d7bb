import { fireEvent, render, screen, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { i18n } from "../../i18n/react";
import { EntitiesProvider } from "../entities";
import type { RunSummary } from "../../native";
import { DrillDown, DrillDownRunList } from "./DrillDown";
import { makeRun } from "./testRuns";

function Where() {
  return <output data-testid="where">{useLocation().pathname}</output>;
}

function renderPanel(runs: RunSummary[] | null, showKilledBy?: boolean) {
  const onClose = vi.fn();
  render(
    <EntitiesProvider>
    <MemoryRouter initialEntries={["/stats"]}>
      <Routes>
        <Route
          path="/stats"
          element={
            <DrillDown title="Runs — Ironclad" detail="Ascension 5" runs={runs} onClose={onClose}>
              {runs && <DrillDownRunList runs={runs} showKilledBy={showKilledBy} />}
            </DrillDown>
          }
        />
        <Route path="*" element={<Where />} />
      </Routes>
    </MemoryRouter>
    </EntitiesProvider>,
  );
  return onClose;
}

beforeEach(() => i18n.changeLanguage("en"));

const LOSS = makeRun({ timestamp: 1_700_000_000, ascension: 5, last_act: "ACT.ACT_II", killed_by: "ENCOUNTER.FX_SLIMES_NORMAL" });

test.each<[string, RunSummary[] | null, string | null, string | null]>([
  ["loading", null, null, "Loading runs…"],
  ["one run", [LOSS], "1 run", null],
  ["none", [], "0 runs", "No matching runs"],
])("%s", (_, runs, count, body) => {
  renderPanel(runs);
  expect(screen.getByRole("heading")).toHaveTextContent("Runs — Ironclad");
  if (count === null) expect(screen.queryByTestId("drilldown-count")).toBeNull();
  else expect(screen.getByTestId("drilldown-count")).toHaveTextContent(count);
  if (body !== null) expect(screen.getByText(body)).toBeInTheDocument();
});

test("a card shows character, raw result word, date, ascension, act and killer, and opens its run", () => {
  renderPanel([LOSS, makeRun({ timestamp: 1_600_000_000, result: "abandon", last_act: "" })]);
  const [loss, abandon] = screen.getAllByRole("button").filter((b) => b.textContent!.includes("Ironclad"));
  expect(loss).toHaveTextContent(/^IroncladLoss.*·A5·.*Act Ii·Fx Slimes Normal$/);
  expect(abandon).toHaveTextContent(/^IroncladAbandon.*2020.*·A0$/);
  expect(abandon!.className).toContain("border-l-gray-500");

  fireEvent.click(within(loss!).getByText("A5"));
  expect(screen.getByTestId("where")).toHaveTextContent("/run/1700000000");
});

test("without killers; clicks inside the panel keep it open, the backdrop closes it", () => {
  const onClose = renderPanel([LOSS], false);
  expect(screen.queryByText(/Fx Slimes/)).toBeNull();
  fireEvent.click(screen.getByRole("heading"));
  fireEvent.click(screen.getByRole("dialog"));
  expect(onClose).not.toHaveBeenCalled();
  fireEvent.click(screen.getByTestId("drilldown-backdrop"));
  expect(onClose).toHaveBeenCalledTimes(1);
});
