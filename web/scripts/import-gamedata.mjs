#!/usr/bin/env node
// Builds the game catalogue tables and the localized game-text modules from the extracted game
// data (see the data folder's SOURCE.md) into web/generated/, which is never committed: the
// game's texts and numbers belong to its maker. Without a data folder it writes an empty
// catalogue, so a build without the data still works.
//
// Usage: node scripts/import-gamedata.mjs [--quiet]   (data folder: $VARN_GAME_DATA, else
// ../shared/gamedata beside the repository, or beside the main checkout of a git worktree)
import { existsSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { suffixOnlyVariables } from "../src/ui/entities/templateVars.js";

const WEB_DIR = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const REPO_ROOT = resolve(WEB_DIR, "..");
export const OUTPUT_DIR = join(WEB_DIR, "generated");

/** Interface language of each localization file, keyed by game language code. */
export const GAME_LANGUAGES = {
  eng: "en", fra: "fr", deu: "de", spa: "es", ita: "it", jpn: "ja", kor: "ko",
  pol: "pl", ptb: "pt", rus: "ru", tha: "th", tur: "tr", zhs: "zh",
};

const STABLE = "sts2-wiki-v0.99.1";
const ARCHIVE = "spire-archive";
const SLUGS = ["ironclad", "silent", "defect", "regent", "necrobinder"];
const VALUE_SETS = {
  cardRarity: ["basic", "common", "uncommon", "rare", "ancient", "event", "token", "status", "curse", "quest"],
  cardType: ["attack", "skill", "power", "curse", "status", "quest"],
  cardColor: [...SLUGS, "colorless", "event", "curse", "token", "status", "quest"],
  relicRarity: ["starter", "common", "uncommon", "rare", "ancient", "shop", "event", "none"],
  potionRarity: ["common", "uncommon", "rare", "event", "token"],
  monsterType: ["normal", "elite", "boss"],
  powerType: ["buff", "debuff"],
  keyword: ["Exhaust", "Ethereal", "Innate", "Retain", "Unplayable", "Sly", "Eternal"],
};

/** The data folder to read: $VARN_GAME_DATA when set (even when missing), else the first
 * ../shared/gamedata that exists beside this checkout or beside the main checkout of a worktree. */
export function resolveDataFolder(env = process.env) {
  if (env.VARN_GAME_DATA) return resolve(env.VARN_GAME_DATA);
  const candidates = [resolve(REPO_ROOT, "..", "shared", "gamedata")];
  const gitFile = join(REPO_ROOT, ".git");
  try {
    if (statSync(gitFile).isFile()) {
      // A linked worktree: ".git" names <main>/.git/worktrees/<name>.
      const match = /^gitdir:\s*(.+)$/m.exec(readFileSync(gitFile, "utf8"));
      if (match) {
        const mainRoot = resolve(REPO_ROOT, match[1].trim(), "..", "..", "..");
        candidates.push(resolve(mainRoot, "..", "shared", "gamedata"));
      }
    }
  } catch {
    // no .git at all (an exported tree): only the first candidate
  }
  return candidates.find((folder) => existsSync(folder)) ?? candidates[0];
}

// ---------------------------------------------------------------------------------------------
// Helpers

/** "AxebotsNormal" -> "AXEBOTS_NORMAL"; "Strength" -> "STRENGTH". */
export function upperSnake(name) {
  return String(name)
    .replace(/([a-z0-9])([A-Z])/g, "$1_$2")
    .replace(/([A-Z])([A-Z][a-z])/g, "$1_$2")
    .replace(/[^A-Za-z0-9]+/g, "_")
    .replace(/^_+|_+$/g, "")
    .toUpperCase();
}

/** The catalogue's English fallback name for an id (kept in step with the lookups' prettifyId). */
export function prettifyId(id) {
  return id
    .replace(/^(CARD|RELIC|CHARACTER|ACT|ENCOUNTER|EVENT|POTION|MONSTER|Monster|ENCHANTMENT|MODIFIER)\./, "")
    .replaceAll("_", " ")
    .toLowerCase()
    .replace(/(^|[^\p{L}\p{N}_])([\p{L}\p{N}])/gu, (_, before, ch) => before + ch.toUpperCase());
}

const lower = (value) => (typeof value === "string" ? value.toLowerCase() : value);
const isObject = (value) => value !== null && typeof value === "object" && !Array.isArray(value);

/** "[E][E]" -> "[energy:2]", "[S]" -> "[star:1]": the icon tags of the catalogue's plain texts. */
export function iconTags(text) {
  return text
    .replace(/(?:\[E\])+/g, (run) => `[energy:${run.length / 3}]`)
    .replace(/(?:\[S\])+/g, (run) => `[star:${run.length / 3}]`);
}

/** Index of the brace closing the one at `open`, or -1. */
function closingBrace(text, open) {
  let depth = 0;
  for (let i = open; i < text.length; i++) {
    if (text[i] === "{") depth++;
    else if (text[i] === "}" && --depth === 0) return i;
  }
  return -1;
}

/** Splits at "|" outside nested braces. */
function splitTop(text) {
  const parts = [];
  let depth = 0;
  let start = 0;
  for (let i = 0; i < text.length; i++) {
    if (text[i] === "{") depth++;
    else if (text[i] === "}") depth--;
    else if (text[i] === "|" && depth === 0) {
      parts.push(text.slice(start, i));
      start = i + 1;
    }
  }
  parts.push(text.slice(start));
  return parts;
}

const COLOUR_TAG = /\[\/?(gold|blue|green|red|purple|orange|pink|aqua|sine|jitter|b|i|center)\]/g;

/**
 * The text of a game template at upgrade level 0, outside combat, with the given variables:
 * null when a placeholder cannot be filled from the data (the caller falls back, never guesses).
 */
export function renderTemplate(template, vars, { keepColours = false } = {}) {
  let failed = false;
  const value = (name) => {
    const found = vars[name] ?? vars[name.replace(/Power$/, "")] ?? vars[`${name}Power`];
    if (typeof found !== "number") failed = true;
    return found;
  };
  const render = (text) => {
    let out = "";
    let i = 0;
    while (i < text.length) {
      const open = text.indexOf("{", i);
      if (open < 0) {
        out += text.slice(i);
        break;
      }
      out += text.slice(i, open);
      const close = closingBrace(text, open);
      if (close < 0) {
        failed = true;
        break;
      }
      out += placeholder(text.slice(open + 1, close));
      i = close + 1;
    }
    return out;
  };
  const placeholder = (body) => {
    const colon = body.indexOf(":");
    const name = colon < 0 ? body : body.slice(0, colon);
    const rest = colon < 0 ? "" : body.slice(colon + 1);
    if (name === "singleStarIcon") return "[star:1]";
    if (name === "IfUpgraded") {
      const parts = splitTop(rest.replace(/^show:/i, ""));
      return render(parts[1] ?? "");
    }
    if (name === "InCombat") return render(splitTop(rest)[1] ?? "");
    const fmtEnd = rest.indexOf(":");
    const format = colon < 0 ? "" : fmtEnd < 0 ? rest : rest.slice(0, fmtEnd);
    const args = fmtEnd < 0 ? "" : rest.slice(fmtEnd + 1);
    const icons = /^(energyIcons|starIcons)(?:\((\d*)\))?$/.exec(format);
    if (icons) {
      const count = icons[2] ? Number(icons[2]) : value(name);
      return `[${icons[1] === "energyIcons" ? "energy" : "star"}:${count}]`;
    }
    if (format === "" || format === "diff()" || format === "inverseDiff()") {
      const v = value(name);
      return String(v);
    }
    if (format === "plural") {
      const parts = splitTop(args);
      return render(value(name) === 1 ? parts[0] ?? "" : parts[1] ?? "");
    }
    if (format === "cond") {
      const match = /^(>=|<=|==|=|>|<)(-?\d+)\?([\s\S]*)$/.exec(args);
      const v = value(name);
      if (!match) {
        failed = true;
        return "";
      }
      const [, op, bound, branches] = match;
      const b = Number(bound);
      const holds = { ">": v > b, "<": v < b, ">=": v >= b, "<=": v <= b, "==": v === b, "=": v === b }[op];
      const parts = splitTop(branches);
      return render(holds ? parts[0] ?? "" : parts[1] ?? "");
    }
    failed = true;
    return "";
  };
  let text = render(template);
  if (!keepColours) text = text.replace(COLOUR_TAG, "");
  return failed || /[{}]/.test(text) ? null : text;
}

// ---------------------------------------------------------------------------------------------
// Reading

class Report {
  constructor() {
    this.lines = [];
    this.problems = 0;
  }
  count(table, count, expected, note = "") {
    const mark = expected === undefined || count === expected ? "" : `  (catalogue release: ${expected})`;
    this.lines.push(`${table.padEnd(28)} ${String(count).padStart(5)}${mark}${note ? `  ${note}` : ""}`);
  }
  issue(text) {
    this.problems++;
    this.lines.push(`  ! ${text}`);
  }
  note(text) {
    this.lines.push(`  - ${text}`);
  }
  /** One line per disagreement between two key sets (a short sample of the keys). */
  keySets(label, actual, expected) {
    const a = new Set(actual);
    const e = new Set(expected);
    const extra = [...a].filter((k) => !e.has(k));
    const missing = [...e].filter((k) => !a.has(k));
    const sample = (list) => list.slice(0, 8).join(", ") + (list.length > 8 ? `, ... (${list.length})` : "");
    if (extra.length) this.issue(`${label}: ${extra.length} keys not in the catalogue: ${sample(extra)}`);
    if (missing.length) this.issue(`${label}: ${missing.length} catalogue keys missing: ${sample(missing)}`);
  }
}

/** Text of a data file, or null when it does not exist. */
export function readDataFile(path) {
  return existsSync(path) ? readFileSync(path, "utf8") : null;
}

function readJson(folder, file, report, read) {
  const text = read(join(folder, file));
  if (text === null) {
    report.issue(`${file}: missing; its tables stay empty`);
    return null;
  }
  try {
    return JSON.parse(text);
  } catch (error) {
    report.issue(`${file}: cannot be read (${error.message}); its tables stay empty`);
    return null;
  }
}

/** A source file as a list of records (a malformed file or one of another shape gives []). */
function readList(folder, file, report, read) {
  const data = readJson(folder, file, report, read);
  if (data === null) return [];
  if (!Array.isArray(data)) {
    report.issue(`${file}: expected a list of records; ignored`);
    return [];
  }
  return data.filter((item) => isObject(item));
}

function byKey(list, key) {
  const map = new Map();
  for (const item of list) if (typeof item[key] === "string") map.set(item[key], item);
  return map;
}

function checkValue(report, label, id, value, set) {
  if (set.includes(value)) return true;
  report.issue(`${label} of ${id}: "${value}" is outside the value set; left out`);
  return false;
}

// ---------------------------------------------------------------------------------------------
// Import

/** Reads the data folder; answers {tables, monsterData, texts, report} and never throws.
 * `read` gives a file's text or null (tests pass an in-memory folder). */
export function importGameData(folder, read = readDataFile) {
  const report = new Report();
  const stable = join(folder, STABLE);
  const archive = join(folder, ARCHIVE);

  const w = {
    cards: readList(stable, "cards.json", report, read),
    relics: readList(stable, "relics.json", report, read),
    potions: readList(stable, "potions.json", report, read),
    powers: readList(stable, "powers.json", report, read),
    monsters: readList(stable, "monsters.json", report, read),
    encounters: readList(stable, "encounters.json", report, read),
    events: readList(stable, "events.json", report, read),
    acts: readList(stable, "acts.json", report, read),
  };
  const a = {
    cards: readList(archive, "cards.json", report, read),
    relics: readList(archive, "relics.json", report, read),
    potions: readList(archive, "potions.json", report, read),
    powers: readList(archive, "powers.json", report, read),
    monsters: readList(archive, "monsters.json", report, read),
    events: readList(archive, "events.json", report, read),
    keywords: readList(archive, "keywords.json", report, read),
    enchantments: readList(archive, "enchantments.json", report, read),
    characters: readList(archive, "characters.json", report, read),
  };
  const locales = {};
  for (const [code, lang] of Object.entries(GAME_LANGUAGES)) {
    if (code === "eng") continue;
    const data = readJson(archive, join("localization", `${lang}.json`), report, read);
    locales[code] = isObject(data) ? data : {};
  }
  // English texts live in the source records themselves, not in a localization file.
  const english = {
    cards: byKey(a.cards, "id"), relics: byKey(a.relics, "id"), potions: byKey(a.potions, "id"),
    events: byKey(a.events, "id"), enchantments: byKey(a.enchantments, "id"),
    characters: byKey(a.characters, "id"), powers: byKey(a.powers, "id"),
  };
  const loc = (code, section, key) => {
    const entry = code === "eng" ? english[section]?.get(key) : locales[code]?.[section]?.[key];
    return isObject(entry) ? entry : null;
  };

  const archiveCards = byKey(a.cards, "id");
  const archiveRelics = byKey(a.relics, "id");
  const archivePotions = byKey(a.potions, "id");
  const stableCards = byKey(w.cards, "loc_key");
  const stableRelics = byKey(w.relics, "loc_key");

  // --- powers (monster moves and keywords refer to them)
  const POWER_DATA = {};
  const powerEnglish = {};
  const powerKeyOfName = new Map();
  for (const [source, idKey, nameKey] of [[w.powers, "loc_key", "title"], [a.powers, "id", "name"]]) {
    for (const p of source) {
      if (typeof p[idKey] !== "string") continue;
      const key = upperSnake(p[idKey]).replace(/_POWER$/, "");
      if (POWER_DATA[key]) continue; // the v0.99.1 record wins
      const type = lower(p.type);
      if (!checkValue(report, "power type", key, type, VALUE_SETS.powerType)) continue;
      POWER_DATA[key] = { type, image_url: null };
      if (typeof p[nameKey] === "string") {
        powerEnglish[key] = p[nameKey];
        if (!powerKeyOfName.has(p[nameKey])) powerKeyOfName.set(p[nameKey], key);
      }
    }
  }

  // --- cards: the v0.99.1 cards are the stable release; cards only the newer source has are beta
  const cardDetails = {};
  const CARD_META = {};
  const betaCards = {};
  let renderedDescriptions = 0;
  let fallbackDescriptions = 0;
  for (const [id, card] of stableCards) {
    const cardId = `CARD.${id}`;
    const newer = archiveCards.get(id);
    const record = {};
    const cost = card.x_cost ? "X" : card.energy_cost;
    if (cost === "X" || (Number.isInteger(cost) && cost >= -1 && cost <= 6)) record.cost = cost;
    else report.issue(`cost of ${cardId}: ${JSON.stringify(cost)} is outside the value set; left out`);
    const rarity = lower(card.rarity);
    if (checkValue(report, "card rarity", cardId, rarity, VALUE_SETS.cardRarity)) record.rarity = rarity;

    // Variable names as the template spells them ("Thorns" is written {ThornsPower}).
    const template = typeof card.description_template === "string" ? card.description_template : "";
    const placeholders = new Set([...template.matchAll(/\{([A-Za-z]+)/g)].map((m) => m[1]));
    const vars = {};
    for (const v of Array.isArray(card.vars) ? card.vars : []) {
      if (typeof v?.type !== "string" || !Number.isInteger(v.base_value) || v.base_value < 0) continue;
      const name = placeholders.has(v.type) || !placeholders.has(`${v.type}Power`) ? v.type : `${v.type}Power`;
      vars[name] = v.base_value;
    }
    if (Object.keys(vars).length) record.vars = vars;

    const upgrade = {};
    for (const u of Array.isArray(card.upgrades) ? card.upgrades : []) {
      if (typeof u?.var === "string" && Number.isInteger(u.amount)) {
        // Keyed by the variable as the template names it ("Vulnerable" upgrades {VulnerablePower}).
        const name = [u.var, `${u.var}Power`, u.var.replace(/Power$/, "")].find((n) => n in vars) ?? u.var;
        upgrade[name.toLowerCase()] = u.amount < 0 ? `${u.amount}` : `+${u.amount}`;
      } else if (u?.action === "add_keyword" && ["Innate", "Retain"].includes(u.keyword)) {
        upgrade[`add_${u.keyword.toLowerCase()}`] = 1;
      } else if (u?.action === "remove_keyword" && ["Exhaust", "Ethereal"].includes(u.keyword)) {
        upgrade[`remove_${u.keyword.toLowerCase()}`] = 1;
      }
    }
    // The v0.99.1 data has no cost upgrades; take the newer source's when the base cost agrees.
    const newerCost = newer?.upgrade?.cost;
    if (newerCost !== undefined && newer.cost === card.energy_cost) {
      if ([0, 1, 2].includes(newerCost)) upgrade.cost = newerCost;
      else report.issue(`upgraded cost of ${cardId}: ${JSON.stringify(newerCost)} is outside the value set; left out`);
    }
    if (Object.keys(upgrade).length) record.upgrade = upgrade;

    const keywords = (Array.isArray(card.keywords) ? card.keywords : []).filter((k) =>
      checkValue(report, "card keyword", cardId, k, VALUE_SETS.keyword),
    );
    if (keywords.length) record.keywords = keywords;

    if (template) {
      let description = renderTemplate(template, vars);
      if (description !== null) renderedDescriptions++;
      else if (typeof newer?.description === "string" && newer.description && !/[{}]/.test(newer.description)) {
        description = iconTags(newer.description);
        fallbackDescriptions++;
      } else report.issue(`description of ${cardId}: template cannot be filled and no plain text exists; left out`);
      if (description) {
        record.description = description;
        record.description_raw = template;
      }
    }
    cardDetails[cardId] = record;

    const meta = {};
    const type = lower(card.type);
    if (checkValue(report, "card type", cardId, type, VALUE_SETS.cardType)) meta.type = type;
    const color = lower(card.character);
    if (checkValue(report, "card color", cardId, color, VALUE_SETS.cardColor)) meta.color = color;
    if (typeof card.title === "string" && card.title && card.title !== prettifyId(cardId)) meta.name = card.title;
    CARD_META[cardId] = meta;
  }
  for (const [id, card] of archiveCards) {
    if (stableCards.has(id)) continue;
    const record = {};
    if (Number.isInteger(card.cost) && card.cost >= 0 && card.cost <= 6) record.cost = card.cost;
    else if (card.cost === null && card.keywords?.includes("Unplayable")) record.cost = -1;
    const rarity = lower(card.rarity);
    if (VALUE_SETS.cardRarity.includes(rarity)) record.rarity = rarity;
    if (typeof card.description === "string" && card.description) record.description = iconTags(card.description);
    const keywords = (card.keywords ?? []).filter((k) => VALUE_SETS.keyword.includes(k));
    if (keywords.length) record.keywords = keywords;
    betaCards[`CARD.${id}`] = record;
  }

  report.note(
    `card descriptions: ${renderedDescriptions} filled from the v0.99.1 templates, ${fallbackDescriptions} from the newer plain texts`,
  );

  // --- relics
  const RELIC_META = {};
  const RELIC_NAME_OVERRIDES = {};
  const RELIC_DESCRIPTIONS = {};
  const betaRelics = {};
  const relicDescription = (id, template, vars) => {
    const rendered = typeof template === "string" ? renderTemplate(template, vars, { keepColours: true }) : null;
    if (rendered !== null) return rendered;
    const plain = archiveRelics.get(id)?.description;
    if (typeof plain === "string" && plain && !/[{}]/.test(plain)) return iconTags(plain);
    return null;
  };
  for (const [id, relic] of stableRelics) {
    const relicId = `RELIC.${id}`;
    const meta = {};
    const rarity = lower(relic.rarity);
    if (checkValue(report, "relic rarity", relicId, rarity, VALUE_SETS.relicRarity)) meta.rarity = rarity;
    const pool = lower(relic.pool);
    meta.pool = SLUGS.includes(pool) ? pool : "shared";
    const title = relic.title;
    if (typeof title === "string" && title && title !== prettifyId(relicId)) {
      meta.name = title;
      // Names prettifyId cannot produce at all (punctuation), not just different spacing.
      if (/[^\p{L}\p{N} ]/u.test(title)) RELIC_NAME_OVERRIDES[relicId] = title;
    }
    RELIC_META[relicId] = meta;
    const vars = {};
    for (const v of Array.isArray(relic.vars) ? relic.vars : []) {
      if (typeof v?.type === "string" && Number.isInteger(v.base_value)) vars[v.type] = v.base_value;
    }
    const description = relicDescription(id, relic.description, vars);
    if (description !== null) RELIC_DESCRIPTIONS[relicId] = { description };
    else report.issue(`description of ${relicId}: placeholders cannot be filled; left out`);
  }
  for (const id of archiveRelics.keys()) {
    if (stableRelics.has(id)) continue;
    const description = relicDescription(id, null, {});
    if (description !== null) betaRelics[`RELIC.${id}`] = { description };
    else report.issue(`description of beta RELIC.${id}: placeholders cannot be filled; left out`);
  }

  // --- potions: the ids and texts of the newer source, rarities of v0.99.1 where it has them
  const POTION_RARITIES = {};
  const POTION_DETAILS = {};
  const stablePotions = byKey(w.potions, "loc_key");
  const potionPools = { shared: "shared", eventpotionpool: "event", tokenpotionpool: "shared" };
  for (const [id, potion] of archivePotions) {
    const potionId = `POTION.${id}`;
    const older = stablePotions.get(id);
    const rarity = lower(older?.rarity ?? potion.rarity);
    if (!checkValue(report, "potion rarity", potionId, rarity, VALUE_SETS.potionRarity)) continue;
    POTION_RARITIES[potionId] = rarity;
    const record = { rarity };
    const text = potion.description;
    if (typeof text === "string" && text && !/[{}]/.test(text)) record.description = iconTags(text);
    else report.issue(`description of ${potionId}: missing or unfilled; left out`);
    const pool = potionPools[lower(older?.pool) ?? ""] ?? (SLUGS.includes(lower(potion.color)) ? lower(potion.color) : undefined);
    if (pool) record.pool = pool;
    else report.issue(`pool of ${potionId}: not given by the data ("${older?.pool}"); left out`);
    POTION_DETAILS[potionId] = record;
  }
  for (const id of stablePotions.keys()) {
    if (!archivePotions.has(id)) report.note(`POTION.${id} is only in the v0.99.1 data; left out`);
  }

  // --- events
  const EVENT_META = {};
  const stableEvents = byKey(w.events, "loc_key");
  for (const event of a.events) {
    if (typeof event.id !== "string") continue;
    const eventId = `EVENT.${event.id}`;
    const name = stableEvents.get(event.id)?.title ?? event.name;
    EVENT_META[eventId] = typeof name === "string" && name && name !== prettifyId(eventId) ? { name } : {};
  }

  // --- monsters and encounters
  const monsters = {};
  const archiveMonsters = byKey(a.monsters, "id");
  const encounterList = w.encounters.filter((e) => typeof e.loc_key === "string");
  // Encounters list monsters by class name; the monster records say which id each class has.
  const monsterKeyOfClass = new Map(w.monsters.map((m) => [m.class_name, m.loc_key]));
  const monsterKey = (name) => monsterKeyOfClass.get(name) ?? upperSnake(name);
  const roomTypes = new Map();
  for (const e of encounterList) {
    for (const m of Array.isArray(e.monsters) ? e.monsters : []) {
      const key = monsterKey(m);
      roomTypes.set(key, new Set([...(roomTypes.get(key) ?? []), e.room_type]));
    }
  }
  const INTENT_WORDS = {
    attack: "Attack", multi_attack: "Attack", deathblow: "Attack", death_blow: "Attack", singleattackintent: "Attack",
    buff: "Buff", debuff: "Debuff", defend: "Defend", block: "Defend", status: "Status", stun: "Stun",
    summon: "Summon", sleep: "Sleep", heal: "Heal", escape: "Escape", hidden: "Unknown",
  };
  const intentText = (types) =>
    [...new Set(types.map((t) => INTENT_WORDS[lower(t)]).filter(Boolean))].join(" + ") || "Unknown";
  const normalOf = (value) => (isObject(value) ? value.normal : value);
  const ascensionOf = (value) => (isObject(value) ? value.ascension ?? null : null);
  const int = (value) => (Number.isInteger(value) ? value : null);
  let droppedPowers = 0;
  for (const m of w.monsters) {
    if (typeof m.loc_key !== "string") continue;
    const key = m.loc_key;
    const newer = archiveMonsters.get(key);
    const record = { name: typeof m.title === "string" ? m.title : prettifyId(key) };
    let type = lower(newer?.type);
    if (type === "weak") type = "normal";
    if (!VALUE_SETS.monsterType.includes(type)) {
      const rooms = [...(roomTypes.get(key) ?? [])];
      type = rooms.length === 1 ? { Boss: "boss", Elite: "elite", Monster: "normal" }[rooms[0]] : undefined;
    }
    if (type) record.type = type;
    else report.note(`MONSTER.${key}: no type in the data; left out`);
    if (newer) {
      record.min_hp = int(normalOf(newer.min_hp));
      record.max_hp = int(normalOf(newer.max_hp));
      record.min_hp_ascension = int(ascensionOf(newer.min_hp));
      record.max_hp_ascension = int(ascensionOf(newer.max_hp));
    } else {
      record.min_hp = int(m.min_hp);
      record.max_hp = int(m.max_hp);
      record.min_hp_ascension = null;
      record.max_hp_ascension = null;
    }
    const moves = [];
    const structured = Array.isArray(newer?.move_pattern) ? newer.move_pattern : null;
    if (structured) {
      for (const mv of structured) {
        if (!isObject(mv) || !isObject(mv.intent) || typeof mv.id !== "string") continue;
        if (moves.some((x) => x.id === mv.id)) continue;
        const intents = [mv.intent, ...(Array.isArray(mv.additional_intents) ? mv.additional_intents : [])];
        const hit = intents.find((i) => Number.isInteger(i?.damage));
        const effects = Array.isArray(mv.effects) ? mv.effects : [];
        const block = effects.find((e) => e?.type === "block");
        const heal = effects.find((e) => e?.type === "heal");
        const powers = [];
        for (const e of effects) {
          if (e?.type !== "power") continue;
          const powerId = powerKeyOfName.get(e.power) ?? upperSnake(e.power ?? "");
          const amount = int(normalOf(e.amount));
          if (!POWER_DATA[powerId] || !amount || amount <= 0 || !["self", "player"].includes(e.target)) {
            droppedPowers++;
            continue;
          }
          powers.push({ power_id: powerId, amount, target: e.target });
        }
        moves.push({
          id: mv.id,
          name: typeof mv.name === "string" ? mv.name : prettifyId(mv.id),
          intent: intentText(intents.map((i) => i?.type)),
          damage: hit
            ? { normal: hit.damage, ascension: int(hit.ascension_damage), hit_count: int(hit.hits) }
            : null,
          block: block ? int(normalOf(block.amount)) : null,
          heal: heal ? int(normalOf(heal.amount)) : null,
          powers: powers.length ? powers : null,
        });
      }
    } else {
      for (const mv of Array.isArray(m.moves) ? m.moves : []) {
        if (!isObject(mv) || typeof mv.id !== "string") continue;
        const intents = Array.isArray(mv.intents) ? mv.intents : [];
        const hit = intents.find((i) => Number.isInteger(i?.damage));
        moves.push({
          id: mv.id,
          name: typeof mv.title === "string" ? mv.title : prettifyId(mv.id),
          intent: intentText(intents.map((i) => i?.type)),
          damage: hit ? { normal: hit.damage, ascension: null, hit_count: int(hit.hits) } : null,
          block: null,
          heal: null,
          powers: null,
        });
      }
    }
    record.moves = moves;
    monsters[key] = record;
  }
  if (droppedPowers) report.note(`${droppedPowers} monster move power effects name no known power; left out`);

  const encounters = {};
  for (const e of encounterList) {
    const ids = (Array.isArray(e.monsters) ? e.monsters : []).map(monsterKey);
    const unknown = ids.filter((k) => !monsters[k]);
    if (!ids.length || unknown.length) {
      report.issue(`ENCOUNTER.${e.loc_key}: ${ids.length ? `unknown monsters ${unknown.join(", ")}` : "no monsters"}; left out`);
      continue;
    }
    encounters[e.loc_key] = { monster_ids: ids };
  }
  const MONSTER_DATA = { monsters, encounters };

  // --- keywords painted gold: the keyword names, then the power names the cards mark as terms
  const goldInCards = new Set();
  for (const record of Object.values(cardDetails)) {
    for (const m of (record.description_raw ?? "").matchAll(/\[gold\]([^[]+)\[\/gold\]/g)) goldInCards.add(m[1].trim());
  }
  const DESCRIPTION_KEYWORDS = [];
  for (const k of a.keywords) for (const n of k.names ?? []) if (typeof n === "string") DESCRIPTION_KEYWORDS.push(n);
  for (const name of Object.values(powerEnglish).sort()) {
    if (goldInCards.has(name) && !DESCRIPTION_KEYWORDS.includes(name)) DESCRIPTION_KEYWORDS.push(name);
  }

  const BETA_DATA = { cards: betaCards, relics: betaRelics, encounters: {} };
  const tables = {
    cardDetails, CARD_META, cardOverrides: {}, RELIC_META, RELIC_NAME_OVERRIDES, RELIC_DESCRIPTIONS,
    POTION_RARITIES, POTION_DETAILS, EVENT_META, POWER_DATA, BETA_DATA, DESCRIPTION_KEYWORDS,
  };

  // --- localized texts
  const englishName = (id) =>
    CARD_META[id]?.name ?? RELIC_META[id]?.name ?? EVENT_META[id]?.name ?? prettifyId(id);
  const texts = { gameNames: {}, betaExtras: {}, powerNames: {}, cardDescriptions: {} };
  const encounterNames = byKey(encounterList, "loc_key");
  for (const code of Object.keys(GAME_LANGUAGES)) {
    const names = {};
    const put = (id, section, key) => {
      const name = loc(code, section, key)?.name;
      if (typeof name === "string" && name) names[id] = name;
    };
    for (const id of Object.keys(cardDetails)) put(id, "cards", id.slice(5));
    for (const id of Object.keys(RELIC_META)) put(id, "relics", id.slice(6));
    for (const id of Object.keys(POTION_DETAILS)) put(id, "potions", id.slice(7));
    for (const id of Object.keys(EVENT_META)) put(id, "events", id.slice(6));
    for (const e of a.enchantments) if (typeof e.id === "string") put(`ENCHANTMENT.${e.id}`, "enchantments", e.id);
    for (const c of a.characters) if (typeof c.id === "string") put(`CHARACTER.${c.id}`, "characters", c.id);
    if (code === "eng") {
      // English only in the data: the catalogue's own names, encounter and act titles.
      for (const id of [...Object.keys(cardDetails), ...Object.keys(RELIC_META), ...Object.keys(EVENT_META)]) {
        names[id] = englishName(id);
      }
      for (const key of Object.keys(encounters)) {
        const title = encounterNames.get(key)?.title;
        if (typeof title === "string" && title) names[`ENCOUNTER.${key}`] = title;
      }
      for (const act of w.acts) {
        if (typeof act.loc_key === "string" && typeof act.title === "string") names[`ACT.${act.loc_key}`] = act.title;
      }
    }
    texts.gameNames[code] = names;

    const beta = {};
    for (const id of Object.keys(betaCards)) {
      const name = loc(code, "cards", id.slice(5))?.name;
      if (typeof name === "string" && name) beta[id] = name;
    }
    for (const id of Object.keys(betaRelics)) {
      const name = loc(code, "relics", id.slice(6))?.name;
      if (typeof name === "string" && name) beta[id] = name;
    }
    texts.betaExtras[code] = beta;

    const powers = {};
    for (const key of Object.keys(POWER_DATA)) {
      const name =
        code === "eng" ? powerEnglish[key] : loc(code, "powers", `${key}_POWER`)?.name ?? loc(code, "powers", key)?.name;
      if (typeof name === "string" && name) powers[key] = name;
    }
    texts.powerNames[code] = powers;

    const descriptions = {};
    for (const [id, record] of Object.entries(cardDetails)) {
      if (!record.description) continue;
      if (code === "eng") {
        descriptions[id] = { description: record.description, description_raw: record.description_raw };
        continue;
      }
      const text = loc(code, "cards", id.slice(5))?.description;
      if (typeof text === "string" && text && !/[{}]/.test(text)) descriptions[id] = { description: iconTags(text) };
    }
    texts.cardDescriptions[code] = descriptions;
  }

  summarize(report, tables, MONSTER_DATA, texts);
  return { tables, monsterData: MONSTER_DATA, texts, report };
}

function summarize(report, t, monsterData, texts) {
  const header = report.lines.splice(0);
  const n = (o) => Object.keys(o).length;
  const moves = Object.values(monsterData.monsters).reduce((sum, m) => sum + m.moves.length, 0);
  const withDescription = Object.values(t.cardDetails).filter((c) => c.description).length;
  report.count("cardDetails", n(t.cardDetails), 576, `(${withDescription} with a description; catalogue release: 563)`);
  report.count("CARD_META", n(t.CARD_META), 584);
  report.count("cardOverrides", n(t.cardOverrides), 1, "(the data holds no corrections)");
  report.count("RELIC_META", n(t.RELIC_META), 288);
  report.count("RELIC_NAME_OVERRIDES", n(t.RELIC_NAME_OVERRIDES), 23);
  report.count("RELIC_DESCRIPTIONS", n(t.RELIC_DESCRIPTIONS), 288);
  report.count("POTION_RARITIES", n(t.POTION_RARITIES), 63);
  report.count("POTION_DETAILS", n(t.POTION_DETAILS), 63);
  report.count("EVENT_META", n(t.EVENT_META), 66);
  report.count("MONSTER_DATA.monsters", n(monsterData.monsters), 116, `(${moves} moves; catalogue release: 353)`);
  report.count("MONSTER_DATA.encounters", n(monsterData.encounters), 87);
  report.count("POWER_DATA", n(t.POWER_DATA), 257);
  report.count("BETA_DATA.cards", n(t.BETA_DATA.cards), 1);
  report.count("BETA_DATA.relics", n(t.BETA_DATA.relics), 5);
  report.count("BETA_DATA.encounters", n(t.BETA_DATA.encounters), 1);
  report.count("DESCRIPTION_KEYWORDS", t.DESCRIPTION_KEYWORDS.length, 39);
  report.lines.push(...header);

  // Cross references.
  report.keySets("RELIC_DESCRIPTIONS vs RELIC_META", Object.keys(t.RELIC_DESCRIPTIONS), Object.keys(t.RELIC_META));
  report.keySets("POTION_DETAILS vs POTION_RARITIES", Object.keys(t.POTION_DETAILS), Object.keys(t.POTION_RARITIES));
  report.keySets(
    "CARD_META vs cardDetails",
    Object.keys(t.CARD_META),
    Object.keys(t.cardDetails),
  );
  // The interface's loosest variable rule (a suffix match) may pick the wrong value: list each use.
  for (const [id, card] of [...Object.entries(t.cardDetails), ...Object.entries(t.BETA_DATA.cards ?? {})]) {
    for (const v of suffixOnlyVariables(card.description_raw, card.vars, card.upgrade)) {
      report.issue(`${id}: template variable ${v.name} is found only by suffix, as the ${v.source} key "${v.key}"`);
    }
  }
  for (const [key, m] of Object.entries(monsterData.monsters)) {
    for (const mv of m.moves) {
      for (const p of mv.powers ?? []) {
        if (!t.POWER_DATA[p.power_id]) report.issue(`MONSTER.${key} move ${mv.id}: unknown power ${p.power_id}`);
      }
    }
  }

  report.lines.push("game texts (gameNames / betaExtras / powerNames / cardDescriptions):");
  const eng = texts.gameNames.eng ?? {};
  const expected = {
    CARD: Object.keys(t.cardDetails),
    RELIC: Object.keys(t.RELIC_META),
    POTION: Object.keys(t.POTION_DETAILS),
    EVENT: Object.keys(t.EVENT_META),
    ENCOUNTER: Object.keys(monsterData.encounters).map((k) => `ENCOUNTER.${k}`),
  };
  for (const code of Object.keys(GAME_LANGUAGES)) {
    const names = texts.gameNames[code];
    const kinds = {};
    for (const id of Object.keys(names)) kinds[id.split(".")[0]] = (kinds[id.split(".")[0]] ?? 0) + 1;
    const kindText = Object.entries(kinds).map(([k, c]) => `${k} ${c}`).join(", ");
    report.lines.push(
      `${code}  ${String(n(names)).padStart(5)} / ${n(texts.betaExtras[code])} / ${n(texts.powerNames[code])} / ${n(texts.cardDescriptions[code])}   (${kindText})`,
    );
    for (const [kind, ids] of Object.entries(expected)) {
      report.keySets(`${code} ${kind}. names`, Object.keys(names).filter((id) => id.startsWith(`${kind}.`)), ids);
    }
    report.keySets(`${code} powerNames`, Object.keys(texts.powerNames[code]), Object.keys(t.POWER_DATA));
    report.keySets(
      `${code} cardDescriptions`,
      Object.keys(texts.cardDescriptions[code]),
      Object.keys(t.cardDetails).filter((id) => t.cardDetails[id].description),
    );
  }
  void eng;
}

// ---------------------------------------------------------------------------------------------
// Output

const FAMILIES = ["gameNames", "betaExtras", "powerNames", "cardDescriptions"];

/** Writes the tables (monster data as its own JSON text) and one module per family and language. */
export function writeOutput(result, outDir = OUTPUT_DIR) {
  rmSync(outDir, { recursive: true, force: true });
  mkdirSync(join(outDir, "catalogue"), { recursive: true });
  writeFileSync(join(outDir, "catalogue", "tables.json"), JSON.stringify(result.tables));
  writeFileSync(join(outDir, "catalogue", "monsterData.json"), JSON.stringify(result.monsterData));
  for (const family of FAMILIES) {
    const byCode = result.texts?.[family] ?? {};
    if (!Object.keys(byCode).length) continue;
    mkdirSync(join(outDir, "gameTexts", family), { recursive: true });
    for (const [code, map] of Object.entries(byCode)) {
      writeFileSync(join(outDir, "gameTexts", family, `${family}-${code}.json`), JSON.stringify(map));
    }
  }
}

export const EMPTY_RESULT = {
  tables: {
    cardDetails: {}, CARD_META: {}, cardOverrides: {}, RELIC_META: {}, RELIC_NAME_OVERRIDES: {},
    RELIC_DESCRIPTIONS: {}, POTION_RARITIES: {}, POTION_DETAILS: {}, EVENT_META: {}, POWER_DATA: {},
    BETA_DATA: {}, DESCRIPTION_KEYWORDS: [],
  },
  monsterData: { monsters: {}, encounters: {} },
  texts: null,
};

function main() {
  const quiet = process.argv.includes("--quiet");
  const folder = resolveDataFolder();
  if (!existsSync(folder) || !statSync(folder).isDirectory()) {
    console.log(`game data: no folder at ${folder}; building with an empty catalogue`);
    writeOutput(EMPTY_RESULT);
    return;
  }
  const result = importGameData(folder);
  writeOutput(result);
  console.log(`game data: ${folder} -> ${OUTPUT_DIR}`);
  if (!quiet) console.log(result.report.lines.join("\n"));
  else console.log(`game data: ${result.report.problems} disagreements (run without --quiet for the report)`);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
