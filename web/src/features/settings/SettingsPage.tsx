// The settings page: data source, close behaviour, diagnostics and about.
import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { useNavigate } from "react-router";
import { Bug, ChevronDown, ExternalLink, FileDown, Heart } from "lucide-react";
import { BlueskyIcon, Button, buttonClass, Card, DiscordIcon, GithubIcon, Progress, RadioGroup, ScrollArea, TwitchIcon, YoutubeIcon } from "../../ui";
import { useAppContext, useAppInfo } from "../../app/AppContext";
import { type AppConfig, type CloseBehavior as StoredCloseBehavior, invoke, openRunFolderDialog, type RunDirectoryInfo } from "../../native";
import { errorText } from "../../common/errors";
import { ChangelogList } from "./Changelog";
import { cleanReleaseNotes } from "./changelog";
import { BugReportModal } from "../../stand-ins/cloud";
import { DEVELOPER_NAME, DISCORD_INVITE_URL, LINKS, PELTO_GUIDELINES_URL, PELTO_MOD_PAGE_URL } from "../../common/config";
import { Trans, useTranslation } from "../../i18n/react";
import { exportLogs, formatLogsAsText, logUnhandledRejection, type ExportOutcome } from "../diagnostics";
import { downloadPercent, type UpdaterState } from "../updates";

export type CloseBehavior = StoredCloseBehavior | null;

const SAVED_MS = 2000;
const EXPORT_STATUS_MS = 3000;


/** A timed flag or value that falls back to its rest value after a delay. */
function useTransient<T>(rest: T, ms: number): [T, (value: T) => void] {
  const [value, setValue] = useState<T>(rest);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const show = useCallback(
    (next: T) => {
      clearTimeout(timer.current);
      setValue(next);
      timer.current = setTimeout(() => setValue(rest), ms);
    },
    [rest, ms],
  );
  return [value, show];
}

export function ExternalAnchor({ href, className, children, title }: { href: string; className?: string; children?: ReactNode; title?: string }) {
  return (
    <a href={href} target="_blank" rel="noopener noreferrer" className={className} title={title} aria-label={title}>
      {children}
    </a>
  );
}

const LINK_CLASS = "text-emerald-400 hover:underline";
const MONO = <span className="font-mono text-gray-300" />;


export function SettingsPage() {
  const { t } = useTranslation();
  const context = useAppContext()!;
  const appInfo = useAppInfo();
  const { config, setConfig, updater } = context;
  const [info, setInfo] = useState<RunDirectoryInfo | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [saved, showSaved] = useTransient(false, SAVED_MS);
  const [version, setVersion] = useState<string | null>(null);
  const [closeBehavior, setCloseBehavior] = useState<CloseBehavior | undefined>(undefined);

  const loadInfo = useCallback(() => {
    invoke("get_run_directory_info").then(
      (answer) => {
        setInfo(answer);
        setError(null);
      },
      (failure: unknown) => setError(errorText(failure)),
    );
  }, []);

  useEffect(() => {
    loadInfo();
    appInfo.version().then(setVersion, logUnhandledRejection);
    invoke("get_close_behavior").then(
      (answer) => setCloseBehavior(answer === "minimize" || answer === "quit" ? answer : null),
      logUnhandledRejection,
    );
  }, [loadInfo, appInfo]);

  const applied = (next: AppConfig) => {
    setConfig(next);
    setError(null);
    showSaved(true);
    loadInfo();
  };

  const browse = async () => {
    try {
      const folder = await openRunFolderDialog();
      if (folder === null || folder === undefined) return;
      applied(await invoke("save_custom_path", { path: folder }));
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  const resetToAuto = async () => {
    try {
      const status = await invoke("reset_to_auto_detect");
      if (status.status === "ready") applied(status.config);
      else setConfig(null);
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  const chooseClose = async (value: CloseBehavior) => {
    try {
      await invoke("set_close_behavior", { behavior: value });
      setCloseBehavior(value);
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  const custom = typeof config.custom_history_path === "string" && config.custom_history_path !== "";

  return (
    <div className="max-w-3xl space-y-4">
      <h1 className="text-xl font-semibold">{t("settings.title")}</h1>

      <Card title={t("settings.data_source")}>
        <p className="text-sm text-gray-400">{t("settings.data_source_desc")}</p>
        <p className="text-xs text-gray-500">
          <Trans i18nKey="settings.path_hint" components={[MONO, MONO]} />
        </p>
        <div className="space-y-1 text-sm">
          <div>
            <span className="text-gray-400">{t("settings.mode")}: </span>
            {custom ? t("settings.mode_custom") : t("settings.mode_auto")}
          </div>
          {!custom && config.steam_id !== "" && (
            <>
              <div>
                <span className="text-gray-400">{t("settings.steam_id")}: </span>
                <span className="font-mono text-emerald-400">{config.steam_id}</span>
              </div>
              <div>
                <span className="text-gray-400">{t("settings.profile")}: </span>
                {config.profile}
              </div>
            </>
          )}
          {info && (
            <div>
              <span className="text-gray-400">{t("settings.path")}: </span>
              <span className="font-mono break-all" data-testid="run-path">
                {info.path}
              </span>
            </div>
          )}
        </div>
        {error && (
          <p role="alert" className="text-sm text-red-400">
            {error}
          </p>
        )}
        {saved && <p className="text-sm text-emerald-400">{t("settings.saved")}</p>}
        <div className="flex items-center gap-2">
          <Button onClick={() => void browse()}>{t("settings.browse")}</Button>
          {custom && <Button onClick={() => void resetToAuto()}>{t("settings.reset_auto")}</Button>}
          {info && info.file_count > 0 && (
            <span className="ml-auto text-xs text-gray-400">{t("settings.file_count", { count: info.file_count })}</span>
          )}
        </div>
      </Card>

      <Card title={t("settings.close_behavior")}>
        <p className="text-sm text-gray-400">{t("settings.close_behavior_desc")}</p>
        <RadioGroup<CloseBehavior>
          name="close_behavior"
          options={[
            { key: "ask", value: null, label: t("settings.close_ask") },
            { key: "minimize", value: "minimize", label: t("settings.close_minimize") },
            { key: "quit", value: "quit", label: t("settings.close_quit") },
          ]}
          value={closeBehavior}
          onChange={(value) => void chooseClose(value)}
        />
      </Card>

      <DiagnosticsCard />

      <AboutCard updater={updater} version={version} />
    </div>
  );
}

function DiagnosticsCard() {
  const { t } = useTranslation();
  const [exportStatus, showExportStatus] = useTransient<ExportOutcome | null>(null, EXPORT_STATUS_MS);
  const [logsOpen, setLogsOpen] = useState(false);
  const [logText, setLogText] = useState("");
  const [bugReportOpen, setBugReportOpen] = useState(false);

  const runExport = async () => {
    const outcome = await exportLogs();
    if (outcome) showExportStatus(outcome);
  };

  const toggleLogs = () => {
    if (!logsOpen) setLogText(formatLogsAsText());
    setLogsOpen(!logsOpen);
  };

  const statusStyle: Record<ExportOutcome, [string, string]> = {
    success: ["settings.export_logs_success", "text-emerald-400"],
    error: ["settings.export_logs_error", "text-red-400"],
    empty: ["settings.export_logs_empty", "text-gray-400"],
  };

  return (
    <Card title={t("settings.diagnostics")}>
      <p className="text-sm text-gray-400">{t("settings.diagnostics_desc")}</p>
      <div className="flex flex-wrap items-center gap-2">
        <Button onClick={() => void runExport()} className="flex items-center gap-1.5">
          <FileDown size={14} />
          {t("settings.export_logs")}
        </Button>
        <Button onClick={() => setBugReportOpen(true)} className="flex items-center gap-1.5">
          <Bug size={14} />
          {t("bug_report.title")}
        </Button>
        <Button aria-expanded={logsOpen} onClick={toggleLogs} className="flex items-center gap-1.5">
          <ChevronDown size={14} className={`transition-transform ${logsOpen ? "" : "-rotate-90"}`} />
          {t("settings.view_logs")}
        </Button>
        {exportStatus && (
          <span className={`text-sm ${statusStyle[exportStatus][1]}`}>{t(statusStyle[exportStatus][0])}</span>
        )}
      </div>
      {logsOpen && (
        <textarea
          readOnly
          aria-label={t("settings.view_logs")}
          value={logText}
          className="h-64 w-full resize-y rounded border border-gray-700 bg-gray-900 p-2 font-mono text-xs text-gray-300"
        />
      )}
      <BugReportModal open={bugReportOpen} onClose={() => setBugReportOpen(false)} />
    </Card>
  );
}

function AboutCard({ updater, version }: { updater: UpdaterState; version: string | null }) {
  const { t } = useTranslation();
  const navigate = useNavigate();

  return (
    <Card title={t("settings.about")}>
      <div className="text-sm">
        <span className="text-gray-400">{t("settings.version")}: </span>
        <span className="font-mono">{version ?? "..."}</span>
      </div>

      {updater.isPelto ? <PeltoNotice /> : <UpdateControls updater={updater} />}

      <div className="space-y-2">
        <h3 className="text-sm font-semibold text-gray-300">{t("settings.patch_notes")}</h3>
        <ChangelogList />
      </div>

      {!updater.isPelto && updater.status === "updateAvailable" && updater.dismissed && (
        <Button variant="link" onClick={() => void updater.undismiss()}>
          {t("settings.re_enable_updates")}
        </Button>
      )}

      <div className="space-y-2 text-xs text-gray-400">
        <h3 className="text-sm font-semibold text-gray-300">{t("settings.disclaimer")}</h3>
        <p>
          <Trans
            i18nKey="settings.disclaimer_unofficial"
            components={[
              <ExternalAnchor href={LINKS.gameMaker} className={LINK_CLASS} />,
              <ExternalAnchor href={LINKS.storePage} className={LINK_CLASS} />,
            ]}
          />
        </p>
        <p>
          <Trans
            i18nKey="settings.disclaimer_trademark"
            components={[<ExternalAnchor href={LINKS.gameMaker} className={LINK_CLASS} />]}
          />
        </p>
        <p>
          <Trans
            i18nKey="settings.disclaimer_codex"
            components={[<ExternalAnchor href={LINKS.cardImages} className={LINK_CLASS} />, MONO]}
          />
        </p>
      </div>

      <div className="space-y-1">
        <h3 className="text-sm font-semibold text-gray-300">{t("settings.useful_links")}</h3>
        <ul className="space-y-0.5 text-sm">
          {(
            [
              [LINKS.gameMaker, "settings.link_megacrit"],
              [LINKS.gamePage, "settings.link_sts"],
              [LINKS.cardImages, "settings.link_spirecodex"],
              [LINKS.forum, "settings.link_reddit"],
            ] as const
          ).map(([href, key]) => (
            <li key={key}>
              <ExternalAnchor href={href} className={LINK_CLASS}>
                {t(key)}
              </ExternalAnchor>
            </li>
          ))}
        </ul>
      </div>

      <div className="space-y-2">
        <h3 className="text-sm font-semibold text-gray-300">{t("settings.about_dev")}</h3>
        <p className="text-sm text-gray-400">
          <Trans
            i18nKey="settings.about_dev_bio"
            values={{ developer: DEVELOPER_NAME }}
            components={[<ExternalAnchor href={LINKS.github} className={LINK_CLASS} />]}
          />
        </p>
        <div className="flex items-center gap-3 text-gray-400">
          {(
            [
              ["GitHub", LINKS.github, <GithubIcon />],
              ["Bluesky", LINKS.bluesky, <BlueskyIcon />],
              ["Twitch", LINKS.twitch, <TwitchIcon />],
              ["YouTube", LINKS.youtube, <YoutubeIcon />],
              ["Ko-fi", LINKS.kofi, <Heart size={18} />],
              ["Discord", DISCORD_INVITE_URL, <DiscordIcon size={20} />],
            ] as const
          ).map(([name, href, icon]) => (
            <ExternalAnchor key={name} href={href} title={name} className="hover:text-gray-100">
              {icon}
            </ExternalAnchor>
          ))}
        </div>
      </div>

      <Button variant="link" onClick={() => void navigate("/privacy")}>
        {t("settings.privacy_policy")}
      </Button>

      {!updater.isPelto && updater.status === "checkFailed" && <UpdaterDiagnostic updater={updater} />}
    </Card>
  );
}

function PeltoNotice() {
  const { t } = useTranslation();
  return (
    <div className="space-y-2 rounded border border-gray-700 bg-gray-900 p-3 text-sm">
      <div className="font-semibold">{t("settings.pelto_title")}</div>
      <p className="text-gray-400">{t("settings.pelto_body")}</p>
      <ExternalAnchor
        href={PELTO_MOD_PAGE_URL}
        className={buttonClass("secondary", "sm", "inline-flex items-center gap-1.5")}
      >
        <ExternalLink size={14} />
        {t("settings.pelto_check_updates")}
      </ExternalAnchor>
      <div>
        <ExternalAnchor href={PELTO_GUIDELINES_URL} className={`text-xs ${LINK_CLASS}`}>
          {t("settings.pelto_tos_link")}
        </ExternalAnchor>
      </div>
    </div>
  );
}

function UpdateControls({ updater }: { updater: UpdaterState }) {
  const { t } = useTranslation();
  const { status } = updater;
  const busy = status === "checking" || status === "downloading" || status === "installing";
  const percent = downloadPercent(updater);
  const notes = status === "updateAvailable" && updater.releaseNotes ? cleanReleaseNotes(updater.releaseNotes) : null;

  return (
    <div className="space-y-2 text-sm">
      <div className="flex flex-wrap items-center gap-3">
        <Button disabled={busy} onClick={() => void updater.checkForUpdate()} className="disabled:opacity-50">
          {t("settings.check_updates")}
        </Button>
        {status === "checking" && <span className="text-gray-400">{t("settings.checking")}</span>}
        {status === "upToDate" && <span className="text-gray-400">{t("settings.up_to_date")}</span>}
        {status === "updateAvailable" && (
          <>
            <span className="text-amber-400">{t("settings.update_available", { version: updater.availableVersion })}</span>
            <button
              type="button"
              onClick={() => void (updater.isPortable ? updater.openPortableDownload() : updater.downloadAndInstall())}
              className="rounded bg-amber-500 px-3 py-1 text-xs font-semibold text-gray-950 hover:bg-amber-400"
            >
              {updater.isPortable ? t("settings.download_update") : t("settings.update_now")}
            </button>
          </>
        )}
        {status === "checkFailed" && (
          <span className="text-gray-400">
            {t("settings.check_failed")}
            {updater.checkError && (
              <span className="ml-2 font-mono text-xs text-red-400">{updater.checkError}</span>
            )}
          </span>
        )}
      </div>
      {(status === "downloading" || status === "installing") && (
        <div className="space-y-1">
          <div className="flex justify-between text-xs text-gray-400">
            <span>{status === "installing" ? t("settings.installing") : t("settings.downloading")}</span>
            {percent !== null && <span>{percent}%</span>}
          </div>
          <Progress percent={percent} />
        </div>
      )}
      {status === "error" && (
        <div className="text-red-400">
          {t("settings.update_failed", { message: updater.errorMessage })}{" "}
          <Button variant="link" onClick={() => void updater.retry()}>
            {t("settings.retry")}
          </Button>
        </div>
      )}
      {updater.lastCheckedAt && status !== "checking" && (
        <div className="text-xs text-gray-500">
          {t("settings.last_checked", { time: updater.lastCheckedAt.toLocaleTimeString() })}
        </div>
      )}
      {notes && (
        <ScrollArea className="max-h-48 overflow-y-auto rounded border border-gray-700 bg-gray-900 p-3">
          <div className="mb-1 font-semibold">{t("settings.whats_new", { version: updater.availableVersion })}</div>
          <ul className="space-y-0.5 text-gray-300" data-testid="release-notes">
            {notes.map((line, i) => (
              <li key={i}>• {line}</li>
            ))}
          </ul>
        </ScrollArea>
      )}
    </div>
  );
}

function UpdaterDiagnostic({ updater }: { updater: UpdaterState }) {
  const { t } = useTranslation();
  const [running, setRunning] = useState(false);
  const [result, setResult] = useState<{ url: string; results: string[] } | null>(null);

  const run = async () => {
    setRunning(true);
    setResult(null);
    try {
      setResult(await updater.diagnoseUpdater());
    } catch (failure) {
      const message = failure instanceof Error && failure.message ? failure.message : String(failure);
      setResult({ url: "?", results: [`Diagnostic error: ${message}`] });
    } finally {
      setRunning(false);
    }
  };

  return (
    <div className="space-y-1 text-xs">
      <Button variant="link" disabled={running} onClick={() => void run()} className="disabled:opacity-50">
        {running ? t("settings.diagnostic_running") : t("settings.run_diagnostic")}
      </Button>
      {result && (
        <div className="space-y-0.5 font-mono text-gray-400" data-testid="diagnostic">
          <div>
            {t("settings.endpoint")} {result.url}
          </div>
          {result.results.map((line, i) => (
            <div key={i}>{line}</div>
          ))}
        </div>
      )}
    </div>
  );
}
