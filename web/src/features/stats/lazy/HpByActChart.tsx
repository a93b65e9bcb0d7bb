// HP at the end of each act with translated labels.
import { memo, useMemo } from "react";
import { useTranslation } from "../../../i18n/react";
import { HpByActLines, type HpByActLinesProps } from "../../../ui/charts/ActCharts";

type Props = Pick<HpByActLinesProps, "data" | "communityHpByAct">;

function HpByActChart({ data, communityHpByAct }: Props) {
  const { t } = useTranslation();
  const labels = useMemo(
    () => ({
      title: t("stats_run.hp_by_act"),
      actLabel: (n: number) => t("stats_run.act_label", { n }),
      tooltipAct: (n: number) => t("stats_run.tooltip_act", { n }),
      tooltipHp: (value: string) => t("stats_run.tooltip_hp", { value }),
      tooltipRuns: (count: number) => t("stats_run.tooltip_runs", { count }),
      labelWins: t("stats_run.label_wins"),
      labelLosses: t("stats_run.label_losses"),
    }),
    [t],
  );
  return <HpByActLines data={data} communityHpByAct={communityHpByAct} communityLabel={t("overview.community_label")} labels={labels} />;
}

export default memo(HpByActChart);
