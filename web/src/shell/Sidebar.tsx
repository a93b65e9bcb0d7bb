// The frame's left column in its plain form: the product's name, the pages and the
// interface language.
import { NavLink } from "react-router";
import { useTranslation } from "./i18n";
import { MORE_NAV_ITEMS, NAV_ITEMS, navLabel } from "./navigation";

const LANGUAGE_OPTIONS = [
  ["en", "English"],
  ["fr", "Français"],
  ["de", "Deutsch"],
  ["es", "Español"],
  ["it", "Italiano"],
  ["ja", "日本語"],
  ["ko", "한국어"],
  ["pl", "Polski"],
  ["pt", "Português"],
  ["ru", "Русский"],
  ["th", "ไทย"],
  ["tr", "Türkçe"],
  ["zh", "简体中文"],
] as const;

export function Sidebar() {
  const { t, i18n } = useTranslation();
  const current = (i18n.language || "en").slice(0, 2);

  const changeLanguage = (code: string) => {
    void i18n.changeLanguage(code);
    try {
      localStorage.setItem("varn_language", code);
    } catch {
      // the choice still applies to this session
    }
  };

  return (
    <nav className="flex w-60 shrink-0 flex-col border-r border-gray-800 bg-gray-950 p-3">
      <div className="mb-4 px-2">
        <div className="font-semibold">{t("sidebar.app_name")}</div>
        <div className="text-xs text-gray-500">{t("sidebar.app_subtitle")}</div>
      </div>
      {[...NAV_ITEMS, ...MORE_NAV_ITEMS].map((item) => (
        <NavLink
          key={item.to}
          to={item.to}
          end={item.to === "/"}
          className={({ isActive }) =>
            `rounded px-2 py-1.5 text-sm ${isActive ? "bg-gray-800 text-emerald-400" : "text-gray-400 hover:text-gray-100"}`
          }
        >
          {navLabel(t, item)}
        </NavLink>
      ))}
      <select
        aria-label="Language"
        value={current}
        onChange={(e) => changeLanguage(e.target.value)}
        className="mt-auto appearance-none rounded bg-gray-800 px-2 py-1 text-xs text-gray-300"
      >
        {LANGUAGE_OPTIONS.map(([code, label]) => (
          <option key={code} value={code}>
            {code.toUpperCase()} {label}
          </option>
        ))}
      </select>
    </nav>
  );
}
