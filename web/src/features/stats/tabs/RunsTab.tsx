// The runs tab: what ends the runs and how they are shaped, act by act and over their length.
import { useCallback } from "react";
import { useTranslation } from "../../../i18n/react";
import { LazyChartCard } from "../../../ui/charts/frames";
import {
  CausesOfDeathChart,
  DamageTakenChart,
  DeathHpDistributionChart,
  DeathsByActChart,
  GoldByActChart,
  HpByActChart,
  RunDurationChart,
} from "../lazyCharts";
import { killedBy, killedByNoneOf } from "../useDrillDown";
import type { StatsTabProps } from "./types";

const OTHERS = "others";

export function RunsTab({ stats, openDrillDown, communityData }: StatsTabProps) {
  const { t } = useTranslation();
  const community = communityData;

  const onSliceClick = useCallback(
    (name: string, others?: string[]) => {
      if (name === OTHERS && others) {
        openDrillDown(t("stats_run.killed_by_drilldown", { name: t("stats_run.label_others") }), killedByNoneOf(others));
      } else {
        openDrillDown(t("stats_run.killed_by_drilldown", { name }), killedBy(name));
      }
    },
    [openDrillDown, t],
  );

  const topKilledBy = stats?.top_killed_by ?? [];
  const damage = stats?.damage_taken_by_encounter ?? [];
  const deathsByAct = stats?.deaths_by_act ?? [];
  const deathHp = stats?.death_hp ?? [];
  const hpByAct = stats?.hp_by_act ?? [];
  const gold = stats?.gold_by_act ?? [];
  const durations = stats?.run_durations ?? [];

  return (
    <div data-testid="runs-tab" className="grid grid-cols-1 gap-4 2xl:grid-cols-2">
      <div data-chart="causes-of-death">
        <LazyChartCard title={t("stats_run.causes_of_death")} height={506} loading={topKilledBy.length === 0}>
          <CausesOfDeathChart data={topKilledBy} communityDeaths={community?.deaths ?? null} onSliceClick={onSliceClick} />
        </LazyChartCard>
      </div>
      <div data-chart="damage-taken">
        <LazyChartCard title={t("stats_run.damage_taken_by_encounter")} height={506} loading={damage.length === 0}>
          <DamageTakenChart data={damage} communityDamage={community?.damageTaken ?? null} />
        </LazyChartCard>
      </div>
      <div data-chart="deaths-by-act">
        <LazyChartCard title={t("stats_run.deaths_by_act")} loading={deathsByAct.length === 0}>
          <DeathsByActChart data={deathsByAct} communityDeaths={community?.deaths ?? null} />
        </LazyChartCard>
      </div>
      <div data-chart="death-hp">
        <LazyChartCard title={t("stats_run.hp_distribution")} loading={deathHp.length === 0}>
          <DeathHpDistributionChart data={deathHp} communityDeathHp={community?.deathHp ?? null} />
        </LazyChartCard>
      </div>
      <div data-chart="hp-by-act">
        <LazyChartCard title={t("stats_run.hp_by_act")} loading={hpByAct.length === 0}>
          <HpByActChart data={hpByAct} communityHpByAct={community?.hpByAct ?? null} />
        </LazyChartCard>
      </div>
      <div data-chart="gold-by-act">
        <LazyChartCard title={t("stats_run.gold_by_act")} loading={gold.length === 0}>
          <GoldByActChart data={gold} communityGold={community?.goldByAct ?? null} />
        </LazyChartCard>
      </div>
      <div data-chart="run-duration" className="2xl:col-span-2">
        <LazyChartCard title={t("stats_run.run_duration")} loading={durations.length === 0}>
          <RunDurationChart data={durations} communityRunDuration={community?.runDuration ?? null} />
        </LazyChartCard>
      </div>
    </div>
  );
}
