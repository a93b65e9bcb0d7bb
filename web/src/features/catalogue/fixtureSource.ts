// Stands in for catalogueSource.ts under Vitest (see vite.config.ts), so tests never read the
// generated game data and run on the same small catalogue whether or not a build has data.
import { FIXTURE_MONSTER_DATA, FIXTURE_TABLES } from "./fixture";

export const CATALOGUE_TABLES = FIXTURE_TABLES;
export const MONSTER_DATA_TEXT = JSON.stringify(FIXTURE_MONSTER_DATA);
