// Relics held in at least three runs: their share of wins and of losses, and the player's
// win rate with them against the community's.
import { useMemo, useState, type ReactNode } from "react";
import { ChartCard } from "../ChartCard";
import { SearchInput } from "../SearchInput";
import { useEntityCatalogue } from "../entities/catalogueContext";
import { RelicIcon } from "../entities/pictures";
import { BetaBadge } from "../entities/tooltipCards";
import { RELIC_SHOP_ONLY_KEY } from "../../common/storageKeys";
import {
  CommunityCells,
  CommunityHeaderCells,
  EmptyRow,
  GridScroll,
  NAME_CELL,
  percentText,
  rate,
  SortHeaderCell,
  sortRows,
  sumBy,
  useFuzzySearch,
  useSortState,
  useStoredFlag,
} from "./grids";

export const MIN_RELIC_RUNS = 3;
/** Below this many runs the delta is too noisy to show (the row still sorts by it). */
export const MIN_RELIC_DELTA_RUNS = 5;
export const SHOP_ONLY_RARITIES: readonly string[] = Object.freeze(["shop", "common", "uncommon", "rare"]);

export const RELIC_RARITY_TEXT_COLORS: Readonly<Record<string, string>> = Object.freeze({
  starter: "text-gray-300",
  common: "text-gray-300",
  uncommon: "text-sky-300",
  rare: "text-amber-300",
  ancient: "text-indigo-300",
  shop: "text-emerald-300",
  event: "text-purple-300",
});

export interface RelicRunsRow {
  relic_id: string;
  runs_with: number;
  wins_with: number;
}

export interface CommunityRelicRow extends RelicRunsRow {
  losses_with?: number;
}

export type RelicTooltipRenderer = (relicId: string, content: ReactNode) => ReactNode;

export interface RelicWinrateLabels {
  title?: string;
  disclaimer?: string;
  searchPlaceholder?: string;
  shopOnly?: string;
  colRelic?: ReactNode;
  colRarity?: ReactNode;
  colInWins?: ReactNode;
  colInLosses?: ReactNode;
  colDelta?: ReactNode;
  deltaTooltip?: string;
  colCommunityWr?: ReactNode;
  colDeviation?: ReactNode;
  deviationTooltip?: string;
  notEnoughData?: string;
  [rarity: `rarity_${string}`]: string | undefined;
}

export interface RelicWinrateGridProps {
  data: readonly RelicRunsRow[];
  totalWins: number;
  totalLosses: number;
  communityData?: readonly CommunityRelicRow[] | null;
  communityLoading?: boolean;
  gameNames?: Record<string, string>;
  labels?: RelicWinrateLabels;
  renderRelicTooltip?: RelicTooltipRenderer;
  className?: string;
  loading?: boolean;
}

export interface RelicGridRow {
  relic_id: string;
  name: string;
  rarity: string;
  runs: number;
  wins: number;
  losses: number;
  winPct: number;
  lossPct: number;
  delta: number;
  personalWinrate: number;
  communityWinrate: number | null;
  deviation: number | null;
}

const nameColor = (rarity: string) => (Object.hasOwn(RELIC_RARITY_TEXT_COLORS, rarity) ? RELIC_RARITY_TEXT_COLORS[rarity]! : "text-gray-200");
const rarityColor = (rarity: string) => (Object.hasOwn(RELIC_RARITY_TEXT_COLORS, rarity) ? RELIC_RARITY_TEXT_COLORS[rarity]! : "text-gray-400");

export function RelicWinrateGrid({
  data,
  totalWins,
  totalLosses,
  communityData = null,
  communityLoading = false,
  gameNames,
  labels = {},
  renderRelicTooltip,
  className,
  loading = false,
}: RelicWinrateGridProps) {
  const cat = useEntityCatalogue();
  const [shopOnly, setShopOnly] = useStoredFlag(RELIC_SHOP_ONLY_KEY);
  const [search, setSearch] = useState("");
  const { sortKey, sortDir, onSort } = useSortState<keyof RelicGridRow & string>("delta");
  const withCommunity = communityData !== null || communityLoading;

  const rows = useMemo(() => {
    const community = sumBy(communityData, (r) => r.relic_id, (r) => ({ runs: r.runs_with, wins: r.wins_with, losses: r.losses_with ?? 0 }));
    const own = sumBy(data, (r) => r.relic_id, (r) => ({ runs: r.runs_with, wins: r.wins_with }));
    const out: RelicGridRow[] = [];
    for (const [relicId, sums] of own) {
      if (sums.runs < MIN_RELIC_RUNS) continue;
      const rarity = cat.relicRarity(relicId) ?? "unknown";
      if (shopOnly && !SHOP_ONLY_RARITIES.includes(rarity)) continue;
      const name = (gameNames && Object.hasOwn(gameNames, relicId) ? gameNames[relicId] : undefined) || cat.entityName(relicId);
      const losses = sums.runs - sums.wins;
      const winPct = rate(sums.wins, totalWins);
      const lossPct = rate(losses, totalLosses);
      const personalWinrate = rate(sums.wins, sums.runs);
      const theirs = community.get(relicId);
      const communityWinrate = theirs ? rate(theirs.wins, theirs.runs) : null;
      out.push({
        relic_id: relicId,
        name,
        rarity,
        runs: sums.runs,
        wins: sums.wins,
        losses,
        winPct,
        lossPct,
        delta: winPct - lossPct,
        personalWinrate,
        communityWinrate,
        deviation: communityWinrate === null ? null : personalWinrate - communityWinrate,
      });
    }
    return out;
  }, [cat, data, communityData, gameNames, shopOnly, totalWins, totalLosses]);
  const found = useFuzzySearch(rows, search, relicName);
  const sorted = useMemo(() => sortRows(found, sortKey, sortDir), [found, sortKey, sortDir]);
  const header = { sortKey, sortDir, onSort, infoAlign: "center" as const };
  const rarityText = (rarity: string) => labels[`rarity_${rarity}`] ?? rarity;

  const actions = (
    <>
      <SearchInput value={search} onChange={setSearch} placeholder={labels.searchPlaceholder} />
      <button
        type="button"
        aria-pressed={shopOnly}
        onClick={() => setShopOnly(!shopOnly)}
        className={`rounded px-2 py-0.5 text-xs whitespace-nowrap ${shopOnly ? "bg-gray-600 text-gray-200" : "bg-gray-700 text-gray-500"}`}
      >
        {labels.shopOnly ?? "Shop only"}
      </button>
    </>
  );

  return (
    <ChartCard title={labels.title ?? `Relic winrates (min ${MIN_RELIC_RUNS} runs)`} actions={actions} raw loading={loading} className={className}>
      <div data-grid="relic-winrate">
        <p className="mb-2 text-xs text-gray-500 italic">
          {labels.disclaimer ?? "Correlation ≠ causation — relics in winning runs aren't necessarily the reason for winning."}
        </p>
        <GridScroll maxOnly>
          <thead>
            <tr className="text-left">
              <SortHeaderCell label={labels.colRelic ?? "Relic"} field="name" {...header} />
              <SortHeaderCell label={labels.colRarity ?? "Rarity"} field="rarity" {...header} />
              <SortHeaderCell label={labels.colInWins ?? "In wins"} field="winPct" className="text-right" {...header} />
              <SortHeaderCell label={labels.colInLosses ?? "In losses"} field="lossPct" className="text-right" {...header} />
              <SortHeaderCell
                label={labels.colDelta ?? "Delta"}
                field="delta"
                info={labels.deltaTooltip ?? "Frequency in wins minus frequency in losses. Positive = more common in winning runs."}
                className="text-right"
                {...header}
              />
              {withCommunity && (
                <CommunityHeaderCells
                  label={labels.colCommunityWr ?? "Community"}
                  field="communityWinrate"
                  deviationLabel={labels.colDeviation ?? "Δ"}
                  deviationField="deviation"
                  deviationInfo={labels.deviationTooltip}
                  header={header}
                />
              )}
            </tr>
          </thead>
          <tbody>
            {sorted.length === 0 ? (
              <EmptyRow columns={withCommunity ? 7 : 5} text={labels.notEnoughData ?? "Not enough data"} />
            ) : (
              sorted.map((row) => {
                const cell = (
                  <span className={`flex min-w-0 items-center gap-2 ${nameColor(row.rarity)}`}>
                    <RelicIcon relicId={row.relic_id} size={28} />
                    <span data-relic-name className="truncate">
                      {row.name}
                    </span>
                    <BetaBadge entityType="relics" entityId={row.relic_id} variant="inline" />
                  </span>
                );
                return (
                  <tr key={row.relic_id} data-relic-row={row.relic_id} className="border-t border-gray-700/50">
                    <td className={`${NAME_CELL} py-1 pr-2 pl-2`}>{renderRelicTooltip ? renderRelicTooltip(row.relic_id, cell) : cell}</td>
                    <td className={`px-2 text-xs ${rarityColor(row.rarity)}`}>{rarityText(row.rarity)}</td>
                    <td className="px-2 text-right text-emerald-400">{percentText(row.winPct)}</td>
                    <td className="px-2 text-right text-red-400">{percentText(row.lossPct)}</td>
                    <td className="px-2 text-right whitespace-nowrap">
                      <RelicDelta row={row} />
                    </td>
                    {withCommunity && (
                      <CommunityCells value={row.communityWinrate === null ? null : percentText(row.communityWinrate)} deviation={row.deviation} loading={communityLoading} />
                    )}
                  </tr>
                );
              })
            )}
          </tbody>
        </GridScroll>
      </div>
    </ChartCard>
  );
}

function RelicDelta({ row }: { row: RelicGridRow }) {
  if (row.runs < MIN_RELIC_DELTA_RUNS) return <span data-delta className="text-gray-600">—</span>;
  const { delta } = row;
  const color = delta > 0 ? "text-emerald-400" : delta < 0 ? "text-red-400" : "text-gray-400";
  return (
    <span data-delta className={`font-medium ${color}`}>
      {delta > 0 ? "↑+" : delta < 0 ? "↓" : ""}
      {percentText(delta)}
    </span>
  );
}

function relicName(row: RelicGridRow): string {
  return row.name;
}
