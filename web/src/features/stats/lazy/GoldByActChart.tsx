// Gold by act with translated labels.
import { memo, useMemo } from "react";
import { useTranslation } from "../../../i18n/react";
import { GoldByActBars, type GoldByActBarsProps } from "../../../ui/charts/ActCharts";

type Props = Pick<GoldByActBarsProps, "data" | "communityGold">;

const SERIES = ["gained", "stolen", "spent", "lost"] as const;

function GoldByActChart({ data, communityGold }: Props) {
  const { t } = useTranslation();
  const labels = useMemo(
    () => ({
      title: t("stats_run.gold_by_act"),
      actLabel: (n: number) => t("stats_run.act_label", { n }),
      labelAll: t("stats_run.label_all"),
      labelWins: t("stats_run.label_wins"),
      labelLosses: t("stats_run.label_losses"),
      goldAmount: (value: number) => t("stats_run.gold_amount", { value }),
      encounterLabels: Object.fromEntries(SERIES.map((series) => [series, t(`stats_run.label_${series}`)])),
      communityLabel: t("overview.community_label"),
    }),
    [t],
  );
  return <GoldByActBars data={data} communityGold={communityGold} labels={labels} />;
}

export default memo(GoldByActChart);
