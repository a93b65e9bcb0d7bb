// Variable lookup of the card description templates. Plain JavaScript so that the game-data
// importer (run by Node before the build) reports with the very rules the interface applies.

const lower = (text) => String(text).toLowerCase();
const withoutPower = (text) => lower(text).replace(/power$/, "");

/** The rules in the order they are tried; the first that finds a key wins. */
const RULES = [
  (key, name) => key === name,
  (key, name) => lower(key) === lower(name),
  (key, name) => withoutPower(key) === withoutPower(name),
  (key, name) => lower(name).endsWith(lower(key)) || lower(key).endsWith(lower(name)),
];

/** The key of `map` that the name finds and the rule (1 to 4) that found it, or null. */
export function findTemplateVarKey(map, name) {
  if (!map) return null;
  const keys = Object.keys(map);
  for (let i = 0; i < RULES.length; i++) {
    const key = keys.find((k) => RULES[i](k, name));
    if (key !== undefined) return { key, rule: i + 1 };
  }
  return null;
}

/** The value the name finds in the map; undefined when no key matches or it holds null. */
export function lookupTemplateVar(map, name) {
  const found = findTemplateVarKey(map, name);
  const value = found ? map[found.key] : undefined;
  return value === null ? undefined : value;
}

/** Names of the variables a template's placeholders read ("{Name}", "{Name:...}"). */
export function templateVariableNames(template) {
  const names = new Set();
  for (const match of String(template ?? "").matchAll(/\{([A-Za-z0-9_]+)(?=[:}])/g)) {
    if (match[1] !== "IfUpgraded") names.add(match[1]);
  }
  return [...names];
}

/** Variables of a card that only the loosest rule (a suffix match) resolves, per source map. */
export function suffixOnlyVariables(template, vars, upgrade) {
  const out = [];
  for (const name of templateVariableNames(template)) {
    for (const [source, map] of [
      ["vars", vars],
      ["upgrade", upgrade],
    ]) {
      const found = findTemplateVarKey(map, name);
      if (found?.rule === 4) out.push({ name, source, key: found.key });
    }
  }
  return out;
}
