// The notes dialect: Markdown plus mentions of game entities, "@[label](type:ID)" as written
// and "{{type:ID}}" as the token the view renders.
import type { Options as Schema } from "rehype-sanitize";
import { defaultSchema } from "rehype-sanitize";

export const MENTION_TYPES = ["card", "relic", "monster", "potion"] as const;
export type MentionType = (typeof MENTION_TYPES)[number];

export const MENTION_ID_PATTERN = /^[A-Z][A-Z0-9_.]+$/;
const TYPES = MENTION_TYPES.join("|");
const ID = "[A-Z][A-Z0-9_.]+";

/** Written mentions; groups: label, type, id. */
export const MENTION_PATTERN = new RegExp(`@\\[([^\\]]+)\\]\\((${TYPES}):(${ID})\\)`, "g");
/** Mention tokens; groups: type, id. */
export const MENTION_TOKEN_PATTERN = new RegExp(`\\{\\{(${TYPES}):(${ID})\\}\\}`, "g");

/** Rewrites every written mention into its token; the label is dropped. */
export function toMentionTokens(text: string): string {
  return text.replace(new RegExp(MENTION_PATTERN.source, "g"), (_all, _label: string, type: string, id: string) => `{{${type}:${id}}}`);
}

export const NOTES_SANITIZE_SCHEMA: Schema = {
  ...defaultSchema,
  tagNames: ["p", "strong", "em", "ul", "ol", "li", "h1", "h2", "h3", "a", "blockquote", "code", "pre", "span"],
  attributes: { a: ["href"], span: ["dataEntityType", "dataEntityId"] },
  protocols: { href: ["http", "https"] },
  strip: ["script"],
  required: {},
};

/**
 * The address a notes link may keep: an absolute http or https address only. Relative and
 * protocol-relative addresses would resolve against the interface's own origin.
 */
export function safeLinkTarget(href: string | undefined | null): string | null {
  if (!href) return null;
  let url: URL;
  try {
    url = new URL(href);
  } catch {
    return null;
  }
  return url.protocol === "http:" || url.protocol === "https:" ? url.href : null;
}
