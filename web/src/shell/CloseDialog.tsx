import { useEffect, useRef, useState, type KeyboardEvent, type MouseEvent } from "react";
import { invoke } from "./bridge";
import { useTranslation } from "./i18n";
import { logUnhandledRejection } from "./logger";
import { currentWindow } from "./native";

// No cancel: Escape and clicks on the backdrop leave the dialog open.
export function CloseDialog({ onClose }: { onClose: () => void }) {
  const { t } = useTranslation();
  const [remember, setRemember] = useState(false);
  const panel = useRef<HTMLDivElement>(null);

  // Modal for the keyboard too: focus starts on the first choice and goes back where it
  // was once the dialog is gone.
  useEffect(() => {
    const before = document.activeElement;
    const focusFirst = () => panel.current?.querySelector("button")?.focus();
    const pullBack = (event: FocusEvent) => {
      if (!panel.current?.contains(event.target as Node)) focusFirst();
    };
    focusFirst();
    document.addEventListener("focusin", pullBack);
    return () => {
      document.removeEventListener("focusin", pullBack);
      if (before instanceof HTMLElement) before.focus();
    };
  }, []);

  // Tab and Shift+Tab cycle through the dialog's controls; no key reaches the page behind,
  // and Escape does nothing (there is no cancel).
  const onKeyDown = (event: KeyboardEvent) => {
    event.stopPropagation();
    if (event.key === "Escape") event.preventDefault();
    if (event.key !== "Tab" || !panel.current) return;
    event.preventDefault();
    const controls = [...panel.current.querySelectorAll<HTMLElement>("button, input")];
    const at = controls.indexOf(document.activeElement as HTMLElement);
    const step = event.shiftKey ? -1 : 1;
    controls[(at + step + controls.length) % controls.length]?.focus();
  };

  // A press outside the controls (the backdrop, the panel's text) leaves the focus where it is.
  const keepFocus = (event: MouseEvent) => {
    if (!(event.target as Element).closest("button, input")) event.preventDefault();
  };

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
    <div
      className="fixed inset-0 z-[100] flex items-center justify-center bg-black/60"
      onKeyDown={onKeyDown}
      onMouseDown={keepFocus}
    >
      <div
        ref={panel}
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
            className="flex-1 rounded bg-gray-700 px-3 py-2 text-sm outline-none hover:bg-gray-600 focus-visible:ring-2 focus-visible:ring-emerald-400"
          >
            {t("tray.minimize")}
          </button>
          <button
            type="button"
            onClick={quit}
            className="flex-1 rounded bg-red-700 px-3 py-2 text-sm outline-none hover:bg-red-600 focus-visible:ring-2 focus-visible:ring-emerald-400"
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
