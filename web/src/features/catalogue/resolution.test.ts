// The one test on the real game data: every entity id that gen_runs.py draws from the data must
// be known to the catalogue built from the same data (a name, never a prettified id).
import { importGameData, resolveDataFolder } from "../../../scripts/import-gamedata.mjs";
import { folderExists, generatedRunIds } from "../../../scripts/run-ids.mjs";
import { buildCatalogue } from "./catalogue";
import { createLookups } from "./lookups";

const folder = resolveDataFolder();
const haveData = folderExists(folder);
if (!haveData) console.info(`[catalogue] no game data at ${folder}: the run-id resolution test is skipped`);

describe.skipIf(!haveData)("ids of generated runs against the catalogue built from the data", () => {
  // Built in beforeAll: a skipped suite's body still runs while tests are collected.
  let known: Record<string, (id: string) => boolean> = {};
  let ids: Record<string, string[]> = {};

  beforeAll(() => {
    const result = importGameData(folder);
    const cat = buildCatalogue(result.tables, JSON.stringify(result.monsterData));
    const l = createLookups(cat);
    const english = (result.texts.gameNames.eng ?? {}) as Record<string, string>;
    ids = generatedRunIds(folder);
    known = {
      CARD: (id) => id in cat.ALL_CARDS && id in english,
      RELIC: (id) => id in cat.RELIC_META && id in english,
      POTION: (id) => l.potionRarity(id) !== null && id in english,
      EVENT: (id) => id in cat.EVENT_META && id in english,
      ENCOUNTER: (id) => l.monstersForEncounter(id).length > 0 && id in english,
      MONSTER: (id) => l.monsterById(id) !== null,
    };
  });

  it.each(["CARD", "RELIC", "POTION", "EVENT", "ENCOUNTER", "MONSTER"])("every %s id resolves to a catalogue name", (kind) => {
    const list = ids[kind] ?? [];
    expect(list.length).toBeGreaterThan(0);
    expect(list.filter((id) => !known[kind]!(id))).toEqual([]);
  });
});
