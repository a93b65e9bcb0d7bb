// Potions obtained and used, the use rate against the community's, and the ones never used.
import { memo, useMemo, type ReactNode } from "react";
import { ChartCard } from "../ChartCard";
import { useEntityCatalogue } from "../entities/catalogueContext";
import { PotionImage } from "../entities/pictures";
import { pick } from "../entities/rarity";
import {
  CommunityCells,
  CommunityHeaderCells,
  GridScroll,
  NAME_CELL,
  percentText,
  rate,
  SortHeaderCell,
  sortRows,
  sumBy,
  useSortState,
} from "./grids";

export const POTION_NAME_COLORS: Readonly<Record<string, string>> = Object.freeze({
  uncommon: "text-sky-300",
  rare: "text-amber-300",
  event: "text-purple-300",
});

export interface PotionRow {
  potion_id: string;
  obtained: number;
  used: number;
}

export interface PotionStatsLabels {
  title?: string;
  colPotion?: ReactNode;
  colObtained?: ReactNode;
  colUsed?: ReactNode;
  colUseRate?: ReactNode;
  colCommunityUseRate?: ReactNode;
  colDeviation?: ReactNode;
  deviationTooltip?: string;
  colWasted?: ReactNode;
}

export interface PotionStatsGridProps {
  data: readonly PotionRow[];
  communityData?: readonly PotionRow[] | null;
  communityLoading?: boolean;
  gameNames?: Record<string, string>;
  labels?: PotionStatsLabels;
  renderPotionTooltip?: (potionId: string, content: ReactNode) => ReactNode;
}

export interface PotionGridRow extends PotionRow {
  name: string;
  rarity: string | null;
  use_rate: number;
  wasted: number;
  communityUseRate: number | null;
  deviation: number | null;
}

function PotionStatsGridImpl({
  data,
  communityData = null,
  communityLoading = false,
  gameNames,
  labels = {},
  renderPotionTooltip,
}: PotionStatsGridProps) {
  const cat = useEntityCatalogue();
  const { sortKey, sortDir, onSort } = useSortState<keyof PotionGridRow & string>("obtained");
  const withCommunity = communityData !== null || communityLoading;
  const rows = useMemo(() => {
    const community = sumBy(communityData, (r) => r.potion_id, (r) => ({ obtained: r.obtained, used: r.used }));
    return data.map((row): PotionGridRow => {
      const useRate = rate(row.used, row.obtained);
      const theirs = community.get(row.potion_id);
      const communityUseRate = theirs ? rate(theirs.used, theirs.obtained) : null;
      return {
        ...row,
        name: (gameNames && Object.hasOwn(gameNames, row.potion_id) ? gameNames[row.potion_id] : undefined) || cat.entityName(row.potion_id),
        rarity: cat.potionRarity(row.potion_id),
        use_rate: useRate,
        wasted: row.obtained - row.used,
        communityUseRate,
        deviation: communityUseRate === null ? null : useRate - communityUseRate,
      };
    });
  }, [cat, data, communityData, gameNames]);
  const sorted = useMemo(() => sortRows(rows, sortKey, sortDir), [rows, sortKey, sortDir]);
  const header = { sortKey, sortDir, onSort };

  return (
    <ChartCard title={labels.title ?? "Potion Stats"} raw>
      <div data-grid="potion-stats">
        <GridScroll maxOnly>
          <thead>
            <tr className="text-left">
              <SortHeaderCell label={labels.colPotion ?? "Potion"} field="name" {...header} />
              <SortHeaderCell label={labels.colObtained ?? "Obtained"} field="obtained" className="text-right" {...header} />
              <SortHeaderCell label={labels.colUsed ?? "Used"} field="used" className="text-right" {...header} />
              <SortHeaderCell label={labels.colUseRate ?? "Use Rate"} field="use_rate" className="text-right" {...header} />
              {withCommunity && (
                <CommunityHeaderCells
                  label={labels.colCommunityUseRate ?? "Community"}
                  field="communityUseRate"
                  deviationLabel={labels.colDeviation ?? "Δ"}
                  deviationField="deviation"
                  deviationInfo={labels.deviationTooltip}
                  header={header}
                />
              )}
              <SortHeaderCell label={labels.colWasted ?? "Wasted"} field="wasted" className="text-right" {...header} />
            </tr>
          </thead>
          <tbody>
            {sorted.map((row) => {
              const cell = (
                <span className={`flex min-w-0 items-center gap-2 ${pick(POTION_NAME_COLORS, row.rarity, "text-gray-300")}`}>
                  <PotionImage potionId={row.potion_id} size={28} />
                  <span data-potion-name className="truncate">
                    {row.name}
                  </span>
                </span>
              );
              return (
                <tr key={row.potion_id} data-potion-row={row.potion_id} className="border-t border-gray-700/50">
                  <td className={`${NAME_CELL} py-1 pr-2 pl-2`}>{renderPotionTooltip ? renderPotionTooltip(row.potion_id, cell) : cell}</td>
                  <td className="px-2 text-right text-gray-300">{row.obtained}</td>
                  <td className="px-2 text-right text-gray-300">{row.used}</td>
                  <td className="px-2 text-right text-emerald-400">{percentText(row.use_rate)}</td>
                  {withCommunity && (
                    <CommunityCells value={row.communityUseRate === null ? null : percentText(row.communityUseRate)} deviation={row.deviation} loading={communityLoading} />
                  )}
                  <td data-wasted className={`px-2 text-right ${row.wasted > 0 ? "text-amber-400" : "text-gray-300"}`}>
                    {row.wasted}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </GridScroll>
      </div>
    </ChartCard>
  );
}

export const PotionStatsGrid = memo(PotionStatsGridImpl);
