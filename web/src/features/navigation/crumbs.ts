// The trail of names the navigation bar shows for a location.
import type { TFunction } from "i18next";
import { matchPath } from "react-router";
import { characterIdFromSlug } from "../../stand-ins/characters";
import { characterDisplayName } from "../../ui";

const TAB_KEYS: Record<string, string> = {
  runs: "stats_page.tab_run",
  cards: "stats_page.tab_cards",
  relics: "stats_page.tab_relics",
};

export function runDateLabel(timestamp: string, language: string): string {
  return new Date(Number(timestamp) * 1000).toLocaleString(language, {
    day: "numeric",
    month: "short",
    year: "numeric",
    hour: "2-digit",
    minute: "2-digit",
  });
}

function withTab(first: string, tab: string | null, t: TFunction): string[] {
  if (tab === null || tab === "overview") return [first];
  return [first, TAB_KEYS[tab] ? t(TAB_KEYS[tab]) : tab];
}

export function crumbsFor(
  pathname: string,
  search: string,
  t: TFunction,
  language: string,
  names: Record<string, string>,
): string[] {
  const tab = new URLSearchParams(search).get("tab");
  const run = matchPath("/run/:timestamp", pathname);
  if (run) return [t("sidebar.nav_history"), runDateLabel(run.params.timestamp ?? "", language)];
  if (pathname === "/stats") return withTab(t("sidebar.nav_my_statistics"), tab, t);
  const character = matchPath("/global-stats/:characterSlug", pathname);
  if (character) {
    const id = characterIdFromSlug(character.params.characterSlug ?? "");
    return [t("sidebar.nav_global_statistics"), names[id] || characterDisplayName(id)];
  }
  if (pathname === "/global-stats") return withTab(t("sidebar.nav_global_statistics"), tab, t);
  const single: Record<string, string> = {
    "/achievements": t("sidebar.nav_achievements"),
    "/account": t("sidebar.nav_account"),
    "/settings": t("sidebar.nav_settings"),
    "/privacy": t("sidebar.nav_privacy", "Privacy Policy"),
  };
  return [single[pathname] ?? t("sidebar.nav_history")];
}
