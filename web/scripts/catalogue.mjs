#!/usr/bin/env node
// Prints what the catalogue resolves for entity ids, for debugging:
//   npm run catalogue -- CARD.BASH RELIC.AKABEKO ENCOUNTER.AXEBOTS_NORMAL [--build v0.99.1]
// Reads the game data folder the build uses ($VARN_GAME_DATA, else ../shared/gamedata) and runs
// the interface's own lookups on it through Vite, so the answer is what the pages would show.
import { runnerImport } from "vite";
import { importGameData, resolveDataFolder } from "./import-gamedata.mjs";
import { folderExists } from "./run-ids.mjs";

const args = process.argv.slice(2);
const buildAt = args.indexOf("--build");
const build = buildAt >= 0 ? args[buildAt + 1] : undefined;
const ids = args.filter((arg, i) => !arg.startsWith("--") && (buildAt < 0 || i !== buildAt + 1));
if (!ids.length) {
  console.error("usage: npm run catalogue -- <entity id>... [--build <version>]   (e.g. CARD.BASH)");
  process.exit(2);
}

const folder = resolveDataFolder();
const haveData = folderExists(folder);
if (!haveData) console.error(`no game data at ${folder}: the catalogue is empty`);
const data = haveData ? importGameData(folder) : null;

const options = { configFile: false, logLevel: "error" };
const { module: catalogue } = await runnerImport("./src/features/catalogue/catalogue.ts", options);
const { module: lookups } = await runnerImport("./src/features/catalogue/lookups.ts", options);
const { module: names } = await runnerImport("./src/features/catalogue/names.ts", options);
const cat = catalogue.buildCatalogue(data?.tables ?? {}, JSON.stringify(data?.monsterData ?? {}));
const l = lookups.createLookups(cat);
const texts = data?.texts ?? { gameNames: {}, betaExtras: {}, powerNames: {}, cardDescriptions: {} };

/** Whether entityName finds a record for the id (else its answer is the prettified id). */
function namedByCatalogue(id) {
  const resolved = l.resolveRenamedId(id, build);
  return [cat.CARD_META, cat.RELIC_META, cat.EVENT_META, cat.RELIC_NAME_OVERRIDES, cat.ALL_CARDS, cat.ALL_POTIONS].some(
    (table) => Object.hasOwn(table, resolved),
  );
}

/** The name a user of each language sees, and where it comes from. */
function shownNames(id) {
  const out = {};
  for (const code of Object.keys(texts.gameNames)) {
    const name = texts.gameNames[code]?.[id] ?? texts.betaExtras[code]?.[id];
    out[code] = name ?? `${l.entityName(id, build)} (${namedByCatalogue(id) ? "English catalogue name" : "prettified id"})`;
  }
  return out;
}

function resolve(id) {
  const kind = id.includes(".") ? id.slice(0, id.indexOf(".")).toUpperCase() : "POWER";
  const own = (table, key) => (table && Object.hasOwn(table, key) ? table[key] : undefined);
  switch (kind) {
    case "CARD": {
      const record = own(cat.ALL_CARDS, id);
      const meta = own(cat.CARD_META, id);
      if (!record && !meta) return null;
      return {
        info: l.cardInfo(id, build),
        cost: l.cardCost(id),
        rarity: l.cardRarity(id),
        beta: !!own(cat.BETA_DATA.cards, id),
        meta: meta ?? null,
        record: record ?? null,
        fallbackDescription: l.cardFallbackDescription(id),
        override: l.cardOverride(id),
        names: shownNames(id),
        descriptions: Object.fromEntries(
          Object.entries(texts.cardDescriptions).map(([code, map]) => [code, map[id]?.description ?? "(English fallback)"]),
        ),
      };
    }
    case "RELIC":
      if (!own(cat.RELIC_META, id) && !own(cat.ALL_RELIC_DESCRIPTIONS, id)) return null;
      return { info: l.relicInfo(id, build), description: l.relicDescription(id), beta: !!own(cat.BETA_DATA.relics, id), names: shownNames(id) };
    case "POTION":
      if (l.potionRarity(id) === null && l.potionDescription(id) === null) return null;
      return { rarity: l.potionRarity(id), pool: l.potionPool(id), description: l.potionDescription(id), names: shownNames(id.toUpperCase()) };
    case "EVENT":
      if (!own(cat.EVENT_META, id)) return null;
      return { name: l.eventName(id), meta: own(cat.EVENT_META, id), names: shownNames(id) };
    case "ENCOUNTER": {
      const monsters = l.monstersForEncounter(id);
      if (!monsters.length) return null;
      return { monsters: monsters.map((m) => `${m.key} (${m.name}, ${m.type ?? "?"})`), names: shownNames(id) };
    }
    case "MONSTER":
      return l.monsterById(id);
    case "POWER": {
      const key = id.replace(/^POWER\./i, "");
      const record = own(cat.POWER_DATA, key);
      if (!record) return null;
      return { key, ...record, names: Object.fromEntries(Object.entries(texts.powerNames).map(([c, m]) => [c, m[key] ?? `${key} (bare key)`])) };
    }
    default: {
      const shown = shownNames(id);
      return Object.values(texts.gameNames).some((map) => map[id]) ? { name: l.entityName(id, build), names: shown } : null;
    }
  }
}

let missing = 0;
for (const id of ids) {
  const record = resolve(id);
  if (record === null) {
    missing++;
    console.log(`${id}: not in the catalogue; shown as "${names.prettifyId(id)}"`);
  } else {
    console.log(`${id}${build ? ` (build ${build})` : ""}:`);
    console.log(JSON.stringify(record, null, 2));
  }
}
process.exit(missing ? 1 : 0);
