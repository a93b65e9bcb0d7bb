import { useEffect, useState, type MouseEvent } from "react";
import { Bug, Copy, Minus, Square, X } from "lucide-react";
import { unlistenLater } from "./bridge";
import { BugReportModal } from "./cloud";
import { useTranslation } from "./i18n";
import { currentWindow } from "./native";
import { UpdatePill } from "./UpdateBanner";
import { useAppContext } from "./AppContext";

const ignore = () => {};

export function TitleBar() {
  const { t } = useTranslation();
  const updater = useAppContext()?.updater;
  const [maximized, setMaximized] = useState(false);
  const [bugReportOpen, setBugReportOpen] = useState(false);

  useEffect(() => {
    const refresh = () => {
      currentWindow.isMaximized().then(setMaximized, ignore);
    };
    refresh();
    const subscription = currentWindow.onResized(refresh);
    subscription.catch(ignore);
    return () => unlistenLater(subscription);
  }, []);

  // Only the strip itself and marked drag regions move the window; the second press of
  // a double click toggles maximised instead.
  const onMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    const target = event.target as HTMLElement;
    if (event.button !== 0) return;
    if (target !== event.currentTarget && !target.hasAttribute("data-drag-region")) return;
    if (event.detail >= 2) currentWindow.toggleMaximize().catch(ignore);
    else currentWindow.startDragging().catch(ignore);
  };

  const button = "flex h-6 w-9 items-center justify-center text-gray-400 hover:text-gray-100";
  return (
    <div
      data-testid="title-bar"
      onMouseDown={onMouseDown}
      className="flex h-6 w-full shrink-0 items-center bg-gray-950 select-none"
    >
      <div data-drag-region className="h-full flex-1" />
      {updater && <UpdatePill updater={updater} />}
      <button
        type="button"
        tabIndex={-1}
        title={t("bug_report.title")}
        aria-label={t("bug_report.title")}
        onClick={() => setBugReportOpen(true)}
        className={`${button} hover:bg-gray-800`}
      >
        <Bug size={12} />
      </button>
      <button
        type="button"
        tabIndex={-1}
        aria-label="Minimize"
        onClick={() => currentWindow.minimize().catch(ignore)}
        className={`${button} hover:bg-gray-800`}
      >
        <Minus size={12} />
      </button>
      <button
        type="button"
        tabIndex={-1}
        aria-label={maximized ? "Restore" : "Maximize"}
        onClick={() => currentWindow.toggleMaximize().catch(ignore)}
        className={`${button} hover:bg-gray-800`}
      >
        {maximized ? <Copy size={10} data-testid="icon-restore" /> : <Square size={10} data-testid="icon-maximize" />}
      </button>
      <button
        type="button"
        tabIndex={-1}
        aria-label="Close"
        onClick={() => currentWindow.close().catch(ignore)}
        className={`${button} hover:bg-red-600 hover:text-white`}
      >
        <X size={14} />
      </button>
      <BugReportModal open={bugReportOpen} onClose={() => setBugReportOpen(false)} />
    </div>
  );
}
