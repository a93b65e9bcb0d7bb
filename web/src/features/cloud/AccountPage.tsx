// The account page: the sign-in form while signed out, otherwise the profile with the
// handle, upload mode, sync, export, password and deletion.
import { useState, type ReactNode } from "react";
import { Check, ExternalLink, LogOut, Pencil, RefreshCw, User, X } from "lucide-react";
import { useTranslation, i18n } from "../../i18n/react";
import { invoke } from "../../native";
import { Button, Card, Dialog } from "../../ui";
import { supabase, type CloudClient } from "./client";
import { useAuth } from "./AuthProvider";
import { LoginPanel } from "./LoginPanel";
import {
  exportUserData,
  HANDLE_MAX_LENGTH,
  isValidHandle,
  profileUrl,
  setAllRunsVisibility,
  setHandle,
  useHandleAvailability,
} from "./account";
import { HandleStatus } from "./HandleStatus";
import { UploadModeSelector } from "./UploadModeSelector";
import { clearUploadedRuns, uploadAllRuns, UPLOADED_RUNS_KEY, type SyncResult } from "./upload";
import type { UploadMode } from "./profile";

export function AccountPage({ client = supabase }: { client?: CloudClient | null }) {
  const { t } = useTranslation();
  return (
    <div className="flex max-w-2xl flex-col gap-4">
      <h1 className="text-xl font-semibold">{t("auth.title")}</h1>
      <AccountSection client={client} />
      <p className="text-xs text-gray-500">{t("auth.early_access_disclaimer")}</p>
    </div>
  );
}

export function AccountSection({ client = supabase }: { client?: CloudClient | null }) {
  const { t } = useTranslation();
  const { session } = useAuth();
  const [recovering, setRecovering] = useState(false);
  if (!client || session === undefined) return null;
  return (
    <Card title={t("auth.title")}>
      <p className="text-sm text-gray-400">{t("auth.description")}</p>
      {session === null || recovering ? (
        <LoginPanel client={client} onRecoveryStart={() => setRecovering(true)} onRecoveryComplete={() => setRecovering(false)} />
      ) : (
        <ProfileView client={client} />
      )}
    </Card>
  );
}

type Line = { tone: "ok" | "bad"; text: string } | null;

function Message({ line }: { line: Line }) {
  if (!line) return null;
  return <p className={`text-xs ${line.tone === "ok" ? "text-emerald-400" : "text-red-400"}`}>{line.text}</p>;
}

function Confirm({
  open,
  title,
  children,
  yes,
  danger = false,
  busy = false,
  onYes,
  onNo,
}: {
  open: boolean;
  title: string;
  children: ReactNode;
  yes: string;
  danger?: boolean;
  busy?: boolean;
  onYes: () => void;
  onNo: () => void;
}) {
  const { t } = useTranslation();
  return (
    <Dialog open={open} title={title}>
      <div className="space-y-3 text-sm text-gray-300">{children}</div>
      <div className="mt-4 flex justify-end gap-2">
        <Button disabled={busy} onClick={onNo}>
          {t("auth.delete_confirm_no")}
        </Button>
        <Button variant={danger ? "danger" : "primary"} disabled={busy} onClick={onYes}>
          {busy ? "..." : yes}
        </Button>
      </div>
    </Dialog>
  );
}

export function ProfileView({ client = supabase }: { client?: CloudClient | null }) {
  const { session, profile } = useAuth();
  if (!client || !session) return null;
  const user = session.user;
  const mode: UploadMode = profile?.upload_mode ?? "private";
  const hasPassword = (user.identities ?? []).some((identity) => identity.provider === "email") || Boolean(user.email);
  return (
    <div className="space-y-6" data-testid="profile-view">
      <ProfileHeader client={client} />
      <ModeSection client={client} userId={user.id} mode={mode} />
      {mode !== "private" && <SyncSection client={client} userId={user.id} mode={mode} />}
      <ExportSection client={client} userId={user.id} />
      {hasPassword && <PasswordSection client={client} />}
      <DeleteSection client={client} />
      <span className="sr-only" data-testid="signed-in-as">
        {user.email}
      </span>
    </div>
  );
}

function ProfileHeader({ client }: { client: CloudClient }) {
  const { t } = useTranslation();
  const { session, profile, setProfile } = useAuth();
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const handle = profile?.handle ?? null;
  const available = useHandleAvailability(editing ? text : "", client, handle);
  const email = session?.user.email ?? "";

  const save = async () => {
    if (!profile) return;
    setBusy(true);
    const answer = await setHandle(client, text).catch((e: unknown) => ({ error: e instanceof Error ? e.message : String(e) }));
    setBusy(false);
    if ("error" in answer) {
      setError(answer.error);
      return;
    }
    setProfile({ ...profile, handle: answer.handle });
    setEditing(false);
  };

  return (
    <div className="flex items-start gap-3">
      <div className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-gray-700">
        <User size={18} />
      </div>
      <div className="min-w-0 flex-1">
        {editing ? (
          <div className="space-y-1">
            <div className="flex gap-2">
              <input
                autoFocus
                aria-label={t("auth.change_handle")}
                value={text}
                maxLength={HANDLE_MAX_LENGTH}
                onChange={(event) => {
                  setText(event.target.value);
                  setError(null);
                }}
                onKeyDown={(event) => {
                  if (event.key === "Escape") setEditing(false);
                  if (event.key === "Enter" && isValidHandle(text) && !busy) void save();
                }}
                className="w-48 rounded border border-gray-600 bg-gray-900 px-2 py-1 text-sm"
              />
              <Button
                variant="primary"
                aria-label={t("auth.change_handle")}
                disabled={busy || !isValidHandle(text) || available !== true}
                onClick={() => void save()}
              >
                <Check size={14} />
              </Button>
              <Button
                aria-label={t("auth.delete_confirm_no")}
                onClick={() => {
                  setEditing(false);
                  setError(null);
                }}
              >
                <X size={14} />
              </Button>
            </div>
            <HandleStatus text={text} available={available} error={error} />
          </div>
        ) : (
          <div className="flex items-center gap-2">
            <span className="truncate font-medium" data-testid="display-name">
              {handle ?? email}
            </span>
            <button
              type="button"
              title={t("auth.change_handle")}
              aria-label={t("auth.change_handle")}
              className="text-gray-400 hover:text-gray-200"
              onClick={() => {
                setText(handle ?? "");
                setError(null);
                setEditing(true);
              }}
            >
              <Pencil size={14} />
            </button>
          </div>
        )}
        <p className="truncate text-xs text-gray-400">{email}</p>
      </div>
      {handle && (
        <button
          type="button"
          title={t("auth.view_profile")}
          aria-label={t("auth.view_profile")}
          className="text-gray-400 hover:text-gray-200"
          onClick={() => void invoke("plugin:opener|open_url", { url: profileUrl(handle, i18n.language) }).catch(() => undefined)}
        >
          <ExternalLink size={16} />
        </button>
      )}
      <button
        type="button"
        title={t("auth.sign_out")}
        aria-label={t("auth.sign_out")}
        className="text-gray-400 hover:text-gray-200"
        onClick={() => void client.auth.signOut().catch(() => undefined)}
      >
        <LogOut size={16} />
      </button>
    </div>
  );
}

function ModeSection({ client, userId, mode }: { client: CloudClient; userId: string; mode: UploadMode }) {
  const { t } = useTranslation();
  const { profile, setProfile } = useAuth();
  const [busy, setBusy] = useState(false);
  const [line, setLine] = useState<Line>(null);
  const [asking, setAsking] = useState<UploadMode | null>(null);
  const ok = () => setLine({ tone: "ok", text: t("auth.mode_updated") });
  const bad = () => setLine({ tone: "bad", text: t("auth.mode_error") });

  const storeMode = async (next: UploadMode) => {
    const { error } = await client.from("profiles").update({ upload_mode: next }).eq("id", userId);
    return !error;
  };

  const apply = async (next: UploadMode) => {
    setAsking(null);
    setBusy(true);
    setLine(null);
    try {
      if (!(await storeMode(next))) return bad();
      if (mode === "private") {
        // Leaving private: the rows take the mode, then every pending run goes up with it.
        setProfile(profile && { ...profile, upload_mode: next });
        await setAllRunsVisibility(userId, next, client);
        await uploadAllRuns(userId, null, next, client).then(ok, bad);
      } else {
        const rewritten = await setAllRunsVisibility(userId, next, client);
        setProfile(profile && { ...profile, upload_mode: next });
        if (rewritten) ok();
        else bad();
      }
    } catch {
      bad();
    } finally {
      setBusy(false);
    }
  };

  const choose = (next: UploadMode) => {
    if (next === mode) return;
    if (mode === "private" || next === "private") setAsking(next);
    else void apply(next);
  };

  return (
    <div className="space-y-2">
      <p className="text-sm font-medium">{t("auth.upload_mode_label")}</p>
      {/* until the profile arrives the mode is not known */}
      <UploadModeSelector value={mode} onChange={choose} disabled={busy || !profile} />
      <Message line={line} />
      <Confirm
        open={asking !== null && asking !== "private"}
        title={t("auth.upload_confirm_title")}
        yes={t("auth.upload_confirm_yes")}
        onYes={() => asking && void apply(asking)}
        onNo={() => setAsking(null)}
      >
        <p>{t("auth.upload_confirm_desc")}</p>
      </Confirm>
      <Confirm
        open={asking === "private"}
        title={t("auth.private_confirm_title")}
        yes={t("auth.private_confirm_yes")}
        onYes={() => void apply("private")}
        onNo={() => setAsking(null)}
      >
        <p>{t("auth.private_confirm_desc")}</p>
        <p className="text-amber-400">{t("auth.private_confirm_warning")}</p>
      </Confirm>
    </div>
  );
}

function SyncSection({ client, userId, mode }: { client: CloudClient; userId: string; mode: UploadMode }) {
  const { t } = useTranslation();
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<SyncResult | "error" | null>(null);
  const run = async (force: boolean) => {
    setBusy(true);
    setResult(null);
    if (force) clearUploadedRuns();
    try {
      setResult(await uploadAllRuns(userId, null, mode, client));
    } catch {
      setResult("error");
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="space-y-2">
      <div className="flex gap-2">
        <Button disabled={busy} onClick={() => void run(false)} className="flex items-center gap-1.5">
          <RefreshCw size={14} className={busy ? "animate-spin" : ""} />
          {t("auth.sync_runs")}
        </Button>
        <Button disabled={busy} onClick={() => void run(true)}>
          {t("auth.force_sync")}
        </Button>
      </div>
      {result === "error" && <p className="text-xs text-red-400">{t("auth.sync_error")}</p>}
      {result && result !== "error" && (
        <p className="space-x-1 text-xs" data-testid="sync-result">
          <span className="text-emerald-400">{t("auth.sync_uploaded", { count: result.uploaded })}</span>
          <span className={result.failed > 0 ? "text-red-400" : "text-emerald-400"}>{t("auth.sync_failed", { count: result.failed })}</span>
          {result.alreadySynced > 0 && <span className="text-amber-400">{t("auth.sync_already", { count: result.alreadySynced })}</span>}
        </p>
      )}
    </div>
  );
}

function ExportSection({ client, userId }: { client: CloudClient; userId: string }) {
  const { t } = useTranslation();
  const [busy, setBusy] = useState(false);
  const [line, setLine] = useState<Line>(null);
  const run = async () => {
    setBusy(true);
    setLine(null);
    try {
      if (await exportUserData(userId, client)) setLine({ tone: "ok", text: t("auth.export_success") });
    } catch {
      setLine({ tone: "bad", text: t("auth.export_error") });
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="space-y-1">
      <Button disabled={busy} onClick={() => void run()}>
        {busy ? t("auth.export_loading") : t("auth.export_data")}
      </Button>
      <Message line={line} />
    </div>
  );
}

function PasswordSection({ client }: { client: CloudClient }) {
  const { t } = useTranslation();
  const [first, setFirst] = useState("");
  const [second, setSecond] = useState("");
  const [busy, setBusy] = useState(false);
  const [line, setLine] = useState<Line>(null);
  const submit = async () => {
    if (first.length < 6) return setLine({ tone: "bad", text: t("auth.password_too_short") });
    if (first !== second) return setLine({ tone: "bad", text: t("auth.password_mismatch") });
    setBusy(true);
    try {
      const { error } = await client.auth.updateUser({ password: first });
      if (error) setLine({ tone: "bad", text: t("auth.password_error") });
      else {
        setLine({ tone: "ok", text: t("auth.password_updated") });
        setFirst("");
        setSecond("");
      }
    } catch {
      setLine({ tone: "bad", text: t("auth.password_error") });
    } finally {
      setBusy(false);
    }
  };
  const field = (value: string, set: (v: string) => void, placeholder: string) => (
    <input
      type="password"
      required
      value={value}
      placeholder={placeholder}
      onChange={(event) => {
        set(event.target.value);
        setLine(null);
      }}
      className="w-full rounded border border-gray-600 bg-gray-900 px-3 py-2 text-sm"
    />
  );
  return (
    <form
      className="space-y-2"
      onSubmit={(event) => {
        event.preventDefault();
        void submit();
      }}
    >
      <p className="text-sm font-medium">{t("auth.change_password")}</p>
      {field(first, setFirst, t("auth.new_password_placeholder"))}
      {field(second, setSecond, t("auth.confirm_password_placeholder"))}
      <Button type="submit" disabled={busy || !first || !second}>
        {busy ? "..." : t("auth.save_password")}
      </Button>
      <Message line={line} />
    </form>
  );
}

function DeleteSection({ client }: { client: CloudClient }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const remove = async () => {
    setBusy(true);
    setError(null);
    try {
      const { error: failed } = await client.rpc("delete_own_account");
      if (failed) {
        setError(failed.message);
        return;
      }
      // Only once the backend confirmed: the next account on this installation uploads afresh.
      localStorage.removeItem(UPLOADED_RUNS_KEY);
      await client.auth.signOut().catch(() => undefined);
    } catch (e) {
      setError(e instanceof Error ? e.message : String(e));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div>
      <Button variant="danger" onClick={() => setOpen(true)}>
        {t("auth.delete_account")}
      </Button>
      <Confirm
        open={open}
        danger
        busy={busy}
        title={t("auth.delete_account")}
        yes={t("auth.delete_confirm_yes")}
        onYes={() => void remove()}
        onNo={() => {
          setOpen(false);
          setError(null);
        }}
      >
        <p>{t("auth.delete_confirm")}</p>
        <p className="text-amber-400">{t("auth.delete_stats_warning")}</p>
        {error && <p role="alert" className="text-red-400">{error}</p>}
      </Confirm>
    </div>
  );
}
