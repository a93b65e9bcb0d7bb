// The pages by address, all inside the window's frame. Route elements carry no key, so
// moving from one run to another keeps the page and only changes its parameter.
import { Suspense } from "react";
import { Navigate, Route, Routes } from "react-router";
import { GalleryPage } from "../features/entities";
import { Layout } from "../features/frame";
import { AccountPage } from "../stand-ins/cloud";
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

export function AppRoutes() {
  return (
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
        {/* An address no page knows (an old bookmark, a reload after a change) opens the history. */}
        <Route path="*" element={<Navigate to="/" replace />} />
      </Route>
    </Routes>
  );
}
