// Turns "{{type:ID}}" tokens in Markdown text (never in code) into mention nodes that become
// <span data-entity-type data-entity-id>.
import type { Parent, PhrasingContent, Root, Text } from "mdast";
import { SKIP, visit } from "unist-util-visit";
import { MENTION_TOKEN_PATTERN } from "./notesFormat";

interface MentionNode {
  type: "entityMention";
  data: {
    hName: "span";
    hProperties: { dataEntityType: string; dataEntityId: string };
    hChildren: [{ type: "text"; value: string }];
  };
}

function mentionNode(type: string, id: string): MentionNode {
  return {
    type: "entityMention",
    data: {
      hName: "span",
      hProperties: { dataEntityType: type, dataEntityId: id },
      hChildren: [{ type: "text", value: type }],
    },
  };
}

export function splitMentions(value: string): Array<Text | MentionNode> {
  const parts: Array<Text | MentionNode> = [];
  const pattern = new RegExp(MENTION_TOKEN_PATTERN.source, "g");
  let last = 0;
  for (let match = pattern.exec(value); match !== null; match = pattern.exec(value)) {
    if (match.index > last) parts.push({ type: "text", value: value.slice(last, match.index) });
    parts.push(mentionNode(match[1] ?? "", match[2] ?? ""));
    last = match.index + match[0].length;
  }
  if (last < value.length) parts.push({ type: "text", value: value.slice(last) });
  return parts;
}

export function remarkEntityMentions() {
  return (tree: Root) => {
    visit(tree, "text", (node: Text, index, parent: Parent | undefined) => {
      if (!parent || index === undefined) return;
      const parts = splitMentions(node.value);
      if (parts.length === 1 && parts[0]?.type === "text") return;
      parent.children.splice(index, 1, ...(parts as unknown as PhrasingContent[]));
      // Continue after the inserted nodes.
      return [SKIP, index + parts.length];
    });
  };
}
