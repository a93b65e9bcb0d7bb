import { useState } from "react";
import { invoke } from "../../native/bridge";
import { useTranslation } from "../../i18n/react";
import { logUnhandledRejection } from "../diagnostics/logger";
import { currentWindow } from "../../native/plugins";

// No cancel: Escape and clicks on the backdrop leave the dialog open.
export function CloseDialog({ onClose }: { onClose: () => void }) {
  const { t } = useTranslation();
  const [remember, setRemember] = useState(false);

  // A failed step stops the button's remaining steps; the dialog stays for another try.
  const run = (steps: () => Promise<void>) => () => {
    steps().catch(logUnhandledRejection);
  };

  const minimize = run(async () => {
    if (remember) await invoke("set_close_behavior", { behavior: "minimize" });
    await currentWindow.hide();
    onClose();
  });

  const quit = run(async () => {
    if (remember) await invoke("set_close_behavior", { behavior: "quit" });
    await invoke("force_quit");
  });

  return (
    <div className="fixed inset-0 z-[100] flex items-center justify-center bg-black/60">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="close-dialog-title"
        className="mx-4 w-full max-w-sm rounded-lg border border-gray-700 bg-gray-800 p-5 text-gray-100 shadow-xl"
      >
        <h2 id="close-dialog-title" className="mb-4 text-sm font-medium">
          {t("tray.close_title")}
        </h2>
        <div className="flex gap-2">
          <button
            type="button"
            onClick={minimize}
            className="flex-1 rounded bg-gray-700 px-3 py-2 text-sm hover:bg-gray-600"
          >
            {t("tray.minimize")}
          </button>
          <button
            type="button"
            onClick={quit}
            className="flex-1 rounded bg-red-700 px-3 py-2 text-sm hover:bg-red-600"
          >
            {t("tray.quit")}
          </button>
        </div>
        <label className="mt-3 flex items-center gap-2 text-xs text-gray-400">
          <input type="checkbox" checked={remember} onChange={(e) => setRemember(e.target.checked)} />
          {t("tray.remember")}
        </label>
      </div>
    </div>
  );
}
