// The routed pages that other parts of the interface supply; each shows its title until then.
import { useParams } from "react-router";
import { useTranslation } from "./i18n";

function PageTitle({ labelKey, label, detail }: { labelKey: string; label: string; detail?: string }) {
  const { t } = useTranslation();
  return (
    <h1 className="text-xl font-semibold">
      {t(labelKey, label)}
      {detail ? ` · ${detail}` : ""}
    </h1>
  );
}

export const HistoryPage = () => <PageTitle labelKey="sidebar.nav_history" label="History" />;
export const RunDetailPage = () => (
  <PageTitle labelKey="sidebar.nav_history" label="History" detail={useParams().timestamp} />
);
export const MyStatsPage = () => <PageTitle labelKey="sidebar.nav_my_statistics" label="My Statistics" />;
export const GlobalStatsPage = () => <PageTitle labelKey="sidebar.nav_global_statistics" label="Global Statistics" />;
export const CharacterStatsPage = () => (
  <PageTitle labelKey="sidebar.nav_global_statistics" label="Global Statistics" detail={useParams().characterSlug} />
);
export const AchievementsPage = () => <PageTitle labelKey="sidebar.nav_achievements" label="Achievements" />;
export const SettingsPage = () => <PageTitle labelKey="sidebar.nav_settings" label="Settings" />;
export const PrivacyPage = () => <PageTitle labelKey="sidebar.nav_privacy" label="Privacy Policy" />;
