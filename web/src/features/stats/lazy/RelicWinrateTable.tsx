// The relic win rates with their translated labels, names and relic tooltips.
import { useMemo } from "react";
import { useTranslation } from "../../../i18n/react";
import { gameNamesStore } from "../../catalogue";
import {
  MIN_RELIC_RUNS,
  RelicWinrateGrid,
  type CommunityRelicRow,
  type RelicRunsRow,
} from "../../../ui/charts/RelicWinrateGrid";
import { renderRelicTooltip } from "./tooltipRenderers";

interface Props {
  data: readonly RelicRunsRow[];
  totalWins: number;
  totalLosses: number;
  communityData?: readonly CommunityRelicRow[] | null;
  communityLoading?: boolean;
}

const RARITIES = ["starter", "common", "uncommon", "rare", "ancient", "shop", "event"] as const;

export default function RelicWinrateTable({ data, totalWins, totalLosses, communityData, communityLoading }: Props) {
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const labels = useMemo(
    () => ({
      title: t("tables.relic_winrate_title", { min: MIN_RELIC_RUNS }),
      disclaimer: t("tables.relic_disclaimer"),
      colRelic: t("tables.col_relic"),
      colRarity: t("tables.col_rarity"),
      colInWins: t("tables.col_in_wins"),
      colInLosses: t("tables.col_in_losses"),
      colDelta: t("tables.col_delta"),
      deltaTooltip: t("tables.delta_tooltip"),
      notEnoughData: t("tables.not_enough_data"),
      shopOnly: t("tables.relic_shop_only"),
      colCommunityWr: t("tables.col_community_wr"),
      colDeviation: t("tables.col_relic_deviation"),
      deviationTooltip: t("tables.relic_deviation_tooltip"),
      ...Object.fromEntries(RARITIES.map((r) => [`rarity_${r}`, t(`tables.rarity_${r}`, { defaultValue: r })])),
    }),
    [t],
  );
  return (
    <RelicWinrateGrid
      data={data}
      totalWins={totalWins}
      totalLosses={totalLosses}
      communityData={communityData}
      communityLoading={communityLoading}
      gameNames={gameNames}
      labels={labels}
      renderRelicTooltip={renderRelicTooltip}
    />
  );
}
