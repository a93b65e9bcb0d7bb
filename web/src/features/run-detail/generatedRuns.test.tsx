// Every run of a generated set, with all five characters, co-op runs, early deaths and
// abandons, opens through the page with the real catalogue: no error, and every section
// whose data exists is shown and filled.
import { render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { importGameData, resolveDataFolder } from "../../../scripts/import-gamedata.mjs";
import { folderExists } from "../../../scripts/run-ids.mjs";
import { native } from "../../native/__mocks__/bridge";
import { i18n } from "../../i18n/react";
import type { MapPoint, RunDetail } from "../../native";
import { buildCatalogue, createLookups, gameNamesStore } from "../catalogue";
import { entityCatalogueOf } from "../entities";
import { EntityCatalogueProvider } from "../../ui";
import { RunDetailLookupsProvider } from "./lookups";
import { RunDetailPage } from "./RunDetailPage";
import { generatedDetails, probeExists, probePath } from "../../../scripts/run-details.mjs";

vi.mock("../../native/bridge");

const folder = resolveDataFolder();
const probe = probePath();
const haveData = folderExists(folder);
const haveProbe = probeExists(probe);
if (!haveData) console.info(`[run-detail] no game data at ${folder}: the generated-runs walk is skipped`);
else if (!haveProbe)
  console.info(
    `[run-detail] the generated-runs walk is skipped: VARN_PROBE does not name a varn-probe (${probe ?? "unset"}); ` +
      "after a native build: VARN_PROBE=../build/bin/varn-probe npx vitest run generatedRuns",
  );

const stats = (p: MapPoint) => p.player_stats?.[0];
const points = (d: RunDetail) => d.map_point_history.flat();

/** Which sections the detail has data for, read from the raw detail. */
function expectedSections(d: RunDetail): Record<string, boolean> {
  const ps = points(d);
  return {
    timeline: d.map_point_history.length > 0,
    charts: ps.some((p) => stats(p)),
    combats: ps.some((p) => ["monster", "elite", "boss"].includes(p.map_point_type) && stats(p)),
    "card-picks": ps.some((p) => (stats(p)?.card_choices ?? []).length > 0),
    "relic-choices": ps.some((p) => (stats(p)?.relic_choices ?? []).length > 0 || (stats(p)?.ancient_choice ?? []).length > 0),
    campfires: ps.some((p) => p.map_point_type === "rest_site" && stats(p)),
    events: ps.some((p) => p.map_point_type === "unknown" && (stats(p)?.event_choices ?? []).length > 0),
  };
}

const walk = haveData && haveProbe;

describe.skipIf(!walk)("generated runs through the run detail page", () => {
  // The describe body runs even when skipped: generate and import only when walking.
  const runs = walk ? generatedDetails(folder, probe, ["--count", "200", "--seed", "3", "--multiplayer-share", "0.2"]) : [];
  const result = walk ? importGameData(folder) : null;
  const cat = buildCatalogue(result?.tables ?? ({} as never), JSON.stringify(result?.monsterData ?? {}));
  const lookups = createLookups(cat);
  const entities = entityCatalogueOf(cat, "");

  beforeAll(async () => {
    await i18n.changeLanguage("en");
    gameNamesStore.setState({ names: (result?.texts.gameNames.eng ?? {}) as Record<string, string>, loadedLang: "en" });
  });
  afterAll(() => gameNamesStore.setState({ names: {}, loadedLang: null }));
  beforeEach(() => native.reset());

  test("the set covers every character, co-op runs, early deaths and abandons", () => {
    const summaries = runs.map((r) => r.detail.summary);
    expect(new Set(summaries.map((s) => s.character)).size).toBe(5);
    expect(summaries.some((s) => s.player_count > 1)).toBe(true);
    expect(summaries.some((s) => s.result === "abandon")).toBe(true);
    expect(summaries.some((s) => s.result === "loss" && s.acts_reached === 1)).toBe(true);
    expect(summaries.some((s) => s.result === "win" && s.acts_reached === 3)).toBe(true);
  });

  test.each(runs.map((r) => [r.file, r.detail] as const))(
    "%s opens with every section that has data",
    async (_file, detail) => {
      const errors = vi.spyOn(console, "error").mockImplementation(() => {});
      native.answer("get_run_detail", detail);
      const { unmount, container } = render(
        <RunDetailLookupsProvider lookups={lookups}>
          <EntityCatalogueProvider catalogue={entities}>
            <MemoryRouter initialEntries={[`/run/${detail.summary.timestamp}`]}>
              <Routes>
                <Route path="/run/:timestamp" element={<RunDetailPage />} />
              </Routes>
            </MemoryRouter>
          </EntityCatalogueProvider>
        </RunDetailLookupsProvider>,
      );
      await screen.findByTestId("run-detail-sections");
      const expected = expectedSections(detail);
      if (expected.charts) await waitFor(() => expect(container.querySelector("[data-section=charts]")).not.toBeNull());
      expect(screen.queryByRole("alert")).toBeNull();
      for (const [section, present] of Object.entries(expected)) {
        expect([section, container.querySelector(`[data-section=${section}]`) !== null]).toEqual([section, present]);
      }
      const player = detail.players[0];
      expect(container.querySelectorAll("[data-deck-card]")).toHaveLength(player?.deck.length ?? 0);
      expect(container.querySelectorAll("[data-relic]")).toHaveLength(player?.relics.length ?? 0);
      if (expected.timeline) {
        expect(container.querySelectorAll("[data-node]")).toHaveLength(points(detail).length);
      }
      const text = container.textContent ?? "";
      expect(text).not.toMatch(/undefined|NaN|\[object Object\]/);
      // Every entity id the run names resolves to a name, never a bare id.
      expect(text).not.toMatch(/\b(?:CARD|RELIC|POTION|ENCOUNTER|EVENT|CHARACTER|ACT)\.[A-Z0-9_]+/);
      expect(screen.getByRole("heading", { level: 1 }).textContent).not.toBe("");
      expect(errors).not.toHaveBeenCalled();
      errors.mockRestore();
      unmount();
    },
    20_000,
  );
});
