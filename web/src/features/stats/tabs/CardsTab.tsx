// The cards tab: deck sizes, the signature cards while comparing, the pick rates and the
// card / victory correlation.
import { useTranslation } from "../../../i18n/react";
import { LazyChartCard } from "../../../ui/charts/frames";
import { gameNamesStore } from "../../catalogue";
import { MIN_CARD_OFFERS } from "../../../ui/charts/CardPickRatesGrid";
import { CardCorrelationTable, CardPickRatesTable, DeckSizeDistributionChart } from "../lazyCharts";
import { SignatureCardsBlock, signatureBlockState } from "../signature";
import type { StatsTabProps } from "./types";

export const CARD_TABLE_HEIGHT = 520;

export function CardsTab(props: StatsTabProps) {
  const { stats, compareCommunity, communityData, communityLoading, communityCardsLoading } = props;
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const cardPicks = compareCommunity ? (communityData?.cardPicks ?? null) : null;
  const correlation = compareCommunity ? (communityData?.cardCorrelation ?? null) : null;
  const tableLoading = signatureBlockState(compareCommunity, cardPicks, communityLoading, communityCardsLoading).loadingState;
  const wide = compareCommunity ? "2xl:col-span-2" : undefined;
  return (
    <div data-testid="cards-tab" className="grid grid-cols-1 gap-4 2xl:grid-cols-2">
      <div className="2xl:col-span-2" data-chart="deck-size">
        <LazyChartCard title={t("tables.deck_size_title")} loading={!stats?.deck_sizes.length}>
          <DeckSizeDistributionChart
            data={stats?.deck_sizes ?? []}
            communityDeckSizes={communityData?.deckSizes ?? null}
            communityLabel={t("community.community")}
          />
        </LazyChartCard>
      </div>
      <SignatureCardsBlock
        t={t}
        compareCommunity={compareCommunity}
        personal={stats?.card_picks}
        community={cardPicks}
        communityLoading={communityLoading}
        tabLoading={communityCardsLoading}
        names={gameNames}
        characterOptions={props.characterOptions}
        setCharacters={props.setCharacters}
      />
      <div className={wide} data-table="card-pick-rates">
        <LazyChartCard
          title={t("tables.card_pick_title", { min: MIN_CARD_OFFERS })}
          raw
          height={CARD_TABLE_HEIGHT}
          loading={!stats?.card_picks.length}
        >
          <CardPickRatesTable data={stats?.card_picks ?? []} communityData={cardPicks} communityLoading={tableLoading} height={CARD_TABLE_HEIGHT} />
        </LazyChartCard>
      </div>
      <div className={wide} data-table="card-correlation">
        <LazyChartCard title={t("tables.correlation_title")} raw height={CARD_TABLE_HEIGHT} loading={!stats?.deck_cards.length}>
          <CardCorrelationTable
            data={stats?.deck_cards ?? []}
            communityData={correlation}
            communityLoading={tableLoading}
            height={CARD_TABLE_HEIGHT}
          />
        </LazyChartCard>
      </div>
    </div>
  );
}
