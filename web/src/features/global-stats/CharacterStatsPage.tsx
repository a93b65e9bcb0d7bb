// One character's community statistics on one page: the views filtered by game mode and
// players, the procedures by the full filter, each half cached for the last filter asked.
import { useMemo } from "react";
import { useNavigate, useParams } from "react-router";
import { ArrowLeft, TrendingUp } from "lucide-react";
import { useTranslation } from "../../i18n/react";
import { supabase, type CloudClient } from "../cloud";
import { gameNamesStore } from "../catalogue";
import { FilterBar, RunFilterWidgets, characterName, useFilters } from "../history";
import { characterIconPath, characterIdFromSlug } from "../../stand-ins/characters";
import { StatCard, characterColor } from "../../ui";
import { WinrateByVersionLines } from "../../ui/charts/WinrateByVersionLines";
import {
  ascensionOptions,
  byAscension,
  byVersion,
  damageData,
  deathData,
  deckSizeData,
  filteredOverview,
  relicData,
  relicTotals,
  toRpcOptions,
  toServerFilter,
  versionOptions,
  winrateByVersion,
  type ClientFilter,
} from "./derive";
import { EmptyState, MetadataLine, OfflineScreen, VERSION_TAGS } from "./parts";
import { CardTables, CausesOfDeath, DamageTaken, DeckSizes, RelicTable, useResultCards } from "./sections";
import { rpcKey, useCharacterProcedures, useCharacterViews, viewKey } from "./useCharacterStats";

const NO_ROWS: never[] = [];

export function CharacterStatsPage({ client = supabase }: { client?: CloudClient | null }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const slug = useParams().characterSlug ?? "";
  const id = characterIdFromSlug(slug);
  const gameNames = gameNamesStore((state) => state.names);
  const name = characterName(id, gameNames);
  const color = characterColor(id);

  const filters = useFilters("char-stats");
  const { filter } = filters;
  const views = useCharacterViews(viewKey(id, toServerFilter(filter)), client);
  const procedures = useCharacterProcedures(rpcKey(id, toRpcOptions(filter)), client);

  const { results, ascension, build_version } = filter;
  const client_ = useMemo<ClientFilter>(() => ({ results, ascension, build_version }), [results, ascension, build_version]);
  const winrates = views.winrates;
  const rows = winrates ?? NO_ROWS;
  const overview = useMemo(() => (winrates ? filteredOverview(winrates, client_, null) : null), [winrates, client_]);
  const totalCount = useMemo(() => rows.reduce((sum, row) => sum + (Number(row.total_runs) || 0), 0), [rows]);
  const totals = useMemo(() => {
    const inAscension = byAscension(ascension);
    const inVersion = byVersion(build_version);
    return relicTotals(winrates, (row) => inAscension(row) && inVersion(row));
  }, [winrates, ascension, build_version]);
  const relics = useMemo(() => (procedures.relics ? relicData(procedures.relics) : null), [procedures.relics]);
  const versions = useMemo(() => winrateByVersion(rows, client_, false), [rows, client_]);
  const deaths = useMemo(() => (views.deaths ? deathData(views.deaths, client_) : null), [views.deaths, client_]);
  const damage = useMemo(() => (views.damageTaken ? damageData(views.damageTaken, client_) : null), [views.damageTaken, client_]);
  const deckSizes = useMemo(() => (views.deckSizes ? deckSizeData(views.deckSizes, client_) : null), [views.deckSizes, client_]);
  const ascensionChoices = useMemo(() => ascensionOptions(rows), [rows]);
  const versionChoices = useMemo(() => versionOptions(rows), [rows]);

  const resultCards = useResultCards(overview);
  const cards = [
    ...resultCards,
    { icon: TrendingUp, label: t("community.kpi_avg_ascension"), value: (overview?.avg_ascension ?? 0).toFixed(1), sub: undefined },
  ];
  const versionLabels = useMemo(
    () => ({
      title: t("community.chart_winrate_by_version"),
      tooltipRuns: (count: number) => t("community.chart_winrate_by_version_runs", { count }),
      avg: (avg: string) => t("community.chart_winrate_by_version_avg", { avg }),
    }),
    [t],
  );

  if (views.offline) return <OfflineScreen />;

  const empty = !views.loading && winrates !== null && (overview?.total_runs ?? 0) === 0;

  return (
    <div data-testid="character-stats-page" data-character={id} className="flex flex-col gap-4">
      <div data-testid="character-stats-header" className="sticky -top-3 z-20 -mx-1 -mt-3 flex flex-col gap-2 bg-gray-900 px-1 pt-4 pb-2">
        <div className="flex items-center gap-3">
          <button
            type="button"
            onClick={() => navigate("/global-stats")}
            className="flex items-center gap-1 rounded px-2 py-1 text-sm text-gray-400 hover:bg-gray-800 hover:text-gray-200"
          >
            <ArrowLeft size={16} />
            {t("community.back_to_global")}
          </button>
          <img src={characterIconPath(id)} width={48} height={48} alt={name} draggable={false} />
          <div>
            <h1 className="text-xl font-semibold" style={{ color }}>
              {name}
            </h1>
            <p className="text-xs text-gray-400">{t("sidebar.nav_global_statistics")}</p>
          </div>
        </div>
        {winrates !== null && (
          <FilterBar
            matchCount={overview?.total_runs ?? 0}
            totalCount={totalCount}
            hasActiveFilters={filters.hasActiveFilters}
            onReset={filters.resetFilters}
          >
            <RunFilterWidgets filters={filters} ascensions={ascensionChoices} versions={versionChoices} playerField="player_count" />
          </FilterBar>
        )}
      </div>
      <MetadataLine metadata={views.metadata} />
      {empty ? (
        <EmptyState onReset={filters.resetFilters} />
      ) : (
        <>
          <div className="grid grid-cols-1 gap-4 xl:grid-cols-[18rem_1fr]">
            <div className="flex flex-col gap-3">
              {cards.map((card) => (
                <StatCard key={card.label} icon={card.icon} label={card.label} value={card.value} sub={card.sub} loading={views.loading} />
              ))}
            </div>
            <div data-chart="by-version">
              <WinrateByVersionLines
                data={versions}
                lineColor={color}
                loading={winrates === null}
                versionTags={VERSION_TAGS}
                labels={versionLabels}
              />
            </div>
          </div>
          <CardTables cards={procedures} />
          <RelicTable relics={relics} totals={totals} />
          <DeckSizes deckSizes={deckSizes} />
          <div className="grid grid-cols-1 gap-4 xl:grid-cols-2">
            <CausesOfDeath deaths={deaths} />
            <DamageTaken damage={damage} />
          </div>
        </>
      )}
    </div>
  );
}
