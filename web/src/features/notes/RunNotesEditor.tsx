/* eslint-disable varn/no-literal-text -- the editor's toolbar, hint and button names are fixed English texts in every language */
// The notes editor, loaded only when a user first edits notes: Markdown in, Markdown out,
// with entity mentions picked after "@".
import { EditorContent, useEditor, type Editor } from "@tiptap/react";
import StarterKit from "@tiptap/starter-kit";
import {
  Bold,
  Code2,
  Heading1,
  Heading2,
  Heading3,
  Italic,
  List,
  ListOrdered,
  Quote,
  Save,
  X,
  type LucideIcon,
} from "lucide-react";
import { useState } from "react";
import { Markdown } from "tiptap-markdown";
import { NOTES_PROSE_CLASS } from "../../ui";
import { EntityMention } from "./entityMention";

export const MENTION_HINT_KEY = "varn-mention-hint-dismissed";
export const NOTES_MAX_LENGTH = 5000;

export interface RunNotesEditorProps {
  initialValue?: string;
  onSave: (notes: string | null) => Promise<void>;
  onCancel?: () => void;
  maxLength?: number;
  labels?: { save?: string; saving?: string; cancel?: string };
}

export function markdownOf(editor: Editor): string {
  return (editor.storage as unknown as { markdown: { getMarkdown(): string } }).markdown.getMarkdown();
}

interface ToolButton {
  title: string;
  icon: LucideIcon;
  active: (editor: Editor) => boolean;
  run: (editor: Editor) => void;
}

const GROUPS: ToolButton[][] = [
  [
    { title: "Bold", icon: Bold, active: (e) => e.isActive("bold"), run: (e) => e.chain().focus().toggleBold().run() },
    { title: "Italic", icon: Italic, active: (e) => e.isActive("italic"), run: (e) => e.chain().focus().toggleItalic().run() },
  ],
  ([1, 2, 3] as const).map((level) => ({
    title: `Heading ${level}`,
    icon: [Heading1, Heading2, Heading3][level - 1]!,
    active: (e: Editor) => e.isActive("heading", { level }),
    run: (e: Editor) => e.chain().focus().toggleHeading({ level }).run(),
  })),
  [
    { title: "Bullet list", icon: List, active: (e) => e.isActive("bulletList"), run: (e) => e.chain().focus().toggleBulletList().run() },
    { title: "Ordered list", icon: ListOrdered, active: (e) => e.isActive("orderedList"), run: (e) => e.chain().focus().toggleOrderedList().run() },
  ],
  [
    { title: "Blockquote", icon: Quote, active: (e) => e.isActive("blockquote"), run: (e) => e.chain().focus().toggleBlockquote().run() },
    { title: "Code block", icon: Code2, active: (e) => e.isActive("codeBlock"), run: (e) => e.chain().focus().toggleCodeBlock().run() },
  ],
];

function EditorToolbar({ editor }: { editor: Editor | null }) {
  if (!editor) return null;
  return (
    <div className="flex flex-wrap items-center gap-1 border-b border-gray-700 px-2 py-1" data-editor-toolbar>
      {GROUPS.map((group, index) => (
        <div key={index} className={`flex items-center gap-0.5 ${index > 0 ? "border-l border-gray-700 pl-1" : ""}`}>
          {group.map(({ title, icon: Icon, active, run }) => (
            <button
              key={title}
              type="button"
              title={title}
              aria-label={title}
              aria-pressed={active(editor)}
              onClick={() => run(editor)}
              className={`rounded p-1 ${active(editor) ? "bg-gray-700 text-white" : "text-gray-400 hover:bg-gray-800 hover:text-gray-200"}`}
            >
              <Icon size={14} />
            </button>
          ))}
        </div>
      ))}
      <span className="ml-2 text-xs text-gray-500" title="Type @ to mention a card, relic, monster or potion">
        @ mention
      </span>
    </div>
  );
}

function readDismissed(): boolean {
  try {
    return localStorage.getItem(MENTION_HINT_KEY) === "1";
  } catch {
    return false;
  }
}

function MentionHint() {
  const [dismissed, setDismissed] = useState(readDismissed);
  if (dismissed) return null;
  const close = () => {
    setDismissed(true);
    try {
      localStorage.setItem(MENTION_HINT_KEY, "1");
    } catch {
      // Only the hint depends on storage; it stays closed for this editor.
    }
  };
  return (
    <div data-mention-hint className="flex items-center gap-2 border-b border-blue-500/20 bg-blue-500/10 px-3 py-1.5 text-xs text-blue-200">
      <span className="flex-1">
        Type <kbd className="rounded border border-blue-400/40 px-1 font-mono">@</kbd> to mention a card, relic, monster or potion — it will be
        highlighted with a tooltip.
      </span>
      <button type="button" aria-label="Close" onClick={close} className="rounded p-0.5 hover:bg-blue-500/20">
        <X size={12} />
      </button>
    </div>
  );
}

export function RunNotesEditor({ initialValue = "", onSave, onCancel, maxLength = NOTES_MAX_LENGTH, labels = {} }: RunNotesEditorProps) {
  const [markdown, setMarkdown] = useState(initialValue);
  const [saving, setSaving] = useState(false);
  const editor = useEditor({
    extensions: [
      StarterKit.configure({ heading: { levels: [1, 2, 3] }, link: { openOnClick: false } }),
      Markdown,
      EntityMention,
    ],
    content: initialValue,
    shouldRerenderOnTransaction: true,
    editorProps: { attributes: { class: `${NOTES_PROSE_CLASS} min-h-[120px] px-3 py-2 focus:outline-none`, "data-notes-editor": "" } },
    onCreate: ({ editor: created }) => setMarkdown(markdownOf(created)),
    onUpdate: ({ editor: changed }) => setMarkdown(markdownOf(changed)),
  });
  const tooLong = markdown.length > maxLength;

  const save = async () => {
    if (!editor || tooLong) return;
    const value = markdownOf(editor);
    setSaving(true);
    try {
      await onSave(value === "" ? null : value);
    } finally {
      setSaving(false);
    }
  };

  return (
    <div className="overflow-hidden rounded-lg border border-gray-700 bg-gray-900/60" data-testid="run-notes-editor">
      <EditorToolbar editor={editor} />
      <MentionHint />
      <EditorContent editor={editor} />
      <div className="flex items-center justify-between border-t border-gray-700 px-3 py-1.5">
        <span data-notes-counter className={`text-xs ${tooLong ? "text-red-400" : "text-gray-500"}`}>
          {markdown.length} / {maxLength}
        </span>
        <div className="flex gap-2">
          {onCancel && (
            <button
              type="button"
              onClick={onCancel}
              disabled={saving}
              className="inline-flex items-center gap-1 rounded px-2 py-1 text-sm text-gray-300 hover:bg-gray-800 disabled:opacity-50"
            >
              <X size={14} />
              {labels.cancel ?? "Cancel"}
            </button>
          )}
          <button
            type="button"
            data-notes-save
            onClick={() => void save()}
            disabled={saving || tooLong}
            className="inline-flex items-center gap-1 rounded bg-blue-600 px-2 py-1 text-sm text-white hover:bg-blue-500 disabled:opacity-50"
          >
            <Save size={14} />
            {saving ? (labels.saving ?? "Saving…") : (labels.save ?? "Save")}
          </button>
        </div>
      </div>
    </div>
  );
}
