// The bug report: category, description, optional logs and screenshots, sent in one
// multipart request to the backend's "report-bug" function.
import { useEffect, useRef, useState } from "react";
import { Bug, ImagePlus, Trash2, X } from "lucide-react";
import { FunctionsHttpError } from "@supabase/supabase-js";
import { useTranslation, i18n } from "../../i18n/react";
import { appVersion } from "../../native";
import { Button } from "../../ui";
import { formatLogsAsText } from "../diagnostics";
import { supabase, type CloudClient } from "./client";
import { useAuth } from "./AuthProvider";
import { useAppContext } from "../../app/AppContext";

export const BUG_REPORT_TYPES = ["upload", "display", "stats", "account", "translation", "performance", "crash", "other"] as const;
export type BugReportType = (typeof BUG_REPORT_TYPES)[number];
export const BUG_REPORT_MAX_BYTES = 25 * 1024 * 1024;

type Status = null | "sending" | "sent" | "rate_limited" | "error";

export interface BugReportContext {
  appVersion: string;
  os: string;
  language: string;
  handle: string;
}

/** The form's fields in the order the backend reads them; "logs" only when asked for. */
export function buildBugReportForm(
  type: BugReportType,
  description: string,
  context: BugReportContext,
  logs: string | null,
  screenshots: readonly File[],
): FormData {
  const form = new FormData();
  form.append("type", type);
  form.append("description", description);
  form.append("context", JSON.stringify(context));
  if (logs !== null) form.append("logs", logs);
  for (const file of screenshots) form.append("screenshots", file, file.name);
  return form;
}

function Thumbnail({ file, onRemove, label }: { file: File; onRemove: () => void; label: string }) {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    const address = URL.createObjectURL(file);
    setUrl(address);
    return () => URL.revokeObjectURL(address);
  }, [file]);
  return (
    <div className="relative h-16 w-16 overflow-hidden rounded border border-gray-700">
      {url && <img src={url} alt={file.name} className="h-full w-full object-cover" />}
      <button type="button" aria-label={label} onClick={onRemove} className="absolute top-0.5 right-0.5 rounded bg-black/70 p-0.5 text-red-300">
        <Trash2 size={12} />
      </button>
    </div>
  );
}

export function BugReportModal({ open, onClose, client = supabase }: { open: boolean; onClose: () => void; client?: CloudClient | null }) {
  const { t } = useTranslation();
  const { session, profile } = useAuth();
  const [type, setType] = useState<BugReportType>("other");
  const [description, setDescription] = useState("");
  const [includeLogs, setIncludeLogs] = useState(true);
  const [screenshots, setScreenshots] = useState<{ id: number; file: File }[]>([]);
  const [status, setStatus] = useState<Status>(null);
  const [retryAfter, setRetryAfter] = useState<string | null>(null);
  const [version, setVersion] = useState("");
  const nextId = useRef(0);
  const picker = useRef<HTMLInputElement>(null);

  const app = useAppContext();
  useEffect(() => {
    // The frame's shared answer when there is one, so the version is asked once per window.
    (app?.appInfo ? app.appInfo.version() : appVersion()).then(
      (v) => setVersion(v),
      () => undefined,
    );
    // eslint-disable-next-line react-hooks/exhaustive-deps -- asked once, when first mounted
  }, []);

  useEffect(() => {
    if (!open) return;
    setType("other");
    setDescription("");
    setIncludeLogs(true);
    setScreenshots([]);
    setStatus(null);
    setRetryAfter(null);
  }, [open]);

  if (!open) return null;

  const user = profile?.handle || session?.user.email || "";
  const totalBytes = screenshots.reduce((sum, s) => sum + s.file.size, 0);
  const tooLarge = totalBytes > BUG_REPORT_MAX_BYTES;
  const canSend = description.trim() !== "" && !tooLarge && (status === null || status === "error");

  const send = async () => {
    if (!canSend || !client) return;
    setStatus("sending");
    const context: BugReportContext = { appVersion: version, os: navigator.userAgent, language: i18n.language, handle: user };
    const form = buildBugReportForm(type, description, context, includeLogs ? formatLogsAsText() : null, screenshots.map((s) => s.file));
    try {
      const { error } = await client.functions.invoke("report-bug", { body: form });
      if (!error) return setStatus("sent");
      const response = error instanceof FunctionsHttpError ? (error.context as Response) : null;
      if (response?.status === 429) {
        let body: { retry_after?: unknown } = {};
        try {
          body = (await response.json()) as { retry_after?: unknown };
        } catch {
          // a body that is not JSON carries no time
        }
        setRetryAfter(typeof body?.retry_after === "string" ? body.retry_after : null);
        setStatus("rate_limited");
        return;
      }
      setStatus("error");
    } catch {
      setStatus("error");
    }
  };

  return (
    <div className="fixed inset-0 z-[100] flex items-center justify-center bg-black/60">
      <div role="dialog" aria-modal="true" aria-label={t("bug_report.title")} className="mx-4 max-h-[90vh] w-full max-w-lg space-y-3 overflow-y-auto rounded-lg border border-gray-700 bg-gray-800 p-5 text-gray-100 shadow-xl">
        <div className="flex items-center gap-2">
          <Bug size={16} className="text-red-400" />
          <h2 className="flex-1 text-sm font-medium">{t("bug_report.title")}</h2>
          <button type="button" aria-label={t("bug_report.close")} onClick={onClose} className="text-gray-400 hover:text-gray-200">
            <X size={16} />
          </button>
        </div>
        {status === "sent" ? (
          <div className="space-y-3">
            <p className="text-sm text-emerald-400">{t("bug_report.success")}</p>
            <Button onClick={onClose}>{t("bug_report.close")}</Button>
          </div>
        ) : (
          <div className="space-y-3 text-sm">
            <label className="block space-y-1">
              <span className="text-xs text-gray-400">{t("bug_report.type_label")}</span>
              <select value={type} onChange={(e) => setType(e.target.value as BugReportType)} className="h-8 w-full cursor-pointer appearance-none rounded border border-gray-600 bg-gray-900 px-2 text-sm text-gray-100 outline-none">
                {BUG_REPORT_TYPES.map((key) => (
                  <option key={key} value={key}>
                    {t(`bug_report.type_${key}`)}
                  </option>
                ))}
              </select>
            </label>
            <label className="block space-y-1">
              <span className="text-xs text-gray-400">{t("bug_report.description_label")}</span>
              <textarea
                rows={4}
                value={description}
                placeholder={t("bug_report.description_placeholder")}
                onChange={(e) => setDescription(e.target.value)}
                className="w-full rounded border border-gray-600 bg-gray-900 px-2 py-1.5"
              />
            </label>
            <label className="flex items-center gap-2">
              <input type="checkbox" checked={includeLogs} onChange={(e) => setIncludeLogs(e.target.checked)} />
              {t("bug_report.include_logs")}
            </label>
            <div className="space-y-2">
              <div className="flex flex-wrap gap-2">
                {screenshots.map((s) => (
                  <Thumbnail
                    key={s.id}
                    file={s.file}
                    label={t("bug_report.close")}
                    onRemove={() => setScreenshots((list) => list.filter((x) => x.id !== s.id))}
                  />
                ))}
              </div>
              <input
                ref={picker}
                type="file"
                accept="image/*"
                multiple
                hidden
                data-testid="screenshot-picker"
                onChange={(e) => {
                  const files = [...(e.target.files ?? [])];
                  setScreenshots((list) => [...list, ...files.map((file) => ({ id: nextId.current++, file }))]);
                  e.target.value = "";
                }}
              />
              <Button onClick={() => picker.current?.click()} className="flex items-center gap-1.5">
                <ImagePlus size={14} />
                {t("bug_report.add_screenshot")}
              </Button>
              {tooLarge && <p className="text-xs text-red-400">{t("bug_report.size_exceeded")}</p>}
            </div>
            <div className="space-y-0.5 rounded bg-gray-900 p-2 text-xs text-gray-400" data-testid="bug-context">
              <p>
                {t("bug_report.context_version")}: {version || "?"}
              </p>
              <p>
                {t("bug_report.context_language")}: {i18n.language}
              </p>
              <p>
                {t("bug_report.context_user")}: {user || "?"}
              </p>
            </div>
            {status === "rate_limited" && (
              <p role="alert" className="text-xs text-red-400">
                {t("bug_report.rate_limited")}
                {retryAfter && ` (${t("bug_report.retry_after")} ${new Date(retryAfter).toLocaleTimeString()})`}
              </p>
            )}
            {status === "error" && (
              <p role="alert" className="text-xs text-red-400">
                {t("bug_report.error")}
              </p>
            )}
            <Button variant="primary" disabled={!canSend} onClick={() => void send()}>
              {status === "sending" ? t("bug_report.sending") : t("bug_report.submit")}
            </Button>
          </div>
        )}
      </div>
    </div>
  );
}
