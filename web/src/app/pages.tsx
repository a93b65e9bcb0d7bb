// The routed pages, each from its feature.
export { GlobalStatsPage, CharacterStatsPage } from "../features/global-stats";
export { SettingsPage, PrivacyPage } from "../features/settings";
export { HistoryPage } from "../features/history";
export { MyStatsPage } from "../features/stats";
export { RunDetailPage } from "../features/run-detail";
export { AchievementsPage } from "../features/achievements";
