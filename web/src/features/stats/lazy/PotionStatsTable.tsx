// The potion statistics with their translated labels, names and potion tooltips.
import { memo, useMemo } from "react";
import { useTranslation } from "../../../i18n/react";
import { gameNamesStore } from "../../catalogue";
import { PotionStatsGrid, type PotionRow } from "../../../ui/charts/PotionStatsGrid";
import { renderPotionTooltip } from "./tooltipRenderers";

interface Props {
  data: readonly PotionRow[];
  communityData?: readonly PotionRow[] | null;
  communityLoading?: boolean;
}

function PotionStatsTable({ data, communityData, communityLoading }: Props) {
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const labels = useMemo(
    () => ({
      title: t("tables.potion_title"),
      colPotion: t("tables.col_potion"),
      colObtained: t("tables.col_obtained"),
      colUsed: t("tables.col_used"),
      colUseRate: t("tables.col_use_rate"),
      colWasted: t("tables.col_wasted"),
      colCommunityUseRate: t("tables.col_community_wr"),
      colDeviation: t("tables.col_relic_deviation"),
      deviationTooltip: t("tables.potion_deviation_tooltip"),
    }),
    [t],
  );
  return (
    <PotionStatsGrid
      data={data}
      communityData={communityData}
      communityLoading={communityLoading}
      gameNames={gameNames}
      labels={labels}
      renderPotionTooltip={renderPotionTooltip}
    />
  );
}

export default memo(PotionStatsTable);
