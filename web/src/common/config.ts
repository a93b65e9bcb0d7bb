// Build-time settings (Vite variables "VITE_VARN_*"). Defaults are neutral placeholders so
// a plain build carries no real address, contact or secret.
const env = import.meta.env as Record<string, string | undefined>;

function setting(name: string, fallback: string): string {
  const value = env[`VITE_VARN_${name}`];
  return value && value.trim() !== "" ? value.trim() : fallback;
}

/** Base address of the update server; its path ends in "/update". */
export const UPDATE_ENDPOINT = setting("UPDATE_ENDPOINT", "https://updates.example.invalid/update");
/** Feed target of this platform, as the native updater builds it. */
export const UPDATE_TARGET = setting("UPDATE_TARGET", "linux-x86_64");
/** The Pelto edition carries no self-update. */
export const IS_PELTO = setting("PELTO", "false") === "true";
export const PELTO_MOD_PAGE_URL = setting("PELTO_MOD_PAGE_URL", "https://pelto.example.invalid/mods/varn");
export const PELTO_GUIDELINES_URL = setting("PELTO_GUIDELINES_URL", "https://pelto.example.invalid/guidelines");
/** The product's web site, where a portable copy downloads a new version. */
export const WEBSITE_URL = setting("WEBSITE_URL", "https://varn.example.invalid/");
export const DISCORD_INVITE_URL = setting("DISCORD_INVITE_URL", "https://discord.gg/varn-example");
/** The cloud project's address and publishable key; a build without both has no cloud features. */
export const CLOUD_URL = setting("CLOUD_URL", "");
export const CLOUD_PUBLISHABLE_KEY = setting("CLOUD_PUBLISHABLE_KEY", "");

export const LINKS = {
  gameMaker: setting("LINK_GAME_MAKER", "https://www.megacrit.com/"),
  gamePage: setting("LINK_GAME_PAGE", "https://www.megacrit.com/games/#slay-the-spire-2"),
  storePage: setting("LINK_STORE_PAGE", "https://store.steampowered.com/app/2868840/"),
  cardImages: setting("LINK_CARD_IMAGES", "https://spire-codex.example.invalid/"),
  forum: setting("LINK_FORUM", "https://www.reddit.com/r/slaythespire/"),
  github: setting("LINK_GITHUB", "https://github.com/"),
  bluesky: setting("LINK_BLUESKY", "https://bsky.app/"),
  twitch: setting("LINK_TWITCH", "https://www.twitch.tv/"),
  youtube: setting("LINK_YOUTUBE", "https://www.youtube.com/"),
  kofi: setting("LINK_KOFI", "https://ko-fi.com/"),
};

// Names only: every language places them in a sentence of its own, so prose here
// ("the developer") would leave English inside each translation.
export const DEVELOPER_NAME = setting("DEVELOPER_NAME", "Morvi");
export const PRIVACY_CONTROLLER = setting("PRIVACY_CONTROLLER", "Morvi");
export const PRIVACY_EMAIL = setting("PRIVACY_EMAIL", "privacy@varn.example.invalid");
/** The French data-protection authority's complaint page. */
export const DATA_AUTHORITY_URL = setting("DATA_AUTHORITY_URL", "https://www.cnil.fr/fr/plaintes");
