// Deaths by act with translated labels and localized act names.
import { memo, useMemo } from "react";
import { useTranslation } from "../../../i18n/react";
import { gameNamesStore } from "../../catalogue";
import { DeathsByActBars, type DeathsByActBarsProps } from "../../../ui/charts/ActCharts";

type Props = Pick<DeathsByActBarsProps, "data" | "communityDeaths">;

const ENCOUNTER_TYPES = ["boss", "elite", "combat", "event"] as const;

function DeathsByActChart({ data, communityDeaths }: Props) {
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const labels = useMemo(
    () => ({
      title: t("stats_run.deaths_by_act"),
      tooltipTotal: t("stats_run.tooltip_total"),
      communityLabel: t("overview.community_label"),
      communityDisclaimer: t("stats_run.deaths_by_act_disclaimer"),
      encounterLabels: Object.fromEntries(ENCOUNTER_TYPES.map((type) => [type, t(`stats_run.label_${type}`)])),
    }),
    [t],
  );
  return <DeathsByActBars data={data} communityDeaths={communityDeaths} gameNames={gameNames} labels={labels} />;
}

export default memo(DeathsByActChart);
