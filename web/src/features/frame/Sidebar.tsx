// The layout's left column: the product's name, the navigation, the character list, the
// More group, the upload indicator, the community link, the version and the language menu.
import { useEffect, useRef, useState, type KeyboardEvent, type MouseEvent, type ReactNode } from "react";
import { NavLink, useLocation } from "react-router";
import {
  ChartColumn,
  ChevronDown,
  ChevronUp,
  CircleUser,
  Globe,
  History,
  Loader2,
  PanelLeft,
  PanelLeftClose,
  Settings,
  Trophy,
  type LucideIcon,
} from "lucide-react";
import sidebarBackground from "../../assets/sidebar-bg.jpg";
import { DiscordIcon, ScrollArea } from "../../ui";
import { useAppContext, useAppInfo } from "../../app/AppContext";
import { characterIconPath, characterSlug, SIDEBAR_CHARACTERS, toShortCharacterKey } from "../../stand-ins/characters";
import { useUploadStatus } from "../../stand-ins/cloud";
import { useAuth } from "../cloud";
import { DISCORD_INVITE_URL } from "../../common/config";
import { gameNamesStore } from "../catalogue";
import { characterColor, characterDisplayName } from "../../ui";
import {
  GLOBAL_STATS_OPEN_KEY,
  LANGUAGE_STORAGE_KEY,
  MORE_OPEN_KEY,
  SEEN_NEW_ITEMS_KEY,
  SIDEBAR_COLLAPSED_KEY,
} from "../../common/storageKeys";
import { useTranslation } from "../../i18n/react";
import { logUnhandledRejection } from "../diagnostics";
import { updateVisibility } from "../updates";
import { useLocalStorageState } from "../../common/useLocalStorageState";

export const SIDEBAR_BACKGROUND = sidebarBackground;

export interface NavItem {
  to: string;
  labelKey: string;
  icon: LucideIcon;
  isNew?: boolean;
}

export const NAV_ITEMS: NavItem[] = [
  { to: "/", labelKey: "sidebar.nav_history", icon: History },
  { to: "/stats", labelKey: "sidebar.nav_my_statistics", icon: ChartColumn },
  { to: "/global-stats", labelKey: "sidebar.nav_global_statistics", icon: Globe },
  { to: "/account", labelKey: "sidebar.nav_account", icon: CircleUser },
  { to: "/settings", labelKey: "sidebar.nav_settings", icon: Settings },
];

export const MORE_NAV_ITEMS: NavItem[] = [
  { to: "/achievements", labelKey: "sidebar.nav_achievements", icon: Trophy, isNew: true },
];

export const LANGUAGE_OPTIONS = [
  { code: "en", label: "English" },
  { code: "fr", label: "Français" },
  { code: "de", label: "Deutsch" },
  { code: "es", label: "Español" },
  { code: "it", label: "Italiano" },
  { code: "ja", label: "日本語" },
  { code: "ko", label: "한국어" },
  { code: "pl", label: "Polski" },
  { code: "pt", label: "Português" },
  { code: "ru", label: "Русский" },
  { code: "th", label: "ไทย" },
  { code: "tr", label: "Türkçe" },
  { code: "zh", label: "简体中文" },
] as const;

const asBool = (value: boolean) => value === true;
const asList = (value: string[]) => (Array.isArray(value) ? value.filter((v) => typeof v === "string") : []);

function isActive(pathname: string, to: string): boolean {
  if (to === "/") return pathname === "/";
  return pathname === to || pathname.startsWith(`${to}/`);
}

export function Sidebar() {
  const { t, i18n } = useTranslation();
  const { pathname } = useLocation();
  const updater = useAppContext()?.updater;
  const appInfo = useAppInfo();
  const { session } = useAuth();
  const upload = useUploadStatus();
  const names = gameNamesStore((state) => state.names);

  const [collapsed, setCollapsed] = useLocalStorageState(SIDEBAR_COLLAPSED_KEY, false, asBool);
  const [seen, setSeen] = useLocalStorageState<string[]>(SEEN_NEW_ITEMS_KEY, [], asList);
  const [charactersOpen, setCharactersOpen] = useLocalStorageState(GLOBAL_STATS_OPEN_KEY, false, asBool);
  const [moreOpen, setMoreOpen] = useLocalStorageState(MORE_OPEN_KEY, false, asBool);
  const [versionText, setVersionText] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    Promise.all([appInfo.environment(), appInfo.version()])
      .then(([environment, version]) => {
        if (!live) return;
        setVersionText(environment === "portable" ? `v${version} - ${t("sidebar.env_portable")}` : `v${version}`);
      })
      .catch(logUnhandledRejection);
    return () => {
      live = false;
    };
  }, [t, appInfo]);

  const settingsDot = updater ? updateVisibility(updater).dot : false;

  const entry = (item: NavItem, small: boolean) => {
    const unseen = item.isNew === true && !seen.includes(item.to);
    const label = t(item.labelKey);
    const Icon = item.icon;
    const active = isActive(pathname, item.to);
    const chevron = item.to === "/global-stats" && !collapsed && (
      <CharactersToggle open={charactersOpen} onToggle={() => setCharactersOpen((open) => !open)} />
    );
    return (
      <NavLink
        key={item.to}
        to={item.to}
        title={collapsed ? label : undefined}
        aria-label={collapsed ? label : undefined}
        onClick={() => {
          if (unseen) setSeen((list) => (list.includes(item.to) ? list : [...list, item.to]));
        }}
        className={`flex items-center gap-3 rounded-md px-2.5 py-2 text-sm transition-colors ${
          collapsed ? "justify-center" : ""
        } ${active ? "bg-gray-800 text-emerald-400" : "text-gray-400 hover:bg-gray-800/50 hover:text-gray-100"}`}
      >
        <span className="relative shrink-0">
          <Icon size={small ? 16 : 18} />
          {item.to === "/settings" && settingsDot && (
            <Dot testId="update-dot" className="bg-amber-400" />
          )}
          {unseen && collapsed && <Dot testId="new-dot" className="bg-emerald-400" />}
        </span>
        {!collapsed && <span className="min-w-0 flex-1 truncate">{label}</span>}
        {unseen && !collapsed && (
          <span className="rounded bg-emerald-500/20 px-1.5 py-px text-[10px] font-semibold text-emerald-400">
            {t("sidebar.new")}
          </span>
        )}
        {chevron}
      </NavLink>
    );
  };

  return (
    <nav
      data-testid="sidebar"
      className={`relative flex h-full shrink-0 flex-col border-r border-gray-800 bg-gray-950 transition-[width] duration-200 ${
        collapsed ? "w-14" : "w-60"
      }`}
    >
      <img
        src={SIDEBAR_BACKGROUND}
        alt=""
        draggable={false}
        className="pointer-events-none absolute inset-0 h-full w-full object-cover object-center opacity-30"
        style={{
          maskImage: "linear-gradient(to top, black 0%, black 30%, transparent 90%)",
          WebkitMaskImage: "linear-gradient(to top, black 0%, black 30%, transparent 90%)",
        }}
      />
      <div className="relative flex min-h-0 flex-1 flex-col">
        <div className={`flex items-center px-3 pt-3 pb-4 ${collapsed ? "justify-center" : "justify-between"}`}>
          {!collapsed && (
            <div className="min-w-0">
              <div className="flex items-center gap-2">
                <span className="font-semibold text-gray-100">{t("sidebar.app_name")}</span>
                <span className="rounded bg-amber-500/20 px-1.5 py-px text-[10px] font-semibold text-amber-400">
                  {t("sidebar.beta")}
                </span>
              </div>
              <div className="truncate text-xs text-gray-500">{t("sidebar.app_subtitle")}</div>
            </div>
          )}
          <button
            type="button"
            onClick={() => setCollapsed((value) => !value)}
            title={collapsed ? t("sidebar.expand") : t("sidebar.collapse")}
            aria-label={collapsed ? t("sidebar.expand") : t("sidebar.collapse")}
            className="rounded p-1 text-gray-400 hover:bg-gray-800 hover:text-gray-100"
          >
            {collapsed ? <PanelLeft size={18} /> : <PanelLeftClose size={18} />}
          </button>
        </div>

        <ScrollArea className="min-h-0 flex-1 space-y-0.5 overflow-y-auto px-2">
          {NAV_ITEMS.map((item) => (
            <div key={item.to}>
              {entry(item, false)}
              {item.to === "/global-stats" && !collapsed && charactersOpen && (
                <div className="mt-0.5 mb-1 space-y-0.5 pl-6">
                  {SIDEBAR_CHARACTERS.map((id) => {
                    const to = `/global-stats/${characterSlug(id)}`;
                    const active = pathname === to;
                    return (
                      <NavLink
                        key={id}
                        to={to}
                        className={`flex items-center gap-2 rounded px-2 py-1 text-xs ${
                          active ? "bg-gray-800/70" : "text-gray-400 hover:text-gray-100"
                        }`}
                        style={active ? { color: characterColor(id) } : undefined}
                      >
                        <img src={characterIconPath(id)} alt="" width={16} height={16} draggable={false} />
                        <span className="truncate">{names[toShortCharacterKey(id)] || characterDisplayName(id)}</span>
                      </NavLink>
                    );
                  })}
                </div>
              )}
            </div>
          ))}

          <button
            type="button"
            onClick={() => setMoreOpen((open) => !open)}
            title={collapsed ? t("sidebar.more") : undefined}
            aria-label={collapsed ? t("sidebar.more") : undefined}
            aria-expanded={moreOpen}
            className={`mt-2 flex w-full items-center rounded px-2.5 py-1.5 text-[11px] font-semibold tracking-wider text-gray-500 uppercase hover:text-gray-300 ${
              collapsed ? "justify-center" : "justify-between"
            }`}
          >
            {!collapsed && <span>{t("sidebar.more")}</span>}
            {moreOpen ? <ChevronUp size={14} /> : <ChevronDown size={14} />}
          </button>
          {moreOpen && (
            <div className={collapsed ? "" : "pl-2"}>{MORE_NAV_ITEMS.map((item) => entry(item, true))}</div>
          )}
        </ScrollArea>

        {session && upload.status === "uploading" && (
          <div className={`flex items-center gap-2 px-4 py-2 text-xs text-sky-300 ${collapsed ? "justify-center" : ""}`}>
            <Loader2 size={14} className="animate-spin" data-testid="upload-spinner" />
            {!collapsed && upload.progress && (
              <span>{t("sidebar.syncing", { current: upload.progress.current, total: upload.progress.total })}</span>
            )}
          </div>
        )}

        <div className="px-2 pb-2">
          <DiscordLink collapsed={collapsed} />
        </div>

        <div className={`flex items-center px-3 pb-3 ${collapsed ? "justify-center" : "justify-between"}`}>
          {!collapsed && <span className="truncate text-[11px] text-gray-500">{versionText ?? ""}</span>}
          <LanguageMenu currentLang={(i18n.language || "en").slice(0, 2)} collapsed={collapsed} />
        </div>
      </div>
    </nav>
  );
}

function Dot({ className, testId }: { className: string; testId: string }) {
  return <span data-testid={testId} className={`absolute -top-0.5 -right-0.5 h-2 w-2 rounded-full ${className}`} />;
}

/** The chevron inside the Global Statistics link: toggles the list and never follows the link. */
function CharactersToggle({ open, onToggle }: { open: boolean; onToggle: () => void }) {
  const stop = (event: MouseEvent | KeyboardEvent) => {
    event.preventDefault();
    event.stopPropagation();
  };
  return (
    <span
      role="button"
      tabIndex={0}
      aria-expanded={open}
      // eslint-disable-next-line varn/no-literal-text -- an accessible name only, English by design
      aria-label="Characters"
      data-testid="characters-toggle"
      onClick={(event) => {
        stop(event);
        onToggle();
      }}
      onKeyDown={(event) => {
        if (event.key !== "Enter" && event.key !== " ") return;
        stop(event);
        onToggle();
      }}
      className="rounded p-0.5 text-gray-500 hover:bg-gray-700 hover:text-gray-200"
    >
      {open ? <ChevronUp size={14} /> : <ChevronDown size={14} />}
    </span>
  );
}

export function LanguageMenu({ currentLang, collapsed }: { currentLang: string; collapsed: boolean }) {
  const { i18n } = useTranslation();
  const [open, setOpen] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const list = useRef<HTMLDivElement>(null);
  const current = currentLang ? currentLang.slice(0, 2) : "en";

  useEffect(() => {
    if (!open) return;
    const onPress = (event: globalThis.MouseEvent) => {
      const target = event.target as Node;
      if (button.current?.contains(target) || list.current?.contains(target)) return;
      setOpen(false);
    };
    document.addEventListener("mousedown", onPress);
    return () => document.removeEventListener("mousedown", onPress);
  }, [open]);

  const choose = (code: string) => {
    void i18n.changeLanguage(code);
    try {
      localStorage.setItem(LANGUAGE_STORAGE_KEY, code);
    } catch {
      // the choice still applies to this session
    }
    setOpen(false);
  };

  return (
    <div className="relative">
      <button
        ref={button}
        type="button"
        // eslint-disable-next-line varn/no-literal-text -- an accessible name only, English by design
        aria-label="Language"
        aria-haspopup="listbox"
        aria-expanded={open}
        onClick={() => setOpen((value) => !value)}
        className="flex items-center gap-1 rounded px-1.5 py-0.5 text-xs font-semibold text-gray-400 hover:bg-gray-800 hover:text-gray-100"
      >
        {current.toUpperCase()}
        {!collapsed && (open ? <ChevronUp size={10} /> : <ChevronDown size={10} />)}
      </button>
      {open && (
        <div
          ref={list}
          role="listbox"
          className={`absolute bottom-full z-50 mb-1 min-w-[100px] overflow-hidden rounded-md border border-gray-700 bg-gray-900 shadow-lg ${
            collapsed ? "left-0" : "right-0"
          }`}
        >
          <ScrollArea className="max-h-80 overflow-y-auto py-1">
            {LANGUAGE_OPTIONS.map(({ code, label }) => (
              <button
                key={code}
                type="button"
                role="option"
                aria-selected={code === current}
                onClick={() => choose(code)}
                className={`flex w-full items-center gap-2 px-3 py-1 text-left text-xs whitespace-nowrap ${
                  code === current ? "bg-gray-800 text-emerald-400" : "text-gray-300 hover:bg-gray-800"
                }`}
              >
                <span className="font-bold">{code.toUpperCase()}</span>
                <span>{label}</span>
              </button>
            ))}
          </ScrollArea>
        </div>
      )}
    </div>
  );
}

export function DiscordLink({ collapsed = false }: { collapsed?: boolean }): ReactNode {
  const { t } = useTranslation();
  return (
    <a
      href={DISCORD_INVITE_URL}
      target="_blank"
      rel="noopener noreferrer"
      title={t("sidebar.discord")}
      aria-label={t("sidebar.discord")}
      className={
        collapsed
          ? "flex w-full items-center justify-center rounded-md py-2 text-indigo-300 hover:bg-indigo-500/20"
          : "flex items-center gap-2 rounded-md border border-indigo-500/50 px-3 py-1.5 text-xs text-indigo-200 hover:bg-indigo-500/20"
      }
    >
      <DiscordIcon size={16} />
      {!collapsed && <span>{t("sidebar.discord")}</span>}
    </a>
  );
}
