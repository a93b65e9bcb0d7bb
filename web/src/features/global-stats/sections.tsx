// The sections of the community pages; the character page draws the same tables and charts
// with the labels of the global page's tabs.
import { useCallback, useMemo, useState } from "react";
import { Percent, TrendingUp, Trophy, Users } from "lucide-react";
import { useTranslation } from "../../i18n/react";
import { CharacterPicker, StatCard, type CharacterPickerOption } from "../../ui";
import { WinrateByCharacterBars } from "../../ui/charts/WinrateByCharacterBars";
import { WinrateByVersionLines } from "../../ui/charts/WinrateByVersionLines";
import {
  CardCorrelationGrid,
  CardPickRatesGrid,
  CausesOfDeathDonut,
  DamageTakenBars,
  DeckSizeHistogram,
  RelicWinrateGrid,
  WinrateByAscensionChart,
  renderCardTooltip,
  renderRelicTooltip,
  type BrushRange,
} from "../stats";
import { gameNamesStore } from "../catalogue";
import { readBrush, writeBrush } from "./cache";
import type { CommunityDeckSizeRow, CommunityOverview, CommunityStatsMetadata, CommunityWinrateRow } from "../community";
import type { AscensionDataRow, CharacterDataRow, DamageDataRow, DeathDataRow, RelicDataRow, VersionDataRow } from "./derive";
import type { CardData } from "./useGlobalStats";
import { VERSION_TAGS } from "./parts";

const pct = (value: unknown) => `${(Number(value) || 0).toFixed(1)}%`;

/** Total runs with its wins / losses / abandons, and the win rate. */
export function useResultCards(overview: CommunityOverview | null) {
  const { t } = useTranslation();
  return [
    {
      icon: Trophy,
      label: t("community.kpi_total_runs"),
      value: overview?.total_runs ?? 0,
      sub: overview
        ? t("overview.kpi_wla", { wins: overview.total_wins, losses: overview.total_losses, abandons: overview.total_abandons })
        : undefined,
    },
    { icon: Percent, label: t("community.kpi_global_winrate"), value: pct(overview?.global_winrate) },
  ];
}

interface OverviewProps {
  overview: CommunityOverview | null;
  serverOverview: CommunityOverview | null;
  metadata: CommunityStatsMetadata | null;
  loading: boolean;
  characters: CharacterDataRow[] | null;
  characterNames: Record<string, string>;
  ascensions: { ascension: number; winrate: number; total: number }[];
  ascensionsByCharacter: AscensionDataRow[];
  communityAscensions: CommunityWinrateRow[];
  versions: VersionDataRow[];
}

export function GlobalOverviewSection(props: OverviewProps) {
  const { t } = useTranslation();
  const results = useResultCards(props.overview);
  const cards = [
    ...results,
    { icon: Users, label: t("community.kpi_players"), value: props.metadata?.total_contributors ?? 0, sub: undefined },
    {
      icon: TrendingUp,
      label: t("community.kpi_avg_ascension"),
      value: (Number(props.serverOverview?.avg_ascension) || 0).toFixed(1),
      sub: undefined,
    },
  ];
  const barLabels = useMemo(
    () => ({
      title: t("community.chart_winrate_by_character"),
      tooltipWinrate: (winrate: number) => (
        <span className="text-gray-300">
          {t("community.community")}: <span className="text-emerald-400">{winrate.toFixed(1)}%</span>
        </span>
      ),
      tooltipExtra: (row: Record<string, unknown>) => t("community.runs_count", { count: Number(row.runs) || 0 }),
    }),
    [t],
  );
  const versionLabels = useMemo(
    () => ({
      title: t("community.chart_winrate_by_version"),
      tooltipRuns: (count: number) => t("overview.tooltip_runs", { count }),
      avg: (avg: string) => t("community.chart_winrate_by_version_avg", { avg }),
    }),
    [t],
  );
  return (
    <div data-testid="global-overview" className="flex flex-col gap-4">
      <div className="grid grid-cols-2 gap-3 xl:grid-cols-4">
        {cards.map((card) => (
          <StatCard key={card.label} icon={card.icon} label={card.label} value={card.value} sub={card.sub} loading={props.loading} />
        ))}
      </div>
      <div className="grid grid-cols-1 gap-4 2xl:grid-cols-2">
        <div data-chart="by-character">
          <WinrateByCharacterBars
            data={props.characters ?? []}
            loading={props.characters === null}
            gameNames={props.characterNames}
            labels={barLabels}
          />
        </div>
        <div data-chart="by-ascension">
          <WinrateByAscensionChart
            byAscension={props.ascensions}
            byCharacterAscension={props.ascensionsByCharacter}
            communityWinrates={props.communityAscensions}
          />
        </div>
        <div data-chart="by-version" className="2xl:col-span-2">
          <WinrateByVersionLines
            data={props.versions}
            gameNames={props.characterNames}
            versionTags={VERSION_TAGS}
            labels={versionLabels}
            loading={props.characters === null}
          />
        </div>
      </div>
    </div>
  );
}

const ENCOUNTER_TYPES = ["boss", "elite", "combat", "normal", "event", "shop", "rest", "treasure"] as const;

function useEncounterTypes() {
  const { t } = useTranslation();
  return useMemo(() => Object.fromEntries(ENCOUNTER_TYPES.map((type) => [type, t(`stats_run.label_${type}`)])), [t]);
}

export interface RunsChartsProps {
  deaths: DeathDataRow[] | null;
  damage: DamageDataRow[] | null;
  deckSizes: CommunityDeckSizeRow[] | null;
  /** The global page keeps the histogram's brush between visits; the character page does not. */
  storeBrush?: boolean;
}

export function CausesOfDeath({ deaths }: { deaths: DeathDataRow[] | null }) {
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const encounterTypes = useEncounterTypes();
  const rows = useMemo(() => deaths ?? [], [deaths]);
  const labels = useMemo(
    () => ({
      title: t("community.chart_top_deaths"),
      others: t("stats_run.label_others"),
      hideOthers: t("stats_run.hide_others"),
      tooltipDeaths: (count: number, percent: string) => `${count} ${t("community.deaths")} (${percent}%)`,
      encounterTypes,
      unknownType: t("stats_run.label_unknown"),
      allActs: t("filter.all"),
      actLabel: (n: string) => t("stats_run.act_label", { n }),
      noMatch: t("tables.no_match"),
    }),
    [t, encounterTypes],
  );
  return (
    <div data-chart="deaths">
      {/* The donut measures its box once, when it mounts: mount it anew once the rows are in. */}
      <CausesOfDeathDonut data={rows} loading={deaths === null} gameNames={gameNames} labels={labels} />
    </div>
  );
}

export function DamageTaken({ damage }: { damage: DamageDataRow[] | null }) {
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const encounterTypes = useEncounterTypes();
  const labels = useMemo(() => ({ title: t("community.chart_damage_taken"), encounterTypes }), [t, encounterTypes]);
  return (
    <div data-chart="damage">
      <DamageTakenBars data={damage ?? []} loading={damage === null} gameNames={gameNames} labels={labels} />
    </div>
  );
}

export function DeckSizes({ deckSizes, storeBrush = false }: { deckSizes: CommunityDeckSizeRow[] | null; storeBrush?: boolean }) {
  const { t } = useTranslation();
  const [brush, setBrush] = useState<BrushRange | null>(() => (storeBrush ? readBrush() : null));
  const onBrushChange = useCallback(
    (range: BrushRange) => {
      setBrush(range);
      writeBrush(range);
    },
    [],
  );
  const labels = useMemo(
    () => ({
      title: t("tables.deck_size_title"),
      wins: t("tables.deck_size_wins"),
      losses: t("tables.deck_size_losses"),
      total: t("tables.deck_size_total"),
      cards: (n: string) => t("tables.deck_size_cards", { n }),
      avg: (win: string, loss: string) => t("tables.deck_size_avg", { win, loss }),
      labelAvg: t("stats_run.label_avg"),
    }),
    [t],
  );
  return (
    <div data-chart="deck-sizes">
      <DeckSizeHistogram
        data={deckSizes ?? []}
        loading={deckSizes === null}
        labels={labels}
        {...(storeBrush ? { brushRange: brush, onBrushChange } : {})}
      />
    </div>
  );
}

export function CardTables({ cards }: { cards: Pick<CardData, "cardPicks" | "cardCorrelation"> }) {
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const picks = useMemo(
    () =>
      (cards.cardPicks ?? []).map((row) => ({
        card_id: row.card_id,
        upgraded: row.is_upgraded,
        offered: Number(row.times_offered) || 0,
        picked: Number(row.times_picked) || 0,
      })),
    [cards.cardPicks],
  );
  const correlation = useMemo(
    () => (cards.cardCorrelation ?? []).map((row) => ({ ...row, upgraded: row.is_upgraded })),
    [cards.cardCorrelation],
  );
  const pickLabels = useMemo(
    () => ({
      title: t("community.table_card_picks"),
      allTypes: t("tables.all_types"),
      typeAttack: t("tables.type_attack"),
      typeSkill: t("tables.type_skill"),
      typePower: t("tables.type_power"),
      colCard: t("tables.col_card"),
      colType: t("tables.col_type"),
      colOffered: t("tables.col_offered"),
      colPicked: t("tables.col_picked"),
      colPickRate: t("tables.col_pick_rate"),
      noMatch: t("tables.no_match"),
    }),
    [t],
  );
  const correlationLabels = useMemo(
    () => ({
      title: t("tables.correlation_title"),
      disclaimer: t("tables.correlation_disclaimer"),
      colCard: t("tables.col_card"),
      colInWins: t("tables.col_in_wins"),
      colInLosses: t("tables.col_in_losses"),
      colDelta: t("tables.col_delta"),
      deltaTooltip: t("tables.delta_tooltip"),
      notEnoughData: t("tables.not_enough_data"),
    }),
    [t],
  );
  return (
    <div className="grid grid-cols-1 gap-4 xl:grid-cols-2">
      <div data-chart="card-picks">
        <CardPickRatesGrid data={picks} height={520} gameNames={gameNames} labels={pickLabels} renderCardTooltip={renderCardTooltip} />
      </div>
      <div data-chart="card-correlation">
        <CardCorrelationGrid
          data={correlation}
          height={520}
          gameNames={gameNames}
          labels={correlationLabels}
          renderCardTooltip={renderCardTooltip}
        />
      </div>
    </div>
  );
}

const RARITIES = ["starter", "common", "uncommon", "rare", "ancient", "shop", "event"] as const;

export function RelicTable({ relics, totals }: { relics: RelicDataRow[] | null; totals: { wins: number; losses: number } }) {
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const labels = useMemo(
    () => ({
      title: t("community.table_relics"),
      disclaimer: t("tables.relic_disclaimer"),
      colRelic: t("tables.col_relic"),
      colRarity: t("tables.col_rarity"),
      colInWins: t("tables.col_in_wins"),
      colInLosses: t("tables.col_in_losses"),
      colDelta: t("tables.col_delta"),
      deltaTooltip: t("tables.delta_tooltip"),
      notEnoughData: t("tables.not_enough_data"),
      shopOnly: t("tables.relic_shop_only"),
      ...Object.fromEntries(RARITIES.map((r) => [`rarity_${r}`, t(`tables.rarity_${r}`)])),
    }),
    [t],
  );
  return (
    <div data-chart="relics">
      <RelicWinrateGrid
        data={relics ?? []}
        loading={relics === null}
        totalWins={totals.wins}
        totalLosses={totals.losses}
        gameNames={gameNames}
        labels={labels}
        renderRelicTooltip={renderRelicTooltip}
      />
    </div>
  );
}

export function GlobalRunsSection({ deaths, damage, deckSizes, storeBrush }: RunsChartsProps) {
  return (
    <div data-testid="global-runs" className="grid grid-cols-1 gap-4 xl:grid-cols-2">
      <CausesOfDeath deaths={deaths} />
      <DamageTaken damage={damage} />
      <div className="xl:col-span-2">
        <DeckSizes deckSizes={deckSizes} storeBrush={storeBrush} />
      </div>
    </div>
  );
}

export function GlobalCardsSection({
  character,
  cards,
  options,
  onPick,
}: {
  character: string | null;
  cards: CardData;
  options: CharacterPickerOption[];
  onPick: (id: string) => void;
}) {
  const { t } = useTranslation();
  return (
    <div data-testid="global-cards">
      {character ? (
        <CardTables cards={cards} />
      ) : (
        <div data-testid="character-picker">
          <CharacterPicker characters={options} onSelect={onPick} label={t("community.select_character_hint")} />
        </div>
      )}
    </div>
  );
}

export function GlobalRelicsSection(props: { relics: RelicDataRow[] | null; totals: { wins: number; losses: number } }) {
  return (
    <div data-testid="global-relics">
      <RelicTable {...props} />
    </div>
  );
}
