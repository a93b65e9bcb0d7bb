// Run durations with translated labels.
import { memo, useMemo } from "react";
import { useTranslation } from "../../../i18n/react";
import { RunDurationHistogram, type RunDurationHistogramProps } from "../../../ui/charts/DistributionHistograms";

type Props = Pick<RunDurationHistogramProps, "data" | "communityRunDuration">;

function RunDurationChart({ data, communityRunDuration }: Props) {
  const { t } = useTranslation();
  const labels = useMemo(
    () => ({
      title: t("stats_run.run_duration"),
      tooltipTotal: t("stats_run.tooltip_total"),
      labelWins: t("stats_run.label_wins"),
      labelLosses: t("stats_run.label_losses"),
      labelAbandons: t("stats_run.label_abandons"),
      labelAvg: t("stats_run.label_avg"),
      avgDuration: (win: string, loss: string) => t("stats_run.avg_duration", { win, loss }),
    }),
    [t],
  );
  return (
    <RunDurationHistogram
      data={data}
      communityRunDuration={communityRunDuration}
      communityLabel={t("overview.community_label")}
      labels={labels}
    />
  );
}

export default memo(RunDurationChart);
