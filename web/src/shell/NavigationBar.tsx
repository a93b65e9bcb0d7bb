// The strip above the page in its plain form: the name of the current page.
import { useLocation } from "react-router";
import { useTranslation } from "./i18n";
import { navItemFor, navLabel } from "./navigation";

export function NavigationBar() {
  const { t } = useTranslation();
  const item = navItemFor(useLocation().pathname);
  return (
    <div className="flex h-9 shrink-0 items-center border-b border-gray-800 px-6 text-sm text-gray-300 select-none">
      {navLabel(t, item)}
    </div>
  );
}

/** Keeps the router and the navigation history in step; the plain frame keeps none. */
export function HistorySync() {
  return null;
}
