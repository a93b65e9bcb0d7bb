// Results over time with its translated labels.
import { memo, useMemo } from "react";
import { useTranslation } from "../../../i18n/react";
import { ResultsOverTimeAreas, type CommunityDayRow, type PeriodRow } from "../../../ui/charts/ResultsOverTimeAreas";

interface Props {
  byDay: readonly PeriodRow[];
  byWeek: readonly PeriodRow[];
  byMonth: readonly PeriodRow[];
  communityDaily?: readonly CommunityDayRow[] | null;
}

function ResultsOverTimeChart({ byDay, byWeek, byMonth, communityDaily }: Props) {
  const { t } = useTranslation();
  const labels = useMemo(
    () => ({
      title: t("overview.chart_over_time"),
      granularityDay: t("overview.granularity_day"),
      granularityWeek: t("overview.granularity_week"),
      granularityMonth: t("overview.granularity_month"),
      cumulative: t("overview.cumulative"),
      tooltipWins: t("overview.tooltip_wins"),
      tooltipLosses: t("overview.tooltip_losses"),
      tooltipAbandons: t("overview.tooltip_abandons"),
      tooltipTotal: t("overview.tooltip_total"),
    }),
    [t],
  );
  return (
    <ResultsOverTimeAreas
      byDay={byDay}
      byWeek={byWeek}
      byMonth={byMonth}
      communityDaily={communityDaily}
      communityLabel={t("overview.community_label")}
      labels={labels}
    />
  );
}

export default memo(ResultsOverTimeChart);
