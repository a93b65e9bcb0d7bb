// The importer's output (web/generated, written by the build before Vite runs). The globs
// match nothing when it is absent, which gives the empty catalogue.
import { EMPTY_TABLES } from "./catalogue";
import type { CatalogueTables } from "./types";

const tables = import.meta.glob<CatalogueTables>("../../../generated/catalogue/tables.json", {
  eager: true,
  import: "default",
});
// Kept as text and parsed once: cheaper to load than the same data as a literal structure.
const monsterText = import.meta.glob<string>("../../../generated/catalogue/monsterData.json", {
  eager: true,
  query: "?raw",
  import: "default",
});

export const CATALOGUE_TABLES: CatalogueTables = Object.values(tables)[0] ?? EMPTY_TABLES;
export const MONSTER_DATA_TEXT: string = Object.values(monsterText)[0] ?? "";
