import { Suspense, useCallback, useEffect, useState } from "react";
import { BrowserRouter, Route, Routes } from "react-router";
import { AppContext, useRunsVersion } from "./AppContext";
import { type AppConfig, invoke, subscribe } from "../native";
import { logUnhandledRejection } from "../features/diagnostics";
import { AccountPage, AuthProvider, OnboardingModal, UploadProvider } from "../stand-ins/cloud";
import { CloseDialog, handleCloseRequest, Layout, Toast } from "../features/frame";
import { useCardDescriptionsLoader, useGameNamesLoader } from "../stand-ins/gameTexts";
import { trayLabels, useTranslation } from "../i18n/react";
import { Loader, useStorageBackup } from "../features/startup";
import { HistorySync, runOrderStore } from "../features/navigation";
import {
  AchievementsPage,
  CharacterStatsPage,
  GlobalStatsPage,
  HistoryPage,
  MyStatsPage,
  PrivacyPage,
  RunDetailPage,
  SettingsPage,
} from "./pages";
import { useUpdater } from "../features/updates";
import { EntitiesProvider, GalleryPage } from "../features/entities";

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
  const updater = useUpdater();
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
      <div>
        <Loader onReady={setConfig} />
        {closeDialog}
      </div>
    );
  }

  return (
    <div>
      <AuthProvider>
        <UploadProvider>
          <AppContext.Provider value={{ config, setConfig, updater, runsVersion }}>
            <EntitiesProvider>
              <OnboardingModal />
              <BrowserRouter>
                <HistorySync />
                <Routes>
                  <Route element={<Layout />}>
                    <Route index element={<HistoryPage />} />
                    <Route path="/run/:timestamp" element={<RunDetailPage />} />
                    <Route path="/stats" element={<MyStatsPage />} />
                    <Route path="/global-stats" element={<GlobalStatsPage />} />
                    <Route path="/global-stats/:characterSlug" element={<CharacterStatsPage />} />
                    <Route path="/achievements" element={<AchievementsPage />} />
                    <Route path="/account" element={<AccountPage />} />
                    <Route path="/settings" element={<SettingsPage />} />
                    <Route path="/privacy" element={<PrivacyPage />} />
                    {GalleryPage && (
                      <Route
                        path="/gallery"
                        element={
                          <Suspense fallback={null}>
                            <GalleryPage />
                          </Suspense>
                        }
                      />
                    )}
                  </Route>
                </Routes>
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
