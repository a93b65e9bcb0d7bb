// The run page's cloud features: the public notes block and the share button.
import { lazy, Suspense, useEffect, useRef, useState } from "react";
import { CheckCheck, Info, Pencil, Plus, Share2 } from "lucide-react";
import { useTranslation } from "../../i18n/react";
import { invoke } from "../../native";
import { RunNotesView, Skeleton } from "../../ui";
import { shareLink } from "./cloudNotes";

const RunNotesEditor = lazy(() => import("./RunNotesEditor").then((module) => ({ default: module.RunNotesEditor })));

export const COPIED_MS = 2000;

const DISCLAIMER =
  "Your notes are public and visible to all users. Please be respectful: no insults, discriminatory content, harassment, or malicious links. Any violation may result in the removal of your notes or the suspension of your account.";

function openLink(url: string) {
  void invoke("plugin:opener|open_url", { url }).catch((error: unknown) =>
    console.error("[varn] open_url failed:", error instanceof Error ? error.message : String(error)),
  );
}

export interface RunNotesBlockProps {
  notes: string | null;
  /** Stores the notes; resolves true once written. */
  onSave: (notes: string | null) => Promise<boolean>;
}

/** Shown only for a run with a cloud row; the page keys it by run, so edit mode never outlives its run. */
export function RunNotesBlock({ notes, onSave }: RunNotesBlockProps) {
  const { t } = useTranslation();
  const [editing, setEditing] = useState(false);

  if (editing) {
    return (
      <div className="space-y-2" data-testid="run-notes-block" data-state="edit">
        <div className="flex items-start gap-2 rounded-lg border border-blue-500/30 bg-blue-500/10 px-3 py-2 text-xs text-blue-200">
          <Info size={14} className="mt-0.5 shrink-0" aria-hidden />
          <span>{t("run_detail.notes_disclaimer", DISCLAIMER)}</span>
        </div>
        <Suspense fallback={<Skeleton className="w-full" style={{ height: "12rem" }} />}>
          <RunNotesEditor
            initialValue={notes ?? ""}
            onSave={async (value) => {
              if (await onSave(value)) setEditing(false);
            }}
            onCancel={() => setEditing(false)}
            labels={{
              save: t("run_detail.notes_save", "Save"),
              saving: t("run_detail.notes_saving", "Saving…"),
              cancel: t("run_detail.notes_cancel", "Cancel"),
            }}
          />
        </Suspense>
      </div>
    );
  }
  if (notes) {
    return (
      <div className="relative" data-testid="run-notes-block" data-state="notes">
        <RunNotesView notes={notes} onOpenLink={openLink} />
        <button
          type="button"
          onClick={() => setEditing(true)}
          title={t("run_detail.notes_edit", "Edit notes")}
          aria-label={t("run_detail.notes_edit", "Edit notes")}
          className="absolute top-2 right-2 rounded p-1 text-gray-400 hover:bg-gray-700 hover:text-white"
        >
          <Pencil size={14} />
        </button>
      </div>
    );
  }
  return (
    <button
      type="button"
      data-testid="run-notes-block"
      data-state="empty"
      onClick={() => setEditing(true)}
      className="flex w-full items-center justify-center gap-2 rounded-lg border border-dashed border-gray-600 px-4 py-3 text-sm text-gray-400 hover:border-gray-500 hover:text-gray-200"
    >
      <Plus size={16} />
      {t("run_detail.notes_add", "Add a note")}
    </button>
  );
}

/** Copies the share link; the copied state lasts two seconds from the first copy. */
export function ShareButton({ shareId }: { shareId: string }) {
  const { t } = useTranslation();
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );
  const copy = () =>
    // A refused write is left to the shell's handler of unhandled failures.
    navigator.clipboard.writeText(shareLink(shareId)).then(() => {
      if (timer.current !== null) return;
      setCopied(true);
      timer.current = setTimeout(() => {
        timer.current = null;
        setCopied(false);
      }, COPIED_MS);
    });
  return (
    <button
      type="button"
      data-testid="share-run"
      onClick={() => void copy()}
      title={t("run_detail.share")}
      className={`inline-flex items-center gap-1.5 rounded px-2 py-1 text-sm hover:bg-gray-800 ${copied ? "text-emerald-400" : "text-gray-300 hover:text-white"}`}
    >
      {copied ? <CheckCheck size={16} /> : <Share2 size={16} />}
      {copied ? t("run_detail.link_copied") : t("run_detail.share")}
    </button>
  );
}
