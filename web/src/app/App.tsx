import { useCallback, useEffect, useState } from "react";
import { BrowserRouter } from "react-router";
import { AppContext, useRunsVersion } from "./AppContext";
import { createAppInfo, invoke, subscribe, type AppConfig } from "../native";
import { IS_PELTO } from "../common/config";
import { logUnhandledRejection } from "../features/diagnostics";
import { OnboardingModal, UploadProvider } from "../stand-ins/cloud";
import { AuthProvider } from "../features/cloud";
import { CloseDialog, handleCloseRequest, TitleBar, Toast } from "../features/frame";
import { useCardDescriptionsLoader, useGameNamesLoader } from "../features/catalogue";
import { trayLabels, useTranslation } from "../i18n/react";
import { Loader, useStorageBackup } from "../features/startup";
import { HistorySync, runOrderStore } from "../features/navigation";
import { AppRoutes } from "./routes";
import { useUpdater } from "../features/updates";
import { EntitiesProvider } from "../features/entities";

/** Every cached run id, newest first, into the run-order store; a failure keeps the old list. */
export async function refreshRunOrder(): Promise<void> {
  try {
    const page = await invoke("get_runs_page", { filter: null });
    const ids = page.runs.map((run) => run.timestamp).sort((a, b) => b - a);
    runOrderStore.getState().setTimestamps(ids);
  } catch (error) {
    logUnhandledRejection(error); // the previous order stays
  }
}

export function App() {
  const [config, setConfig] = useState<AppConfig | null>(null);
  const [closeDialogOpen, setCloseDialogOpen] = useState(false);
  const [toast, setToast] = useState<{ message: string; stamp: number } | null>(null);

  useStorageBackup();
  const [appInfo] = useState(createAppInfo);
  const updater = useUpdater(IS_PELTO, appInfo);
  const { runsVersion, incrementRunsVersion } = useRunsVersion();
  const { t } = useTranslation();
  useGameNamesLoader();
  useCardDescriptionsLoader();

  useEffect(() => {
    return subscribe("close-requested", () => {
      void handleCloseRequest(() => setCloseDialogOpen(true));
    });
  }, []);

  useEffect(() => {
    return subscribe("runs-updated", () => {
      incrementRunsVersion();
      setToast((previous) => ({
        message: t("toast.new_run_detected"),
        stamp: (previous?.stamp ?? 0) + 1,
      }));
    });
  }, [t, incrementRunsVersion]);

  useEffect(() => {
    if (config) void refreshRunOrder();
  }, [config, runsVersion]);

  useEffect(() => {
    invoke("set_tray_label", trayLabels(t)).catch(logUnhandledRejection);
  }, [t]);

  const closeDialogDone = useCallback(() => setCloseDialogOpen(false), []);
  const toastDone = useCallback(() => setToast(null), []);
  const closeDialog = closeDialogOpen && <CloseDialog onClose={closeDialogDone} />;

  if (!config) {
    return (
      // The start-up views keep the window's own title bar: it is the only way to move,
      // minimise or close the undecorated window. The dialogs come first in the tree, so
      // that `initialize` stays the first request, and show below the bar.
      <div className="flex h-screen flex-col bg-gray-900">
        <div className="order-last min-h-0 flex-1">
          <Loader onReady={setConfig} />
        </div>
        <TitleBar />
        {closeDialog}
      </div>
    );
  }

  return (
    <div>
      <AuthProvider>
        <UploadProvider>
          <AppContext.Provider value={{ config, setConfig, updater, runsVersion, appInfo }}>
            <EntitiesProvider>
              <OnboardingModal />
              <BrowserRouter>
                <HistorySync />
                <AppRoutes />
              </BrowserRouter>
              {toast && <Toast message={toast.message} stamp={toast.stamp} onDone={toastDone} />}
              {closeDialog}
            </EntitiesProvider>
          </AppContext.Provider>
        </UploadProvider>
      </AuthProvider>
    </div>
  );
}
