// The relics and potions tab: the signature relics while comparing, the community tier list,
// the relic win rates and the potion statistics.
import { useMemo } from "react";
import { useTranslation } from "../../../i18n/react";
import { LazyChartCard } from "../../../ui/charts/frames";
import { RelicTierList } from "../../../ui/charts/RelicTierList";
import { MIN_RELIC_RUNS } from "../../../ui/charts/RelicWinrateGrid";
import { gameNamesStore } from "../../catalogue";
import { PotionStatsTable, RelicWinrateTable } from "../lazyCharts";
import { SignatureRelicsBlock, signatureBlockState } from "../signature";
import type { StatsTabProps } from "./types";

const TIER_RARITIES = ["common", "uncommon", "rare", "ancient", "shop", "event", "starter"] as const;

export function RelicsTab(props: StatsTabProps) {
  const { stats, compareCommunity, communityData, communityLoading, communityRelicsLoading } = props;
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const relicStats = compareCommunity ? (communityData?.relicStats ?? null) : null;
  const potionStats = compareCommunity ? (communityData?.potionStats ?? null) : null;
  const relicLoading = signatureBlockState(compareCommunity, relicStats, communityLoading, communityRelicsLoading).loadingState;
  const tierLabels = useMemo(
    () => ({
      title: t("tables.relic_tier_title"),
      legendCommunity: t("tables.deviation_community"),
      legendPersonal: t("tables.deviation_you"),
      infoTooltip: t("tables.relic_tier_info"),
      rarityLabels: Object.fromEntries(TIER_RARITIES.map((r) => [r, t(`tables.rarity_${r}`)])),
    }),
    [t],
  );
  return (
    <div data-testid="relics-tab" className="grid grid-cols-1 gap-4 2xl:grid-cols-2">
      <SignatureRelicsBlock
        t={t}
        compareCommunity={compareCommunity}
        personal={stats?.relic_stats}
        community={relicStats}
        communityLoading={communityLoading}
        tabLoading={communityRelicsLoading}
        names={gameNames}
        characterOptions={props.characterOptions}
        setCharacters={props.setCharacters}
      />
      {(relicStats !== null || relicLoading) && (
        <div className="2xl:col-span-2">
          <RelicTierList
            communityData={relicStats}
            personalData={stats?.relic_stats}
            loading={relicLoading}
            gameNames={gameNames}
            labels={tierLabels}
          />
        </div>
      )}
      <div className="2xl:col-span-2" data-table="relic-winrate">
        <LazyChartCard title={t("tables.relic_winrate_title", { min: MIN_RELIC_RUNS })} raw loading={!stats?.relic_stats.length}>
          <RelicWinrateTable
            data={stats?.relic_stats ?? []}
            totalWins={stats?.total_wins ?? 0}
            totalLosses={stats?.total_losses ?? 0}
            communityData={relicStats}
            communityLoading={relicLoading}
          />
        </LazyChartCard>
      </div>
      <div className="2xl:col-span-2" data-table="potion-stats">
        <LazyChartCard title={t("tables.potion_title")} raw loading={!stats?.potion_stats.length}>
          <PotionStatsTable data={stats?.potion_stats ?? []} communityData={potionStats} communityLoading={relicLoading} />
        </LazyChartCard>
      </div>
    </div>
  );
}
