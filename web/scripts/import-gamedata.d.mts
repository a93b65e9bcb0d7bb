// Types of the importer for the tests and tools that call it in-process.
import type { CatalogueTables, MonsterData } from "../src/features/catalogue/types";

export interface ImportReport {
  lines: string[];
  problems: number;
}

export interface ImportResult {
  tables: CatalogueTables;
  monsterData: MonsterData;
  texts: Record<"gameNames" | "betaExtras" | "powerNames" | "cardDescriptions", Record<string, Record<string, unknown>>>;
  report: ImportReport;
}

export const GAME_LANGUAGES: Record<string, string>;
export const OUTPUT_DIR: string;
export function resolveDataFolder(env?: Record<string, string | undefined>): string;
export function upperSnake(name: string): string;
export function prettifyId(id: string): string;
export function iconTags(text: string): string;
export function renderTemplate(
  template: string,
  vars: Record<string, number>,
  options?: { keepColours?: boolean },
): string | null;
export function readDataFile(path: string): string | null;
export function importGameData(folder: string, read?: (path: string) => string | null): ImportResult;
export function writeOutput(result: Omit<ImportResult, "report" | "texts"> & { texts: ImportResult["texts"] | null }, outDir?: string): void;
