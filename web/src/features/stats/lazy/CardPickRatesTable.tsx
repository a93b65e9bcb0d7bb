// The card pick rates with their translated labels, names and card tooltips.
import { useMemo } from "react";
import { useTranslation } from "../../../i18n/react";
import { gameNamesStore } from "../../catalogue";
import { CardPickRatesGrid, MIN_CARD_OFFERS, type CardPickRow, type CommunityCardPickRow } from "../../../ui/charts/CardPickRatesGrid";
import { ArrowUpDownColumn, UsersColumn } from "./columnIcons";
import { renderCardTooltip } from "./tooltipRenderers";

interface Props {
  data: readonly CardPickRow[];
  communityData?: readonly CommunityCardPickRow[] | null;
  communityLoading?: boolean;
  height?: number;
}

export default function CardPickRatesTable({ data, communityData, communityLoading, height }: Props) {
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const labels = useMemo(
    () => ({
      title: t("tables.card_pick_title", { min: MIN_CARD_OFFERS }),
      allTypes: t("tables.all_types"),
      typeAttack: t("tables.type_attack"),
      typeSkill: t("tables.type_skill"),
      typePower: t("tables.type_power"),
      typeStatus: t("tables.type_status"),
      typeCurse: t("tables.type_curse"),
      typeQuest: t("tables.type_quest"),
      colCard: t("tables.col_card"),
      colType: t("tables.col_type"),
      colOffered: t("tables.col_offered"),
      colPicked: t("tables.col_picked"),
      colPickRate: t("tables.col_pick_rate"),
      colCommunityPickRate: <UsersColumn title={t("tables.col_community_pick_rate")} />,
      colDeviation: <ArrowUpDownColumn title={t("tables.col_deviation")} />,
      deviationTooltip: t("tables.deviation_tooltip"),
      noMatch: t("tables.no_match"),
    }),
    [t],
  );
  return (
    <CardPickRatesGrid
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
