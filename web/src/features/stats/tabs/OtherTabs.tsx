// The cards and relics tabs: their frames in place, each in its loading state until its
// chart module exists.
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

export function CardsTab({ compareCommunity }: StatsTabProps) {
  const { t } = useTranslation();
  return (
    <div data-testid="cards-tab" className="grid grid-cols-1 gap-4 2xl:grid-cols-2">
      <Pending title={t("tables.deck_size_title")} wide />
      <Pending title={t("tables.card_pick_title", { min: 3 })} raw height={520} wide={compareCommunity} />
      <Pending title={t("tables.correlation_title")} raw height={520} wide={compareCommunity} />
    </div>
  );
}

export function RelicsTab(_props: StatsTabProps) {
  const { t } = useTranslation();
  return (
    <div data-testid="relics-tab" className="grid grid-cols-1 gap-4 2xl:grid-cols-2">
      <Pending title={t("tables.relic_winrate_title", { min: 3 })} raw wide />
      <Pending title={t("tables.potion_title")} raw wide />
    </div>
  );
}
