// The routed pages that other parts of the interface supply; each shows its title until then.
import { useParams } from "react-router";
import { useTranslation } from "./i18n";
import { MORE_NAV_ITEMS, NAV_ITEMS, navLabel, PRIVACY_ITEM, type NavItem } from "./navigation";

function PageTitle({ item, detail }: { item: NavItem; detail?: string }) {
  const { t } = useTranslation();
  return (
    <h1 className="text-xl font-semibold">
      {navLabel(t, item)}
      {detail ? ` · ${detail}` : ""}
    </h1>
  );
}

const [history, myStats, globalStats, , settings] = NAV_ITEMS as [NavItem, NavItem, NavItem, NavItem, NavItem];

export const HistoryPage = () => <PageTitle item={history} />;
export const RunDetailPage = () => <PageTitle item={history} detail={useParams().timestamp} />;
export const MyStatsPage = () => <PageTitle item={myStats} />;
export const GlobalStatsPage = () => <PageTitle item={globalStats} />;
export const CharacterStatsPage = () => <PageTitle item={globalStats} detail={useParams().characterSlug} />;
export const AchievementsPage = () => <PageTitle item={MORE_NAV_ITEMS[0]!} />;
export const SettingsPage = () => <PageTitle item={settings} />;
export const PrivacyPage = () => <PageTitle item={PRIVACY_ITEM} />;
