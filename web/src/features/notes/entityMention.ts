// The mention node of the notes editor: an inline atom written as "@[label](type:ID)",
// read back from Markdown by an inline rule and from HTML by its data attributes.
import { mergeAttributes, Node } from "@tiptap/core";
import { PluginKey } from "@tiptap/pm/state";
import { ReactNodeViewRenderer } from "@tiptap/react";
import Suggestion, { type SuggestionOptions } from "@tiptap/suggestion";
import type MarkdownIt from "markdown-it";
import { MENTION_ID_PATTERN, MENTION_TYPES, rarityColor } from "../../ui";
import { mentionRarity, searchMentions, type MentionEntry } from "./mentionCatalogue";
import { MentionChipView } from "./MentionChipView";
import { createMentionPopup } from "./mentionPopup";

export interface MentionAttributes {
  entityType: string | null;
  entityId: string | null;
  label: string | null;
}

const ESCAPES: Record<string, string> = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" };
export const escapeHtml = (text: string) => text.replace(/[&<>"]/g, (c) => ESCAPES[c] ?? c);

/** Stored text is trusted as a mention only with a known type and a well-formed id. */
export function isMention(type: string | null | undefined, id: string | null | undefined): boolean {
  return (MENTION_TYPES as readonly string[]).includes(type ?? "") && MENTION_ID_PATTERN.test(id ?? "");
}

interface InlineState {
  src: string;
  pos: number;
  posMax: number;
  push(type: string, tag: string, nesting: number): { meta: unknown };
}

/** markdown-it rule for "@[label](type:ID)"; anything else is left to the other rules. */
export function entityMentionRule(state: InlineState, silent: boolean): boolean {
  const { src, pos } = state;
  if (src.charCodeAt(pos) !== 0x40 || src.charCodeAt(pos + 1) !== 0x5b) return false;
  const close = src.indexOf("]", pos + 2);
  if (close < 0 || close >= state.posMax || src.charCodeAt(close + 1) !== 0x28) return false;
  const end = src.indexOf(")", close + 2);
  if (end < 0 || end >= state.posMax) return false;
  const target = src.slice(close + 2, end);
  const colon = target.indexOf(":");
  if (colon < 0) return false;
  const type = target.slice(0, colon);
  const id = target.slice(colon + 1);
  if (!isMention(type, id)) return false;
  if (!silent) state.push("entity_mention", "", 0).meta = { type, id, label: src.slice(pos + 2, close) };
  state.pos = end + 1;
  return true;
}

function mentionHtml(type: string, id: string, label: string): string {
  return `<span data-entity-type="${escapeHtml(type)}" data-entity-id="${escapeHtml(id)}" data-entity-label="${escapeHtml(label)}">[${escapeHtml(label)}]</span>`;
}

interface SerializerState {
  write(text: string): void;
}

export const entityMentionKey = new PluginKey("entityMention");

export const EntityMention = Node.create({
  name: "entityMention",
  group: "inline",
  inline: true,
  atom: true,
  selectable: false,

  addAttributes() {
    return { entityType: { default: null }, entityId: { default: null }, label: { default: null } };
  },

  parseHTML() {
    return [
      {
        tag: "span[data-entity-type]",
        getAttrs: (element) => {
          const entityType = element.getAttribute("data-entity-type");
          const entityId = element.getAttribute("data-entity-id");
          if (!isMention(entityType, entityId)) return false;
          const label = element.getAttribute("data-entity-label") ?? (element.textContent ?? "").replace(/^\[|\]$/g, "");
          return { entityType, entityId, label };
        },
      },
    ];
  },

  renderHTML({ node, HTMLAttributes }) {
    const { entityType, entityId, label } = node.attrs as MentionAttributes;
    const colour = rarityColor(mentionRarity(entityType ?? "", entityId ?? ""));
    return [
      "span",
      mergeAttributes(HTMLAttributes, {
        "data-entity-type": entityType,
        "data-entity-id": entityId,
        "data-entity-label": label,
        class: "entity-mention",
        style: `color: ${colour}; font-weight: 500; cursor: default;`,
      }),
      `[${label ?? ""}]`,
    ];
  },

  renderText({ node }) {
    return `[${(node.attrs as MentionAttributes).label ?? ""}]`;
  },

  addNodeView() {
    return ReactNodeViewRenderer(MentionChipView);
  },

  addStorage() {
    return {
      markdown: {
        serialize(state: SerializerState, node: { attrs: MentionAttributes }) {
          const { entityType, entityId, label } = node.attrs;
          state.write(`@[${label ?? ""}](${entityType ?? ""}:${entityId ?? ""})`);
        },
        parse: {
          setup(markdownit: MarkdownIt) {
            markdownit.inline.ruler.push("entity_mention", entityMentionRule as never);
            markdownit.renderer.rules.entity_mention = (tokens, index) => {
              const meta = tokens[index]?.meta as { type: string; id: string; label: string };
              return mentionHtml(meta.type, meta.id, meta.label);
            };
          },
        },
      },
    };
  },

  addProseMirrorPlugins() {
    const suggestion: Omit<SuggestionOptions<MentionEntry>, "editor"> = {
      char: "@",
      pluginKey: entityMentionKey,
      items: ({ query }) => searchMentions(query),
      command: ({ editor, range, props }) => {
        editor
          .chain()
          .focus()
          .insertContentAt(range, [
            { type: this.name, attrs: { entityType: props.entityType, entityId: props.id, label: props.name } },
            { type: "text", text: " " },
          ])
          .run();
      },
      render: createMentionPopup,
    };
    return [Suggestion({ editor: this.editor, ...suggestion })];
  },
});
