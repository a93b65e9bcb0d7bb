// The sections of the community pages; the character page draws the same tables and charts
// with the labels of the global page's tabs.
import { useMemo } from "react";
import { Percent, TrendingUp, Trophy, Users } from "lucide-react";
import { useTranslation } from "../../i18n/react";
import { ChartCard, CharacterPicker, StatCard, type CharacterPickerOption } from "../../ui";
import { WinrateByCharacterBars } from "../../ui/charts/WinrateByCharacterBars";
import { WinrateByVersionLines } from "../../ui/charts/WinrateByVersionLines";
import { WinrateByAscensionChart } from "../stats";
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

/** A section whose component is not in this build yet: its frame in the loading state. */
function Pending({ title, testId }: { title: string; testId: string }) {
  return (
    <div data-testid={testId} data-chart-loading>
      <ChartCard title={title} loading>
        <></>
      </ChartCard>
    </div>
  );
}

export interface RunsChartsProps {
  deaths: DeathDataRow[] | null;
  damage: DamageDataRow[] | null;
  deckSizes: CommunityDeckSizeRow[] | null;
  /** The global page keeps the histogram's brush between visits; the character page does not. */
  storeBrush?: boolean;
}

export function CausesOfDeath(_: { deaths: DeathDataRow[] | null }) {
  const { t } = useTranslation();
  return <Pending title={t("community.chart_top_deaths")} testId="deaths-pending" />;
}

export function DamageTaken(_: { damage: DamageDataRow[] | null }) {
  const { t } = useTranslation();
  return <Pending title={t("community.chart_damage_taken")} testId="damage-pending" />;
}

export function DeckSizes(_: { deckSizes: CommunityDeckSizeRow[] | null; storeBrush?: boolean }) {
  const { t } = useTranslation();
  return <Pending title={t("tables.deck_size_title")} testId="deck-pending" />;
}

export function CardTables(_: { cards: CardData }) {
  const { t } = useTranslation();
  return (
    <div className="grid grid-cols-1 gap-4 xl:grid-cols-2">
      <Pending title={t("community.table_card_picks")} testId="card-picks-pending" />
      <Pending title={t("tables.correlation_title")} testId="card-correlation-pending" />
    </div>
  );
}

export function RelicTable(_: { relics: RelicDataRow[] | null; totals: { wins: number; losses: number } }) {
  const { t } = useTranslation();
  return <Pending title={t("community.table_relics")} testId="relics-pending" />;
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
