// The frame's pages and their labels, shared by the sidebar, the navigation bar and the
// route placeholders.
export interface NavItem {
  to: string;
  labelKey: string;
  label: string;
}

export const NAV_ITEMS: NavItem[] = [
  { to: "/", labelKey: "sidebar.nav_history", label: "History" },
  { to: "/stats", labelKey: "sidebar.nav_my_statistics", label: "My Statistics" },
  { to: "/global-stats", labelKey: "sidebar.nav_global_statistics", label: "Global Statistics" },
  { to: "/account", labelKey: "sidebar.nav_account", label: "Account" },
  { to: "/settings", labelKey: "sidebar.nav_settings", label: "Settings" },
];

export const MORE_NAV_ITEMS: NavItem[] = [
  { to: "/achievements", labelKey: "sidebar.nav_achievements", label: "Achievements" },
];

export const PRIVACY_ITEM: NavItem = { to: "/privacy", labelKey: "sidebar.nav_privacy", label: "Privacy Policy" };

/** The entry that names a location: the longest matching path, "/" only exactly. */
export function navItemFor(pathname: string): NavItem {
  if (pathname.startsWith("/run/")) return NAV_ITEMS[0]!;
  const all = [...NAV_ITEMS, ...MORE_NAV_ITEMS, PRIVACY_ITEM];
  return all.find((item) => item.to !== "/" && (pathname === item.to || pathname.startsWith(`${item.to}/`))) ?? NAV_ITEMS[0]!;
}
