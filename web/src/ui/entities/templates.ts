// The card description template engine: a fixed subset of the game's placeholder syntax.
// Everything outside the subset is removed; nothing here ever throws.
import { lookupTemplateVar, type TemplateVarMap } from "./templateVars.js";

export { lookupTemplateVar } from "./templateVars.js";

export type TemplateVars = Record<string, number> | null | undefined;
export type UpgradeRecord = Record<string, string | number | boolean | null> | null | undefined;

export interface ChangedRange {
  start: number;
  end: number;
}

export interface ResolvedDescription {
  text: string | null;
  changedRanges: ChangedRange[];
}

export interface TemplateOptions {
  /** Selects the branch of a choose construct; "attack" by default. */
  cardType?: string | null;
}

const MARK_START = "\u0001";
const MARK_END = "\u0002";

/** A relative upgrade ("+3", "-1", the number -1) adds to the base; anything else replaces it. */
export function applyUpgradeValue(base: number | string | null | undefined, upgrade: unknown): number {
  const text = String(upgrade);
  return text.startsWith("+") || text.startsWith("-") ? Number(base) + Number(text) : Number(text);
}

interface Pass {
  vars: TemplateVars;
  upgrade: UpgradeRecord;
  isUpgraded: boolean;
  cardType: string;
  mark: boolean;
}

function valueOf(name: string, p: Pass): number | string | undefined {
  const base = lookupTemplateVar(p.vars as TemplateVarMap, name);
  if (base === undefined) return undefined;
  if (!p.isUpgraded || !p.upgrade) return base;
  const up = lookupTemplateVar(p.upgrade as TemplateVarMap, name);
  return up === undefined ? base : applyUpgradeValue(base, up);
}

/** The branch of every choose construct that the card type selects; chosen branches are not searched again. */
export function resolveChoose(text: string, cardType: string | null | undefined = "attack"): string {
  const type = (cardType || "attack").toLowerCase();
  let out = text;
  let from = 0;
  for (;;) {
    const at = out.indexOf(":choose(", from);
    if (at < 0) return out;
    const open = out.lastIndexOf("{", at);
    const optionsEnd = out.indexOf("):", at);
    if (open < 0 || optionsEnd < 0) return out;
    const options = out.slice(at + ":choose(".length, optionsEnd).split("|");
    const branches: string[] = [];
    let depth = 1;
    let start = optionsEnd + 2;
    let close = -1;
    for (let i = start; i < out.length; i++) {
      const ch = out[i];
      if (ch === "{") depth++;
      else if (ch === "}" && --depth === 0) {
        close = i;
        break;
      } else if (ch === "|" && depth === 1) {
        branches.push(out.slice(start, i));
        start = i + 1;
      }
    }
    if (close < 0) return out;
    branches.push(out.slice(start, close));
    let index = options.findIndex((o) => o.toLowerCase() === type);
    if (index < 0 || index >= branches.length) index = 0;
    const branch = branches[index] ?? "";
    out = out.slice(0, open) + branch + out.slice(close + 1);
    from = open + branch.length;
  }
}

/** Removes every "{Name:...}" construct left, with its balanced closing brace. */
export function removeUnresolvedConstructs(text: string): string {
  let out = text;
  const construct = /\{[A-Za-z0-9_]+:/g;
  for (;;) {
    const match = construct.exec(out);
    if (!match) return out;
    let depth = 0;
    let close = -1;
    for (let i = match.index; i < out.length; i++) {
      if (out[i] === "{") depth++;
      else if (out[i] === "}" && --depth === 0) {
        close = i;
        break;
      }
    }
    if (close < 0) return out;
    out = out.slice(0, match.index) + out.slice(close + 1);
    construct.lastIndex = match.index;
  }
}

const ICON_TOKEN = /^\[(?:energy|star):\d+\]$/;

function resolveTemplate(template: string, p: Pass): string {
  let text = template.replace(/\{IfUpgraded:show:([^|}]*)\|([^}]*)\}/gi, (_, a: string, b: string) =>
    p.isUpgraded ? (p.mark ? MARK_START + a + MARK_END : a) : b,
  );
  if (p.vars) {
    text = text.replace(
      /\{([A-Za-z0-9_]+):plural:([^|}]*)\|([^}]*)\}/g,
      (whole, name: string, one: string, many: string) => {
        const value = valueOf(name, p);
        if (value === undefined) return whole;
        return Number(value) === 1 ? one : many;
      },
    );
    text = text.replace(/\{([A-Za-z0-9_]+)(?::diff\(\))?\}/g, (whole, name: string) => {
      const value = valueOf(name, p);
      return value === undefined ? whole : String(value);
    });
  }
  for (const kind of ["energy", "star"] as const) {
    text = text.replace(new RegExp(`\\{([A-Za-z0-9_]+):${kind}Icons\\(\\)\\}`, "g"), (_, name: string) => {
      const value = p.vars ? valueOf(name, p) : undefined;
      return `[${kind}:${value === undefined ? 1 : value}]`;
    });
    text = text.replace(new RegExp(`\\{[A-Za-z0-9_]+:${kind}Icons\\((\\d+)\\)\\}`, "g"), `[${kind}:$1]`);
  }
  text = resolveChoose(text, p.cardType);
  text = removeUnresolvedConstructs(text);
  text = text.replace(/\[\/?[A-Za-z0-9_]+\]|\[[A-Za-z0-9_]+:\d+\]/g, (tag) => (ICON_TOKEN.test(tag) ? tag : ""));
  return text.trim();
}

function digitRuns(text: string): { start: number; end: number; value: number }[] {
  return [...text.matchAll(/[0-9]+/g)].map((m) => ({
    start: m.index,
    end: m.index + m[0].length,
    value: Number(m[0]),
  }));
}

/**
 * The display text of a template and, for an upgraded card, the ranges (UTF-16 positions)
 * that differ from the unupgraded card: upgrade-only text first, then changed numbers.
 */
export function resolveDescription(
  template: string | null | undefined,
  vars: TemplateVars,
  upgrade: UpgradeRecord,
  isUpgraded: boolean,
  options: TemplateOptions = {},
): ResolvedDescription {
  if (!template) return { text: null, changedRanges: [] };
  const base: Omit<Pass, "isUpgraded" | "mark"> = { vars, upgrade, cardType: options.cardType || "attack" };
  const text = resolveTemplate(template, { ...base, isUpgraded, mark: false });
  const changedRanges: ChangedRange[] = [];
  if (text && isUpgraded) {
    const marked = resolveTemplate(template, { ...base, isUpgraded: true, mark: true });
    let pos = 0;
    let start = 0;
    for (const unit of marked.split("")) {
      if (unit === MARK_START) start = pos;
      else if (unit === MARK_END) changedRanges.push({ start, end: pos });
      else pos++;
    }
    if (upgrade) {
      const before = resolveTemplate(template, { ...base, isUpgraded: false, mark: false });
      if (before && before !== text) {
        const was = digitRuns(before);
        digitRuns(text).forEach((run, i) => {
          const partner = was[i];
          if (partner && partner.value !== run.value) changedRanges.push({ start: run.start, end: run.end });
        });
      }
    }
  }
  return { text, changedRanges };
}

/** The texts a template writes between "[gold]" and "[/gold]", trimmed. */
export function extractGoldKeywords(template: string | null | undefined): Set<string> {
  const words = new Set<string>();
  for (const match of (template ?? "").matchAll(/\[gold\]([^[]*?)\[\/gold\]/gi)) {
    const word = match[1]!.trim();
    if (word) words.add(word);
  }
  return words;
}
