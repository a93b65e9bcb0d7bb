// The player's own statistics: the filtered summary in four tabs, every chart reachable down
// to its runs.
import { useMemo, type ComponentType } from "react";
import { useSearchParams } from "react-router";
import { useTranslation } from "../../i18n/react";
import { useAppContext } from "../../app/AppContext";
import { useLocalStorageState } from "../../common/useLocalStorageState";
import { STATS_COMPARE_KEY } from "../../common/storageKeys";
import { useCommunityComparison, type StatsTab } from "../community";
import { useAuth } from "../cloud";
import { characterIconPath } from "../../stand-ins/characters";
import { characterColor, TabBar } from "../../ui";
import { gameNamesStore } from "../catalogue";
import { DrillDown, DrillDownRunList, FilterBar, RunFilterWidgets, characterName, toStatsFilter, useFilters } from "../history";
import { CompareControl } from "./CompareControl";
import { OverviewTab } from "./tabs/OverviewTab";
import { CardsTab } from "./tabs/CardsTab";
import { RelicsTab } from "./tabs/RelicsTab";
import { RunsTab } from "./tabs/RunsTab";
import type { CharacterOption, StatsTabProps } from "./tabs/types";
import { useDrillDown } from "./useDrillDown";
import { useMyStats } from "./useMyStats";

export const STATS_TABS: readonly { id: string; labelKey: string; Tab: ComponentType<StatsTabProps> }[] = [
  { id: "overview", labelKey: "stats_page.tab_overview", Tab: OverviewTab },
  { id: "runs", labelKey: "stats_page.tab_run", Tab: RunsTab },
  { id: "cards", labelKey: "stats_page.tab_cards", Tab: CardsTab },
  { id: "relics", labelKey: "stats_page.tab_relics", Tab: RelicsTab },
];

/** Comparison needs a session and a profile that shares runs (no profile counts as private). */
export function comparisonAvailable(session: unknown, profile: { upload_mode?: string | null } | null): boolean {
  return !!session && (profile?.upload_mode === "anonymous" || profile?.upload_mode === "public");
}

const normalizeFlag = (value: boolean) => value === true;

export function MyStatsPage() {
  const { t } = useTranslation();
  const context = useAppContext();
  const runsVersion = context?.runsVersion ?? 0;
  const [params, setParams] = useSearchParams();
  const activeTab = params.get("tab") ?? "overview";
  const filters = useFilters("stats");
  const statsFilter = useMemo(() => toStatsFilter(filters.filter, "stats"), [filters.filter]);
  const loaded = useMyStats(statsFilter, runsVersion);
  const { stats } = loaded;
  const { drillDown, openDrillDown, closeDrillDown } = useDrillDown();
  const gameNames = gameNamesStore((state) => state.names);

  const { session, profile } = useAuth();
  const available = comparisonAvailable(session, profile);
  const [compareFlag, setCompareFlag] = useLocalStorageState(STATS_COMPARE_KEY, false, normalizeFlag);
  const compareCommunity = available && compareFlag;
  const comparison = useCommunityComparison(compareCommunity, filters.filter, activeTab as StatsTab);

  const characterOptions = useMemo<CharacterOption[]>(
    () =>
      loaded.characters.map((id) => {
        const label = characterName(id, gameNames);
        return {
          value: id,
          label,
          color: characterColor(id),
          icon: <img src={characterIconPath(id)} width={24} height={24} alt={label} />,
        };
      }),
    [loaded.characters, gameNames],
  );

  const tabProps: StatsTabProps = {
    stats,
    openDrillDown,
    compareCommunity,
    communityData: compareCommunity ? (comparison.communityData as StatsTabProps["communityData"]) : null,
    communityLoading: compareCommunity && comparison.communityLoading,
    communityCardsLoading: compareCommunity && comparison.communityCardsLoading,
    communityRelicsLoading: compareCommunity && comparison.communityRelicsLoading,
    characterOptions,
    setCharacters: filters.setCharacters,
  };
  const Active = STATS_TABS.find((tab) => tab.id === activeTab)?.Tab;

  return (
    <div data-testid="my-stats-page" className="flex flex-col gap-4">
      {loaded.characters.length > 0 && (
        <div data-testid="stats-header" className="sticky -top-3 z-20 -mx-1 -mt-3 flex flex-col gap-2 bg-gray-900 px-1 pt-4 pb-2">
          <FilterBar
            matchCount={stats?.total_runs ?? 0}
            totalCount={loaded.totalCount}
            hasActiveFilters={filters.hasActiveFilters}
            onReset={filters.resetFilters}
          >
            <RunFilterWidgets
              filters={filters}
              characters={loaded.characters}
              ascensions={loaded.ascensions}
              versions={loaded.versions}
              playerField="player_count"
            />
            <div className="self-end">
              <CompareControl
                available={available}
                signedIn={!!session}
                checked={compareFlag}
                onChange={setCompareFlag}
                loading={comparison.communityLoading}
              />
            </div>
          </FilterBar>
          <TabBar
            tabs={STATS_TABS.map((tab) => ({ id: tab.id, label: t(tab.labelKey) }))}
            active={activeTab}
            onSelect={(id) => setParams({ tab: id })}
          />
        </div>
      )}
      {loaded.error !== null && <p className="text-sm text-red-400">{t("stats_page.error", { error: loaded.error })}</p>}
      {stats !== null && stats.total_runs === 0 ? (
        <p className="py-16 text-center text-sm text-gray-400">{t("tables.no_match")}</p>
      ) : (
        Active && <Active {...tabProps} />
      )}
      {drillDown && (
        <DrillDown title={drillDown.title} runs={drillDown.runs} onClose={closeDrillDown}>
          <DrillDownRunList runs={drillDown.runs ?? []} showKilledBy />
        </DrillDown>
      )}
    </div>
  );
}
