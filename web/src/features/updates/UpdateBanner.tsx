// The two places outside the settings page that offer an update: the title bar's pill
// and the banner over the top of the window.
import { useEffect, useState } from "react";
import { Download, X } from "lucide-react";
import { useAppContext } from "../../app/AppContext";
import { Progress } from "../../ui";
import { useTranslation } from "../../i18n/react";
import { downloadPercent, updateVisibility, type UpdaterState } from "./updater";

export const PILL_WIDEN_MS = 60_000;

const offer = (updater: UpdaterState) =>
  void (updater.isPortable ? updater.openPortableDownload() : updater.downloadAndInstall());

export function UpdatePill({ updater }: { updater: UpdaterState }) {
  const shown = updateVisibility(updater).pill;
  const [wide, setWide] = useState(false);
  const [pulsing, setPulsing] = useState(true);

  useEffect(() => {
    setWide(false);
    setPulsing(true);
    if (!shown) return;
    const widen = setTimeout(() => setWide(true), PILL_WIDEN_MS);
    const settle = setTimeout(() => setPulsing(false), 3000);
    return () => {
      clearTimeout(widen);
      clearTimeout(settle);
    };
  }, [shown]);

  if (!shown) return null;
  return (
    <button
      type="button"
      tabIndex={-1}
      title={`Update ${updater.availableVersion ?? ""}`}
      aria-label={`Update ${updater.availableVersion ?? ""}`}
      onClick={() => offer(updater)}
      className={`relative mx-1 flex h-6 items-center justify-center gap-1 rounded bg-amber-500/20 text-amber-400 transition-all duration-300 hover:bg-amber-500/30 ${
        wide ? "px-2" : "w-9"
      }`}
    >
      {pulsing && (
        <span
          data-testid="pill-pulse"
          className="absolute inset-0 m-auto h-4 w-4 animate-ping rounded-full bg-amber-400/60"
          style={{ animationDuration: "1s", animationIterationCount: 3 }}
        />
      )}
      <Download size={12} strokeWidth={3} className="relative" />
      {/* eslint-disable-next-line varn/no-literal-text -- the pill's word is English in every language */}
      {wide && <span className="text-[10px] font-bold">update</span>}
    </button>
  );
}

export function UpdateBanner() {
  const { t } = useTranslation();
  const updater = useAppContext()?.updater;
  if (!updater || !updateVisibility(updater).banner) return null;
  const { status } = updater;
  const percent = downloadPercent(updater);

  const dismiss = (
    <button
      type="button"
      // eslint-disable-next-line varn/no-literal-text -- an accessible name only, English by design
      aria-label="Dismiss"
      onClick={() => void updater.dismiss()}
      className="rounded p-1 text-amber-200/70 hover:bg-amber-500/20 hover:text-amber-100"
    >
      <X size={14} />
    </button>
  );

  // Laid over the page just under the title bar (24 px), whose window buttons and drag
  // region stay reachable.
  return (
    <div
      role="status"
      className="fixed inset-x-0 top-6 z-[60] flex items-center gap-3 border-b border-amber-500/40 bg-amber-500/15 px-4 py-1.5 text-sm text-amber-100 backdrop-blur-md"
    >
      {status === "updateAvailable" && (
        <>
          <span className="flex-1">{t("settings.update_available", { version: updater.availableVersion })}</span>
          <button
            type="button"
            onClick={() => offer(updater)}
            className="rounded bg-amber-500 px-3 py-0.5 text-xs font-semibold text-gray-950 hover:bg-amber-400"
          >
            {updater.isPortable ? t("settings.download_update") : t("settings.update_now")}
          </button>
          {dismiss}
        </>
      )}
      {(status === "downloading" || status === "installing") && (
        <>
          <span>{status === "installing" ? t("settings.installing") : t("settings.downloading")}</span>
          <div className="flex-1">
            <Progress percent={percent} />
          </div>
          {percent !== null && <span className="tabular-nums">{percent}%</span>}
        </>
      )}
      {status === "error" && (
        <>
          <span className="flex-1 text-red-300">{t("settings.update_failed", { message: updater.errorMessage })}</span>
          <button
            type="button"
            onClick={() => void updater.retry()}
            className="rounded border border-amber-400/60 px-3 py-0.5 text-xs hover:bg-amber-500/20"
          >
            {t("settings.retry")}
          </button>
          {dismiss}
        </>
      )}
    </div>
  );
}
