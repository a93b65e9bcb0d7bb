import { fireEvent, render, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { i18n } from "../../i18n/react";
import { gameNamesStore } from "../catalogue";
import { EntitiesProvider } from "../entities";
import { makeRun } from "../history/testRuns";
import { point } from "../../ui/runDetail/testPoints";
import { EventsSection, formatGameMode, RunSummarySection, RunTimeline } from "./sections";

const show = (node: ReactNode) => render(<EntitiesProvider>{node}</EntitiesProvider>);

beforeAll(() => i18n.changeLanguage("en"));
afterEach(() => gameNamesStore.setState({ names: {}, loadedLang: null }));

test.each([
  ["standard", "Standard"],
  ["GAME_MODE.DAILY_CLIMB", "Daily Climb"],
  ["custom", "Custom"],
  ["", null],
])("formatGameMode(%j) is %j", (mode, text) => {
  expect(formatGameMode(mode)).toBe(text);
});

describe("RunSummarySection", () => {
  test("a three-player run names the short names joined by ' + ' and shows the players text", () => {
    gameNamesStore.setState({ names: { "CHARACTER_SHORT.SILENT": "Silent One" } });
    const run = makeRun({ timestamp: 1, player_count: 3, characters: ["CHARACTER.IRONCLAD", "CHARACTER.SILENT", "CHARACTER.DEFECT"] });
    const { container } = show(<RunSummarySection run={run} />);
    expect(screen.getByRole("heading", { level: 1 })).toHaveTextContent("Ironclad + Silent One + Defect");
    expect(container.querySelector("[data-players]")).toHaveTextContent("3 players");
  });

  test.each([
    ["custom", ["MODIFIER.FX_A", "MODIFIER.FX_B"], "Custom — Named A, Fx B"],
    ["standard", ["MODIFIER.FX_A"], "Standard"],
  ])("a %s run with modifiers %j shows %j", (mode, modifiers, text) => {
    gameNamesStore.setState({ names: { "MODIFIER.FX_A": "Named A" } });
    const { container } = show(<RunSummarySection run={makeRun({ timestamp: 1, game_mode: mode, modifiers })} />);
    expect(container.querySelector("[data-game-mode]")).toHaveTextContent(new RegExp(`^${text}$`));
    expect(container).toHaveTextContent("Ascension 0");
    expect(container.querySelector("[data-players]")).toBeNull();
  });
});

test("timeline and events name event options only by the store, else by a label from the key", () => {
  gameNamesStore.setState({ names: { "EVENT_OPTION.FX_CAVE.ENTER": "Go inside" } });
  const choices = [
    { title: { key: "FX_CAVE.pages.INITIAL.options.ENTER.title", table: "events" }, variables: null },
    { title: { key: "FX_CAVE.pages.INITIAL.options.LEAVE_NOW.title", table: "events" }, variables: null },
  ];
  const history = [[point("unknown", { event_choices: choices }, [{ model_id: "EVENT.FX_FOUNTAIN" }])]];
  const { container } = show(
    <>
      <RunTimeline mapPointHistory={history} result="win" buildId="v0.99.1" ascension={0} character="CHARACTER.IRONCLAD" />
      <EventsSection mapPointHistory={history} buildId="v0.99.1" />
    </>,
  );
  fireEvent.click(container.querySelector("[data-node='1']")!);
  expect(container.querySelector("[data-detail=events]")).toHaveTextContent("Chose: Go inside, Leave Now");
  expect(container.querySelector("[data-section=events]")).toHaveTextContent("The Fixture Fountain— Go inside, Leave Now");
});
