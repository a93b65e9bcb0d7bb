// Maximum HP at the end of runs not won, with translated labels.
import { memo, useMemo } from "react";
import { useTranslation } from "../../../i18n/react";
import { DeathHpHistogram, type DeathHpHistogramProps } from "../../../ui/charts/DistributionHistograms";

type Props = Pick<DeathHpHistogramProps, "data" | "communityDeathHp">;

function DeathHpDistributionChart({ data, communityDeathHp }: Props) {
  const { t } = useTranslation();
  const labels = useMemo(
    () => ({
      title: t("stats_run.hp_distribution"),
      tooltipMaxHp: (label: string) => t("stats_run.tooltip_max_hp", { label }),
      tooltipTotal: t("stats_run.tooltip_total"),
      labelLosses: t("stats_run.label_losses"),
      labelAbandons: t("stats_run.label_abandons"),
      labelAvg: t("stats_run.label_avg"),
    }),
    [t],
  );
  return <DeathHpHistogram data={data} communityDeathHp={communityDeathHp} communityLabel={t("overview.community_label")} labels={labels} />;
}

export default memo(DeathHpDistributionChart);
