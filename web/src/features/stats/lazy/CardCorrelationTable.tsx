// The card / victory correlation with its translated labels, names and card tooltips.
import { useMemo } from "react";
import { useTranslation } from "../../../i18n/react";
import { gameNamesStore } from "../../catalogue";
import {
  CardCorrelationGrid,
  type CardCorrelationRow,
  type CommunityCardCorrelationRow,
} from "../../../ui/charts/CardCorrelationGrid";
import { ArrowUpDownColumn, UsersColumn } from "./columnIcons";
import { renderCardTooltip } from "./tooltipRenderers";

interface Props {
  data: readonly CardCorrelationRow[];
  communityData?: readonly CommunityCardCorrelationRow[] | null;
  communityLoading?: boolean;
  height?: number;
}

export default function CardCorrelationTable({ data, communityData, communityLoading, height }: Props) {
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const labels = useMemo(
    () => ({
      title: t("tables.correlation_title"),
      disclaimer: t("tables.correlation_disclaimer"),
      colCard: t("tables.col_card"),
      colInWins: t("tables.col_in_wins"),
      colInLosses: t("tables.col_in_losses"),
      colDelta: <ArrowUpDownColumn title={t("tables.col_delta")} />,
      colCommunityDelta: <UsersColumn title={t("tables.col_community_delta")} />,
      colDeviation: <ArrowUpDownColumn title={t("tables.col_deviation")} />,
      deltaTooltip: t("tables.delta_tooltip"),
      deviationTooltip: t("tables.deviation_tooltip"),
      notEnoughData: t("tables.not_enough_data"),
    }),
    [t],
  );
  return (
    <CardCorrelationGrid
      data={data}
      communityData={communityData}
      communityLoading={communityLoading}
      height={height}
      gameNames={gameNames}
      labels={labels}
      renderCardTooltip={renderCardTooltip}
    />
  );
}
