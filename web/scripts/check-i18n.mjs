// Checks that every language's interface tables match the English ones.
// Usage: npm run check:i18n
import { fileURLToPath } from "node:url";
import { runnerImport } from "vite";

const load = (path) => runnerImport(fileURLToPath(new URL(path, import.meta.url))).then((r) => r.module);
const [{ checkLocaleTables }, { LOCALE_TABLES }] = await Promise.all([
  load("../src/i18n/check.ts"),
  load("../src/i18n/resources.ts"),
]);

const problems = checkLocaleTables(LOCALE_TABLES);
if (problems.length > 0) {
  for (const problem of problems) console.error(problem);
  console.error(`check:i18n: ${problems.length} problem(s)`);
  process.exit(1);
}
console.log(`check:i18n: ${Object.keys(LOCALE_TABLES).length} languages agree with English`);
