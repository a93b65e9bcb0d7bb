import { useEffect, useState, type MouseEvent, type ReactNode } from "react";
import { Bug, Copy, Minus, Square, X } from "lucide-react";
import { BugReportModal } from "../../stand-ins/cloud";
import { useTranslation } from "../../i18n/react";
import { currentWindow } from "../../native";
import { logUnhandledRejection } from "../diagnostics";
import { UpdatePill } from "../updates";
import { useAppContext } from "../../app/AppContext";

export function TitleBar() {
  const { t } = useTranslation();
  // Null while the start-up views show: then only the window's own controls are offered.
  const app = useAppContext();
  const [maximized, setMaximized] = useState(false);
  const [bugReportOpen, setBugReportOpen] = useState(false);

  useEffect(() => {
    const refresh = () => {
      currentWindow.isMaximized().then(setMaximized, logUnhandledRejection);
    };
    refresh();
    return currentWindow.onResized(refresh);
  }, []);

  // Only the strip itself and marked drag regions move the window; the second press of
  // a double click toggles maximised instead.
  const onMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    const target = event.target as HTMLElement;
    if (event.button !== 0) return;
    if (target !== event.currentTarget && !target.hasAttribute("data-drag-region")) return;
    if (event.detail >= 2) currentWindow.toggleMaximize().catch(logUnhandledRejection);
    else currentWindow.startDragging().catch(logUnhandledRejection);
  };

  return (
    <div
      data-testid="title-bar"
      onMouseDown={onMouseDown}
      className="flex h-6 w-full shrink-0 items-center bg-gray-950 select-none"
    >
      <div data-drag-region className="h-full flex-1" />
      {app && <UpdatePill updater={app.updater} />}
      {app && (
        <WindowButton label={t("bug_report.title")} tooltip onClick={() => setBugReportOpen(true)}>
          <Bug size={12} />
        </WindowButton>
      )}
      {/* eslint-disable-next-line varn/no-literal-text -- the window buttons' names are English in every language */}
      <WindowButton label="Minimize" onClick={() => currentWindow.minimize().catch(logUnhandledRejection)}>
        <Minus size={12} />
      </WindowButton>
      <WindowButton label={maximized ? "Restore" : "Maximize"} onClick={() => currentWindow.toggleMaximize().catch(logUnhandledRejection)}>
        {maximized ? <Copy size={10} data-testid="icon-restore" /> : <Square size={10} data-testid="icon-maximize" />}
      </WindowButton>
      {/* eslint-disable-next-line varn/no-literal-text -- as above */}
      <WindowButton label="Close" danger onClick={() => currentWindow.close().catch(logUnhandledRejection)}>
        <X size={14} />
      </WindowButton>
      {app && <BugReportModal open={bugReportOpen} onClose={() => setBugReportOpen(false)} />}
    </div>
  );
}

interface WindowButtonProps {
  label: string;
  onClick: () => void;
  children: ReactNode;
  tooltip?: boolean;
  danger?: boolean;
}

// Out of the Tab order: the window's own controls are reached with the mouse.
function WindowButton({ label, onClick, children, tooltip = false, danger = false }: WindowButtonProps) {
  return (
    <button
      type="button"
      tabIndex={-1}
      title={tooltip ? label : undefined}
      aria-label={label}
      onClick={onClick}
      className={`flex h-6 w-9 items-center justify-center text-gray-400 hover:text-gray-100 ${
        danger ? "hover:bg-red-600 hover:text-white" : "hover:bg-gray-800"
      }`}
    >
      {children}
    </button>
  );
}
