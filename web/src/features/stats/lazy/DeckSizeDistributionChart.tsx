// Final deck sizes with translated labels; the caller gives the community label.
import { useMemo } from "react";
import { useTranslation } from "../../../i18n/react";
import { DeckSizeHistogram, type DeckSizeHistogramProps } from "../../../ui/charts/DistributionHistograms";

type Props = Pick<DeckSizeHistogramProps, "data" | "communityDeckSizes" | "communityLabel">;

export default function DeckSizeDistributionChart({ data, communityDeckSizes, communityLabel }: Props) {
  const { t } = useTranslation();
  const labels = useMemo(
    () => ({
      title: t("tables.deck_size_title"),
      wins: t("tables.deck_size_wins"),
      losses: t("tables.deck_size_losses"),
      total: t("tables.deck_size_total"),
      cards: (n: string) => t("tables.deck_size_cards", { n }),
      avg: (win: string, loss: string) => t("tables.deck_size_avg", { win, loss }),
      labelAvg: t("stats_run.label_avg"),
    }),
    [t],
  );
  return <DeckSizeHistogram data={data} communityDeckSizes={communityDeckSizes} communityLabel={communityLabel} labels={labels} />;
}
