// The settings page and the privacy page it links to.
export { SettingsPage } from "./SettingsPage";
export { PrivacyPage } from "./PrivacyPage";
