// Pieces both community pages draw: the offline screen, the refresh line, the empty state,
// the character names and the version tags of the version chart.
import { useMemo } from "react";
import { Clock, WifiOff } from "lucide-react";
import { useTranslation } from "../../i18n/react";
import { GAME_VERSIONS } from "../../common/versions";
import { gameNamesStore } from "../catalogue";
import { characterName } from "../history";
import type { CommunityStatsMetadata } from "../community";

export function OfflineScreen() {
  const { t } = useTranslation();
  return (
    <div data-testid="community-offline" className="flex flex-col items-center justify-center gap-4 py-24 text-gray-400">
      <WifiOff size={64} className="text-gray-500" />
      <p className="text-base">{t("community.offline")}</p>
    </div>
  );
}

export function MetadataLine({ metadata }: { metadata: CommunityStatsMetadata | null }) {
  const { t } = useTranslation();
  if (!metadata?.last_refreshed_at) return null;
  const date = new Date(metadata.last_refreshed_at).toLocaleString();
  return (
    <p data-testid="community-updated" className="flex items-center gap-1.5 text-xs text-gray-500">
      <Clock size={12} />
      {t("community.last_updated", { date, count: metadata.total_runs })}
    </p>
  );
}

/** No row under the filter, whichever filter it is: the message and the way back. */
export function EmptyState({ onReset }: { onReset: () => void }) {
  const { t } = useTranslation();
  return (
    <div data-testid="community-empty" className="flex flex-col items-center gap-3 py-16 text-sm text-gray-400">
      <p>{t("tables.no_match")}</p>
      <button type="button" onClick={onReset} className="rounded bg-gray-700 px-3 py-1.5 text-xs text-gray-200 hover:bg-gray-600">
        {t("filter.reset")}
      </button>
    </div>
  );
}

/** Character id to its short game name, else the name made from the id. */
export function useCharacterNames(ids: readonly string[]): Record<string, string> {
  const gameNames = gameNamesStore((state) => state.names);
  return useMemo(() => Object.fromEntries(ids.map((id) => [id, characterName(id, gameNames)])), [ids, gameNames]);
}

export const VERSION_TAGS: Readonly<Record<string, string>> = Object.freeze({
  [GAME_VERSIONS.stable]: "current",
  ...(GAME_VERSIONS.beta ? { [GAME_VERSIONS.beta]: "beta" } : {}),
});
