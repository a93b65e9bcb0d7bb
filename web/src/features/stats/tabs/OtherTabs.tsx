// The runs tab's frames in place, each in its loading state until its chart module exists;
// the cards and relics tabs live in their own files.
import { useTranslation } from "../../../i18n/react";
import { LazyChartCard } from "../../../ui/charts/frames";
import type { StatsTabProps } from "./types";

function Pending({ title, raw, height, wide }: { title: string; raw?: boolean; height?: number; wide?: boolean }) {
  return (
    <div className={wide ? "2xl:col-span-2" : undefined}>
      <LazyChartCard title={title} raw={raw} height={height} loading>
        {null}
      </LazyChartCard>
    </div>
  );
}

const RUN_CHARTS = [
  "stats_run.causes_of_death",
  "stats_run.damage_taken_by_encounter",
  "stats_run.deaths_by_act",
  "stats_run.hp_distribution",
  "stats_run.hp_by_act",
  "stats_run.gold_by_act",
  "stats_run.run_duration",
] as const;

export function RunsTab(_props: StatsTabProps) {
  const { t } = useTranslation();
  return (
    <div data-testid="runs-tab" className="grid grid-cols-1 gap-4 2xl:grid-cols-2">
      {RUN_CHARTS.map((key, i) => (
        <Pending key={key} title={t(key)} wide={i === RUN_CHARTS.length - 1} />
      ))}
    </div>
  );
}

export { CardsTab } from "./CardsTab";
export { RelicsTab } from "./RelicsTab";
