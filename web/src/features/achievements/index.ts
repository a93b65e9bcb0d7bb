// The achievements page: 24 achievements from the local runs, one from the cloud, and how
// many of the community's players hold each.
export { AchievementsPage } from "./AchievementsPage";
export { ACHIEVEMENTS, evaluateAchievements, type Achievement, type AchievementResult } from "./achievements";
export { fetchHasIronWillWin, fetchTitleGlobalStats } from "./titleStats";
export { ACHIEVEMENT_TIERS, ACHIEVEMENT_TIER_STYLES, TIER_BAR_COLORS } from "../../ui";
