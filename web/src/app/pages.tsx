// The routed pages that other parts of the interface supply; each shows its title until then.
import { useParams } from "react-router";
import { useTranslation } from "../i18n/react";

function PageTitle({ labelKey, detail }: { labelKey: string; detail?: string }) {
  const { t } = useTranslation();
  return (
    <h1 className="text-xl font-semibold">
      {t(labelKey)}
      {detail ? ` · ${detail}` : ""}
    </h1>
  );
}

export const GlobalStatsPage = () => <PageTitle labelKey="sidebar.nav_global_statistics" />;
export const CharacterStatsPage = () => (
  <PageTitle labelKey="sidebar.nav_global_statistics" detail={useParams().characterSlug} />
);
export { SettingsPage, PrivacyPage } from "../features/settings";
export { HistoryPage } from "../features/history";
export { MyStatsPage } from "../features/stats";
export { RunDetailPage } from "../features/run-detail";
export { AchievementsPage } from "../features/achievements";
