// The community pages with the real client library against the local cloud stand-in: fixture
// runs uploaded by three users, the community refreshed, the figures on screen checked against
// figures computed here from the run files under the page's filter.
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { i18n } from "../../i18n/react";
import { createCloudClient, type CloudClient } from "../cloud";
import { FIXTURE_ROWS, STANDIN_KEY, STANDIN_URL, fixtureRun, uploadFixtureCommunity } from "../community/testStandinCommunity";
import { EntitiesProvider } from "../entities";
import { CharacterStatsPage, GlobalStatsPage } from ".";

vi.mock("../../native/bridge");

interface Run {
  character: string;
  ascension: number;
  result: "win" | "loss" | "abandon";
  killedBy: string;
  doc: Record<string, unknown>;
}

/** The fixture runs of the default filter (standard mode), read from the files. */
const RUNS: Run[] = FIXTURE_ROWS.map(({ file, row }) => {
  const doc = fixtureRun(file);
  const result = doc.win === true ? "win" : doc.was_abandoned === true ? "abandon" : "loss";
  return { character: String(row.character), ascension: Number(doc.ascension), result, killedBy: String(doc.killed_by_encounter), doc } as Run;
}).filter((run) => run.doc.game_mode === "standard");

const pct = (part: number, whole: number) => `${(whole > 0 ? (part / whole) * 100 : 0).toFixed(1)}%`;

function expectedCards(runs: Run[]) {
  const count = (result: Run["result"]) => runs.filter((run) => run.result === result).length;
  return { total: String(runs.length), wla: `${count("win")}W / ${count("loss")}L / ${count("abandon")}A`, winrate: pct(count("win"), runs.length) };
}

let client: CloudClient;

beforeAll(async () => {
  await uploadFixtureCommunity();
  client = createCloudClient(STANDIN_URL, STANDIN_KEY)!;
}, 60_000);

beforeEach(async () => {
  localStorage.clear();
  await i18n.changeLanguage("en");
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
});

function renderAt(url: string) {
  return render(
    <EntitiesProvider>
      <MemoryRouter initialEntries={[url]}>
      <Routes>
        <Route path="/global-stats" element={<GlobalStatsPage client={client} />} />
        <Route path="/global-stats/:characterSlug" element={<CharacterStatsPage client={client} />} />
      </Routes>
      </MemoryRouter>
    </EntitiesProvider>,
  );
}

const cardValues = () =>
  screen.queryAllByTestId("stat-card").map((card) => ({
    value: within(card).queryByTestId("stat-value")?.textContent,
    sub: card.querySelector("p.text-xs.text-gray-500")?.textContent ?? null,
  }));

test("the global page's totals and win rates equal the fixture files' figures, overall and per character", async () => {
  const view = renderAt("/global-stats");
  const all = expectedCards(RUNS);
  await waitFor(() => expect(cardValues()[0]?.value).toBe(all.total));
  expect(cardValues().slice(0, 3)).toEqual([
    { value: all.total, sub: all.wla },
    { value: all.winrate, sub: null },
    { value: "3", sub: null },
  ]);
  expect(screen.getByTestId("run-count")).toHaveTextContent(`${all.total}`);

  const characters = [...new Set(RUNS.map((run) => run.character))];
  expect(characters.length).toBeGreaterThan(2);
  const bar = within(screen.getByTestId("filter-bar"));
  for (const character of characters) {
    const chip = bar.getByTitle(character.replace("CHARACTER.", "").replace(/^(.)(.*)$/, (_m, a: string, b: string) => a + b.toLowerCase()));
    fireEvent.click(chip);
    const own = expectedCards(RUNS.filter((run) => run.character === character));
    await waitFor(() => expect(cardValues().slice(0, 2)).toEqual([{ value: own.total, sub: own.wla }, { value: own.winrate, sub: null }]));
    fireEvent.click(chip);
  }
  view.unmount();
});

test("a character page's totals, win rate and average ascension equal the fixture files' figures", async () => {
  renderAt("/global-stats/cartographer");
  const runs = RUNS.filter((run) => run.character === "CHARACTER.CARTOGRAPHER");
  const own = expectedCards(runs);
  const ascension = (runs.reduce((sum, run) => sum + run.ascension, 0) / runs.length).toFixed(1);
  await waitFor(() => expect(cardValues()[0]?.value).toBe(own.total));
  expect(cardValues()).toEqual([
    { value: own.total, sub: own.wla },
    { value: own.winrate, sub: null },
    { value: ascension, sub: null },
  ]);
  expect(screen.getByRole("heading", { name: "Cartographer" })).toBeInTheDocument();
});
