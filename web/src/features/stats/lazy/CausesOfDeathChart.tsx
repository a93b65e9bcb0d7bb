// Causes of death with translated labels and localized names.
import { memo, useMemo } from "react";
import { useTranslation } from "../../../i18n/react";
import { gameNamesStore } from "../../catalogue";
import { CausesOfDeathDonut, type CausesOfDeathDonutProps } from "../../../ui/charts/CausesOfDeathDonut";

type Props = Pick<CausesOfDeathDonutProps, "data" | "communityDeaths" | "onSliceClick">;

const ENCOUNTER_TYPES = ["boss", "elite", "combat", "event", "shop", "rest", "treasure", "ancient"] as const;

function CausesOfDeathChart({ data, communityDeaths, onSliceClick }: Props) {
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const labels = useMemo(
    () => ({
      title: t("stats_run.causes_of_death"),
      others: t("stats_run.label_others"),
      hideOthers: t("stats_run.hide_others"),
      tooltipDeaths: (count: number, percent: string) => t("stats_run.tooltip_deaths", { count, percent }),
      encounterTypes: Object.fromEntries(ENCOUNTER_TYPES.map((type) => [type, t(`stats_run.label_${type}`)])),
      unknownType: t("stats_run.label_unknown"),
      allActs: t("filter.all"),
      actLabel: (n: string) => t("stats_run.act_label", { n }),
      noMatch: t("tables.no_match"),
      communityLabel: t("overview.community_label"),
    }),
    [t],
  );
  return (
    <CausesOfDeathDonut
      data={data}
      communityDeaths={communityDeaths}
      onSliceClick={onSliceClick}
      gameNames={gameNames}
      labels={labels}
    />
  );
}

export default memo(CausesOfDeathChart);
