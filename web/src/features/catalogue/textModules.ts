// The localized game-text modules written by the importer: one lazily loaded chunk per family
// and game language. Without game data the globs are empty and every loader answers {}.
import type { TextModules } from "./gameTexts";

type Glob = Record<string, () => Promise<unknown>>;

/** "../gameNames/gameNames-fra.json" -> "fra". */
function byCode(glob: Glob): Record<string, () => Promise<unknown>> {
  const out: Record<string, () => Promise<unknown>> = {};
  for (const [path, load] of Object.entries(glob)) {
    const code = /-([a-z]+)\.json$/.exec(path)?.[1];
    if (code) out[code] = load;
  }
  return out;
}

export const TEXT_MODULES: TextModules = {
  gameNames: byCode(import.meta.glob("../../../generated/gameTexts/gameNames/*.json", { import: "default" })),
  betaExtras: byCode(import.meta.glob("../../../generated/gameTexts/betaExtras/*.json", { import: "default" })),
  powerNames: byCode(import.meta.glob("../../../generated/gameTexts/powerNames/*.json", { import: "default" })),
  cardDescriptions: byCode(
    import.meta.glob("../../../generated/gameTexts/cardDescriptions/*.json", { import: "default" }),
  ),
};
