import { useState } from "react";
import { currentWindow, invoke } from "../../native";
import { useTranslation } from "../../i18n/react";
import { logUnhandledRejection } from "../diagnostics";
import { Button, Dialog } from "../../ui";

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
    <Dialog open title={t("tray.close_title")}>
      <div className="flex gap-2">
        <Button size="md" onClick={minimize} className="flex-1">
          {t("tray.minimize")}
        </Button>
        <Button variant="danger" size="md" onClick={quit} className="flex-1">
          {t("tray.quit")}
        </Button>
      </div>
      <label className="mt-3 flex items-center gap-2 text-xs text-gray-400">
        <input type="checkbox" checked={remember} onChange={(e) => setRemember(e.target.checked)} />
        {t("tray.remember")}
      </label>
    </Dialog>
  );
}
