// The frame's pages and their labels, shared by the sidebar, the navigation bar and the
// route placeholders.
import type { TFunction } from "i18next";

export interface NavItem {
  to: string;
  labelKey: string;
  /** Only for keys that no string table holds. */
  defaultLabel?: string;
}

export const NAV_ITEMS: NavItem[] = [
  { to: "/", labelKey: "sidebar.nav_history" },
  { to: "/stats", labelKey: "sidebar.nav_my_statistics" },
  { to: "/global-stats", labelKey: "sidebar.nav_global_statistics" },
  { to: "/account", labelKey: "sidebar.nav_account" },
  { to: "/settings", labelKey: "sidebar.nav_settings" },
];

export const MORE_NAV_ITEMS: NavItem[] = [{ to: "/achievements", labelKey: "sidebar.nav_achievements" }];

export const PRIVACY_ITEM: NavItem = { to: "/privacy", labelKey: "sidebar.nav_privacy", defaultLabel: "Privacy Policy" };

export function navLabel(t: TFunction, item: NavItem): string {
  return item.defaultLabel ? t(item.labelKey, item.defaultLabel) : t(item.labelKey);
}

/** The entry that names a location: its own path or one below it; "/" only exactly. */
export function navItemFor(pathname: string): NavItem {
  if (pathname.startsWith("/run/")) return NAV_ITEMS[0]!;
  const all = [...NAV_ITEMS, ...MORE_NAV_ITEMS, PRIVACY_ITEM];
  return all.find((item) => item.to !== "/" && (pathname === item.to || pathname.startsWith(`${item.to}/`))) ?? NAV_ITEMS[0]!;
}
