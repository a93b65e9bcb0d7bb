// Every local-storage key the interface writes, in one place. Keys that begin with a
// backed-up prefix are mirrored to the native backup file; "varn:" and "varn-" keys stay
// in the web view only.
export const BACKED_UP_PREFIXES = ["varn_", "sb-"] as const;

export const LANGUAGE_STORAGE_KEY = "varn_language";
export const LOG_STORAGE_KEY = "varn_logs";

export const SIDEBAR_COLLAPSED_KEY = "varn_sidebar_collapsed";
export const SEEN_NEW_ITEMS_KEY = "varn_seen_new_items";
export const GLOBAL_STATS_OPEN_KEY = "varn_global_stats_open";
export const MORE_OPEN_KEY = "varn_more_open";

// The personal statistics page (web view only).
export const STATS_COMPARE_KEY = "varn:stats-compare-community";
export const ASCENSION_CHART_MODE_KEY = "varn:ascension-chart-mode";

/** The e-mail of the last password sign-in with "remember" ticked (stays in the web view). */
export const REMEMBER_EMAIL_KEY = "varn:remember-email";

// Choices of the statistics tables ("1" or "0", web view only).
export const HIDE_BASIC_CARDS_KEY = "varn:hideBasicCards";
export const RELIC_SHOP_ONLY_KEY = "varn:relicShopOnly";
