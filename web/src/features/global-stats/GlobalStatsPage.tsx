// The community's statistics for every user: game mode and players go to the server, the
// other filters are applied here to the rows received.
import { useMemo } from "react";
import { useSearchParams } from "react-router";
import { useTranslation } from "../../i18n/react";
import { supabase, type CloudClient } from "../cloud";
import { FilterBar, RunFilterWidgets, useFilters } from "../history";
import { TabBar, type CharacterPickerOption } from "../../ui";
import {
  ascensionByCharacter,
  ascensionData,
  ascensionOptions,
  byCharacters,
  characterData,
  characterOptions,
  damageData,
  deathData,
  deckSizeData,
  filteredOverview,
  groupedRelicData,
  relicTotals,
  toServerFilter,
  versionOptions,
  winrateByVersion,
  type ClientFilter,
} from "./derive";
import { EmptyState, MetadataLine, OfflineScreen, useCharacterNames } from "./parts";
import { GlobalCardsSection, GlobalOverviewSection, GlobalRelicsSection, GlobalRunsSection } from "./sections";
import { useCardData, useGlobalStats } from "./useGlobalStats";

export const GLOBAL_STATS_TABS: readonly { id: string; labelKey: string }[] = [
  { id: "overview", labelKey: "stats_page.tab_overview" },
  { id: "runs", labelKey: "stats_page.tab_run" },
  { id: "cards", labelKey: "stats_page.tab_cards" },
  { id: "relics", labelKey: "stats_page.tab_relics" },
];

const NO_ROWS: never[] = [];

export function GlobalStatsPage({ client = supabase }: { client?: CloudClient | null }) {
  const { t } = useTranslation();
  const [params, setParams] = useSearchParams();
  const activeTab = params.get("tab") ?? "overview";
  const filters = useFilters("global-stats");
  const { filter } = filters;
  const server = useMemo(() => toServerFilter(filter), [filter]);
  const data = useGlobalStats(server, client);
  const single = filter.characters.length === 1 ? filter.characters[0]! : null;
  const cards = useCardData(single, server, client);

  const { characters, results, ascension, build_version } = filter;
  const client_ = useMemo<ClientFilter>(
    () => ({ characters, results, ascension, build_version }),
    [characters, results, ascension, build_version],
  );
  const winrates = data.winrates;
  const rows = winrates ?? NO_ROWS;

  const overview = useMemo(
    () => (filters.hasActiveFilters && winrates ? filteredOverview(winrates, client_, data.overview) : data.overview),
    [filters.hasActiveFilters, winrates, client_, data.overview],
  );
  const characterIds = useMemo(() => characterOptions(rows), [rows]);
  const ascensions = useMemo(() => ascensionOptions(rows), [rows]);
  const versions = useMemo(() => versionOptions(rows), [rows]);
  const names = useCharacterNames(characterIds);
  const byCharacter = useMemo(() => (winrates ? characterData(winrates, client_) : null), [winrates, client_]);
  const byVersion = useMemo(() => winrateByVersion(rows, client_, true), [rows, client_]);
  const byAscension = useMemo(() => ascensionData(rows, client_), [rows, client_]);
  const byCharacterAscension = useMemo(() => ascensionByCharacter(rows, client_), [rows, client_]);
  const communityAscensions = useMemo(() => rows.filter((row) => !build_version || row.build_id === build_version), [rows, build_version]);
  const deaths = useMemo(() => (data.deaths ? deathData(data.deaths, client_) : null), [data.deaths, client_]);
  const damage = useMemo(() => (data.damageTaken ? damageData(data.damageTaken, client_) : null), [data.damageTaken, client_]);
  const deckSizes = useMemo(() => (data.deckSizes ? deckSizeData(data.deckSizes, client_) : null), [data.deckSizes, client_]);
  const relics = useMemo(() => (data.relics ? groupedRelicData(data.relics, characters) : null), [data.relics, characters]);
  const totals = useMemo(() => relicTotals(winrates, byCharacters(characters)), [winrates, characters]);

  const pickerOptions = useMemo<CharacterPickerOption[]>(
    () => characterIds.map((id) => ({ value: id, label: names[id] ?? id })),
    [characterIds, names],
  );

  if (data.offline && !data.overview) return <OfflineScreen />;

  const empty = !data.loading && winrates !== null && (overview?.total_runs ?? 0) === 0;
  const showHeader = winrates !== null;
  const section = (() => {
    switch (activeTab) {
      case "overview":
        return (
          <GlobalOverviewSection
            overview={overview}
            serverOverview={data.overview}
            metadata={data.metadata}
            loading={data.loading}
            characters={byCharacter}
            characterNames={names}
            ascensions={byAscension}
            ascensionsByCharacter={byCharacterAscension}
            communityAscensions={communityAscensions}
            versions={byVersion}
          />
        );
      case "runs":
        return <GlobalRunsSection deaths={deaths} damage={damage} deckSizes={deckSizes} storeBrush />;
      case "cards":
        return (
          <GlobalCardsSection
            character={single}
            cards={cards}
            options={pickerOptions}
            onPick={(id) => filters.setCharacters([id])}
          />
        );
      case "relics":
        return <GlobalRelicsSection relics={relics} totals={totals} />;
      default:
        return null;
    }
  })();

  return (
    <div data-testid="global-stats-page" className="flex flex-col gap-4">
      {showHeader && (
        <div data-testid="global-stats-header" className="sticky -top-3 z-20 -mx-1 -mt-3 flex flex-col gap-2 bg-gray-900 px-1 pt-4 pb-2">
          <FilterBar
            matchCount={overview?.total_runs ?? 0}
            totalCount={data.overview?.total_runs ?? 0}
            hasActiveFilters={filters.hasActiveFilters}
            onReset={filters.resetFilters}
          >
            <RunFilterWidgets
              filters={filters}
              characters={characterIds}
              ascensions={ascensions}
              versions={versions}
              playerField="player_count"
            />
          </FilterBar>
          <TabBar
            tabs={GLOBAL_STATS_TABS.map((tab) => ({ id: tab.id, label: t(tab.labelKey) }))}
            active={activeTab}
            onSelect={(id) => setParams({ tab: id })}
          />
        </div>
      )}
      <MetadataLine metadata={data.metadata} />
      {empty ? <EmptyState onReset={filters.resetFilters} /> : section}
    </div>
  );
}
