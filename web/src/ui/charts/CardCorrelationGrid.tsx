// How often a card was in the final deck of won and of lost runs, against the community.
import { useMemo, useState, type ReactNode } from "react";
import { ChartCard } from "../ChartCard";
import { SearchInput } from "../SearchInput";
import { useEntityCatalogue, type EntityCatalogue } from "../entities/catalogueContext";
import { HIDE_BASIC_CARDS_KEY } from "../../common/storageKeys";
import { cardFacts, CardNameCell, groupCards, groupName, type CardGridRow, type CardTooltipRenderer } from "./CardPickRatesGrid";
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
  SubRowDifference,
  sumBy,
  useFuzzySearch,
  useSortState,
  useStoredFlag,
} from "./grids";

export const MIN_CARD_PRESENCE = 3;

export interface CardCorrelationRow {
  card_id: string;
  upgraded: boolean;
  in_wins: number;
  in_losses: number;
  total_wins: number;
  total_losses: number;
}

export interface CommunityCardCorrelationRow {
  card_id: string;
  is_upgraded: boolean;
  in_wins: number;
  in_losses: number;
  total_wins: number;
  total_losses: number;
}

export interface CardCorrelationLabels {
  title?: string;
  disclaimer?: string;
  searchPlaceholder?: string;
  hideStarter?: string;
  colCard?: ReactNode;
  colInWins?: ReactNode;
  colInLosses?: ReactNode;
  colDelta?: ReactNode;
  deltaTooltip?: string;
  colCommunityDelta?: ReactNode;
  colDeviation?: ReactNode;
  deviationTooltip?: string;
  notEnoughData?: string;
}

export interface CardCorrelationGridProps {
  data: readonly CardCorrelationRow[];
  communityData?: readonly CommunityCardCorrelationRow[] | null;
  communityLoading?: boolean;
  gameNames?: Record<string, string>;
  labels?: CardCorrelationLabels;
  renderCardTooltip?: CardTooltipRenderer;
  className?: string;
  loading?: boolean;
  height?: number;
}

export interface CorrelationRow extends CardGridRow {
  winPct: number;
  lossPct: number;
  delta: number;
  communityDelta: number | null;
  deviation: number | null;
  count: number;
}

const key = (id: string, upgraded: boolean) => `${id}|${upgraded ? 1 : 0}`;
const counts = (r: { in_wins: number; in_losses: number; total_wins: number; total_losses: number }) => ({
  in_wins: r.in_wins,
  in_losses: r.in_losses,
  total_wins: r.total_wins,
  total_losses: r.total_losses,
});

export function correlationRows(
  cat: EntityCatalogue,
  data: readonly CardCorrelationRow[],
  communityData: readonly CommunityCardCorrelationRow[] | null | undefined,
  gameNames: Record<string, string> | undefined,
  hideBasic: boolean,
): CorrelationRow[] {
  const community = sumBy(communityData, (r) => key(r.card_id, Boolean(r.is_upgraded)), counts);
  const own = sumBy(data, (r) => key(r.card_id, r.upgraded), counts);
  const presence = new Map<string, number>();
  for (const r of data) presence.set(r.card_id, (presence.get(r.card_id) ?? 0) + (r.in_wins || 0) + (r.in_losses || 0));
  const rows: CorrelationRow[] = [];
  for (const [k, sums] of own) {
    const [cardId, up] = k.split("|") as [string, string];
    if ((presence.get(cardId) ?? 0) < MIN_CARD_PRESENCE) continue;
    const facts = cardFacts(cat, gameNames, cardId);
    if (!facts) continue;
    if (hideBasic && cat.cardRarity(cardId) === "basic") continue;
    const winPct = rate(sums.in_wins, sums.total_wins);
    const lossPct = rate(sums.in_losses, sums.total_losses);
    const delta = winPct - lossPct;
    const theirs = community.get(k);
    const communityDelta = theirs ? rate(theirs.in_wins, theirs.total_wins) - rate(theirs.in_losses, theirs.total_losses) : null;
    rows.push({
      card_id: cardId,
      upgraded: up === "1",
      ...facts,
      winPct,
      lossPct,
      delta,
      communityDelta,
      deviation: communityDelta === null ? null : delta - communityDelta,
      count: sums.in_wins + sums.in_losses,
    });
  }
  return rows;
}

function DeltaValue({ value }: { value: number }) {
  const color = value > 0 ? "text-emerald-400" : value < 0 ? "text-red-400" : "text-gray-400";
  return (
    <span className={color}>
      {value > 0 ? "+" : ""}
      {percentText(value)}
    </span>
  );
}

export function CardCorrelationGrid({
  data,
  communityData = null,
  communityLoading = false,
  gameNames,
  labels = {},
  renderCardTooltip,
  className,
  loading = false,
  height,
}: CardCorrelationGridProps) {
  const cat = useEntityCatalogue();
  const [hideBasic, setHideBasic] = useStoredFlag(HIDE_BASIC_CARDS_KEY);
  const [search, setSearch] = useState("");
  const { sortKey, sortDir, onSort } = useSortState<keyof CorrelationRow & string>("delta");
  const withCommunity = communityData !== null || communityLoading;

  const rows = useMemo(
    () => correlationRows(cat, data, communityData, gameNames, hideBasic),
    [cat, data, communityData, gameNames, hideBasic],
  );
  const groups = useMemo(() => groupCards(rows), [rows]);
  const found = useFuzzySearch(groups, search, groupName);
  const sorted = useMemo(() => sortRows(found, sortKey, sortDir, (g) => g.primary), [found, sortKey, sortDir]);
  const header = { sortKey, sortDir, onSort };

  const line = (row: CorrelationRow, kind: "normal" | "upgradedOnly" | "sub", base: CorrelationRow | null) => {
    const sub = kind === "sub";
    return (
      <tr
        key={key(row.card_id, row.upgraded)}
        data-card-row={row.card_id}
        data-upgraded={row.upgraded ? "1" : "0"}
        className={`border-t border-gray-700/50 ${sub ? "text-xs opacity-50" : ""}`}
      >
        <td className={`${NAME_CELL} py-1.5 pr-2 ${sub ? "pl-10" : "pl-2"}`}>
          <CardNameCell row={row} kind={kind} render={renderCardTooltip} />
        </td>
        <td className="px-2 text-right text-emerald-400">{percentText(row.winPct)}</td>
        <td className="px-2 text-right text-red-400">{percentText(row.lossPct)}</td>
        <td className="px-2 text-right whitespace-nowrap">
          <DeltaValue value={row.delta} />
          {sub && base && <SubRowDifference value={row.delta - base.delta} />}
        </td>
        {withCommunity && (
          <CommunityCells value={row.communityDelta === null ? null : `${row.communityDelta > 0 ? "+" : ""}${percentText(row.communityDelta)}`} deviation={row.deviation} loading={communityLoading} />
        )}
      </tr>
    );
  };

  const actions = (
    <>
      <SearchInput value={search} onChange={setSearch} placeholder={labels.searchPlaceholder} />
      <button
        type="button"
        aria-pressed={hideBasic}
        onClick={() => setHideBasic(!hideBasic)}
        className={`rounded px-2 py-0.5 text-xs whitespace-nowrap ${hideBasic ? "bg-gray-600 text-gray-200" : "bg-gray-700 text-gray-500"}`}
      >
        {labels.hideStarter ?? "Hide starter"}
      </button>
    </>
  );

  return (
    <ChartCard title={labels.title ?? "Card / victory correlation"} actions={actions} raw loading={loading} className={className} height={height}>
      <div data-grid="card-correlation" className={height ? "flex min-h-0 flex-1 flex-col" : undefined}>
        <p className="mb-2 text-xs text-gray-500 italic">
          {labels.disclaimer ?? "Correlation ≠ causation — cards in winning decks aren't necessarily the reason for winning."}
        </p>
        <GridScroll fill={Boolean(height)}>
          <thead>
            <tr className="text-left">
              <SortHeaderCell label={labels.colCard ?? "Card"} field="name" {...header} />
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
                  label={labels.colCommunityDelta ?? "Community"}
                  field="communityDelta"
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
              <EmptyRow columns={withCommunity ? 6 : 4} text={labels.notEnoughData ?? "Not enough data"} />
            ) : (
              sorted.map((group) =>
                group.base ? (
                  [line(group.base, "normal", null), group.upgraded && line(group.upgraded, "sub", group.base)]
                ) : (
                  line(group.primary, "upgradedOnly", null)
                ),
              )
            )}
          </tbody>
        </GridScroll>
      </div>
    </ChartCard>
  );
}
