// Read-only run notes: other players' text, so only an allow-list of Markdown survives and
// nothing is ever interpreted as HTML.
import type { ComponentProps, MouseEvent } from "react";
import Markdown, { type Components } from "react-markdown";
import rehypeSanitize from "rehype-sanitize";
import { EntityChip } from "../entities/EntityChip";
import { NOTES_SANITIZE_SCHEMA, safeLinkTarget, toMentionTokens } from "./notesFormat";
import { remarkEntityMentions } from "./remarkEntityMentions";

export const NOTES_PROSE_CLASS =
  "prose prose-invert prose-sm max-w-none prose-headings:text-gray-200 prose-p:text-gray-300 prose-li:text-gray-300 " +
  "prose-blockquote:text-gray-400 prose-blockquote:border-gray-600 prose-code:rounded prose-code:bg-gray-800 prose-code:px-1 " +
  "prose-code:text-amber-300 prose-code:before:content-none prose-code:after:content-none prose-pre:border " +
  "prose-pre:border-gray-700 prose-pre:bg-gray-950";

const LINK_CLASS = "text-blue-400 no-underline hover:underline";

export interface RunNotesViewProps {
  notes: string | null | undefined;
  /** Without the frame, for tooltips. */
  bare?: boolean;
  /** Opens an allowed address outside the interface; links never navigate by themselves. */
  onOpenLink?: (url: string) => void;
}

function components(onOpenLink: ((url: string) => void) | undefined): Components {
  return {
    a({ href, children }: ComponentProps<"a">) {
      const target = safeLinkTarget(href);
      if (target === null) return <a className={LINK_CLASS}>{children}</a>;
      const open = (event: MouseEvent) => {
        event.preventDefault();
        onOpenLink?.(target);
      };
      return (
        <a href={target} target="_blank" rel="noopener noreferrer" className={LINK_CLASS} onClick={open}>
          {children}
        </a>
      );
    },
    span({ node, children }) {
      const type = node?.properties?.dataEntityType;
      const id = node?.properties?.dataEntityId;
      if (typeof type === "string" && typeof id === "string") return <EntityChip entityType={type} entityId={id} />;
      return <span>{children}</span>;
    },
  };
}

export function RunNotesView({ notes, bare = false, onOpenLink }: RunNotesViewProps) {
  if (!notes) return null;
  const body = (
    <div className={NOTES_PROSE_CLASS} data-notes-view>
      <Markdown
        skipHtml
        remarkPlugins={[remarkEntityMentions]}
        rehypePlugins={[[rehypeSanitize, NOTES_SANITIZE_SCHEMA]]}
        components={components(onOpenLink)}
      >
        {toMentionTokens(notes)}
      </Markdown>
    </div>
  );
  if (bare) return body;
  return <div className="rounded-lg border border-gray-700 bg-gray-800/50 p-4">{body}</div>;
}
