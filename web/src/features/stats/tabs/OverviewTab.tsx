import { useCallback, useMemo } from "react";
import { Award, Clock, Flame, Percent, TrendingUp, Trophy, User } from "lucide-react";
import { useTranslation } from "../../../i18n/react";
import { gameNamesStore } from "../../catalogue";
import { characterName } from "../../history";
import { StatCard } from "../../../ui";
import { SuspenseChartCard, LazyChartCard } from "../../../ui/charts/frames";
import {
  WinrateByCharacterBars,
  type CharacterWinrateRow,
  type CommunityCharacterRow,
} from "../../../ui/charts/WinrateByCharacterBars";
import type { CommunityAscensionRow } from "../../../ui/charts/WinrateByAscensionLines";
import type { CharacterStat } from "../../../native";
import { formatRunTimeShort, readNumber } from "../format";
import { ResultsOverTimeChart, WinrateByAscensionChart } from "../lazyCharts";
import { byCharacter } from "../useDrillDown";
import type { StatsTabProps } from "./types";

export function OverviewTab({ stats, openDrillDown, compareCommunity, communityData, communityLoading }: StatsTabProps) {
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const community = compareCommunity ? communityData : null;
  const loading = stats === null;

  const communityWinrate = readNumber(community?.overview?.global_winrate);
  const communityTime = readNumber(community?.overview?.avg_run_time_ms);
  const communityAscension = readNumber(community?.overview?.avg_ascension);
  const communityStreak = readNumber(community?.streaks?.avg);

  const byCharacterRows = useMemo(() => stats?.by_character ?? [], [stats]);
  const characterNames = useMemo(
    () => Object.fromEntries(byCharacterRows.map((row) => [row.character, characterName(row.character, gameNames)])),
    [byCharacterRows, gameNames],
  );
  const barLabels = useMemo(
    () => ({
      title: t("overview.chart_by_character"),
      tooltipWinrate: (winrate: number) => (
        <span className="text-gray-300">
          {t("overview.tooltip_winrate")} <span className="text-emerald-400">{winrate.toFixed(1)}%</span>
        </span>
      ),
      tooltipExtra: (row: CharacterWinrateRow & Record<string, unknown>) => {
        const stat = row as unknown as CharacterStat;
        return t("overview.tooltip_wla", { wins: stat.wins, losses: stat.losses, abandons: stat.abandons, total: stat.total });
      },
    }),
    [t],
  );
  const onBarClick = useCallback(
    (character: string) =>
      openDrillDown(t("overview.drilldown_runs", { character: characterName(character, gameNames) }), byCharacter(character)),
    [openDrillDown, t, gameNames],
  );

  const pct = (value: number) => `${value.toFixed(1)}%`;
  const cards = [
    {
      icon: Trophy,
      label: t("overview.kpi_total_runs"),
      value: stats?.total_runs,
      sub: stats && t("overview.kpi_wla", { wins: stats.total_wins, losses: stats.total_losses, abandons: stats.total_abandons }),
    },
    {
      icon: Percent,
      label: t("overview.kpi_winrate"),
      value: stats && pct(stats.winrate ?? 0),
      community: communityWinrate === null ? undefined : pct(communityWinrate),
      hasCommunity: true,
      sub: stats && t("overview.kpi_wins_sub", { count: stats.total_wins }),
    },
    {
      icon: Clock,
      label: t("overview.kpi_avg_time"),
      value: stats && formatRunTimeShort(stats.avg_run_time_ms),
      community: communityTime ? formatRunTimeShort(communityTime) : undefined,
      hasCommunity: true,
    },
    {
      icon: TrendingUp,
      label: t("overview.kpi_max_ascension"),
      value: stats?.max_ascension,
      community: communityAscension === null ? undefined : communityAscension.toFixed(1),
      hasCommunity: true,
    },
    {
      icon: User,
      label: t("overview.kpi_most_played"),
      value: stats && (stats.most_played_character ? characterName(stats.most_played_character, gameNames) : "—"),
    },
    { icon: Flame, label: t("overview.kpi_win_streak"), value: stats?.current_win_streak, sub: t("overview.kpi_current") },
    {
      icon: Award,
      label: t("overview.kpi_best_streak"),
      value: stats?.best_win_streak,
      community: communityStreak === null ? undefined : communityStreak.toFixed(1),
      hasCommunity: true,
      sub: t("overview.kpi_all_time"),
    },
  ];

  return (
    <div data-testid="overview-tab" className="flex flex-col gap-4">
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-3 xl:grid-cols-4">
        {cards.map((card) => (
          <StatCard
            key={card.label}
            icon={card.icon}
            label={card.label}
            value={card.value}
            communityValue={card.community}
            communityLoading={card.hasCommunity ? communityLoading && compareCommunity : false}
            sub={card.sub || undefined}
            loading={loading}
          />
        ))}
      </div>
      <div className="grid grid-cols-1 gap-4 2xl:grid-cols-2">
        <div data-chart="by-character">
          <SuspenseChartCard title={t("overview.chart_by_character")} loading={byCharacterRows.length === 0}>
            <WinrateByCharacterBars
              data={byCharacterRows}
              communityWinrates={(community?.winrates ?? null) as CommunityCharacterRow[] | null}
              communityLabel={t("overview.community_label")}
              gameNames={characterNames}
              onBarClick={onBarClick}
              labels={barLabels}
            />
          </SuspenseChartCard>
        </div>
        <div data-chart="by-ascension">
          <SuspenseChartCard
            title={t("overview.chart_by_ascension")}
            loading={(stats?.by_character_ascension.length ?? 0) === 0}
          >
            <WinrateByAscensionChart
              byAscension={stats?.by_ascension ?? []}
              byCharacterAscension={stats?.by_character_ascension ?? []}
              communityWinrates={(community?.winrates ?? null) as CommunityAscensionRow[] | null}
            />
          </SuspenseChartCard>
        </div>
        <div data-chart="over-time" className="2xl:col-span-2">
          <LazyChartCard title={t("overview.chart_over_time")} loading={(stats?.by_day.length ?? 0) === 0}>
            <ResultsOverTimeChart
              byDay={stats?.by_day ?? []}
              byWeek={stats?.by_week ?? []}
              byMonth={stats?.by_month ?? []}
              communityDaily={community?.dailyStats ?? null}
            />
          </LazyChartCard>
        </div>
      </div>
    </div>
  );
}
