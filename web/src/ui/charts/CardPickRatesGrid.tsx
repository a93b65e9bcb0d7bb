// Card pick rates from card rewards, the upgraded form as a sub-row, against the community's.
import { useMemo, useState, type ReactNode } from "react";
import { ChartCard } from "../ChartCard";
import { SearchInput } from "../SearchInput";
import { useEntityCatalogue, type EntityCatalogue } from "../entities/catalogueContext";
import { CardImage } from "../entities/pictures";
import { characterColor, DEFAULT_CHARACTER_COLOR } from "../entities/display";
import { pick } from "../entities/rarity";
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
} from "./grids";

export const MIN_CARD_OFFERS = 3;

export const CARD_TYPE_TEXT_COLORS: Readonly<Record<string, string>> = Object.freeze({
  attack: "text-red-400",
  skill: "text-sky-400",
  power: "text-yellow-400",
  status: "text-gray-400",
  curse: "text-purple-400",
  quest: "text-orange-400",
});

export interface CardPickRow {
  card_id: string;
  upgraded: boolean;
  offered: number;
  picked: number;
}

export interface CommunityCardPickRow {
  card_id: string;
  is_upgraded: boolean;
  times_offered: number;
  times_picked: number;
}

export type CardTooltipRenderer = (cardId: string, content: ReactNode, upgraded?: boolean) => ReactNode;

export interface CardPickRatesLabels {
  title?: string;
  searchPlaceholder?: string;
  allTypes?: string;
  typeAttack?: string;
  typeSkill?: string;
  typePower?: string;
  typeStatus?: string;
  typeCurse?: string;
  typeQuest?: string;
  colCard?: ReactNode;
  colType?: ReactNode;
  colOffered?: ReactNode;
  colPicked?: ReactNode;
  colPickRate?: ReactNode;
  colCommunityPickRate?: ReactNode;
  colDeviation?: ReactNode;
  deviationTooltip?: string;
  noMatch?: string;
}

export interface CardPickRatesGridProps {
  data: readonly CardPickRow[];
  communityData?: readonly CommunityCardPickRow[] | null;
  communityLoading?: boolean;
  gameNames?: Record<string, string>;
  labels?: CardPickRatesLabels;
  renderCardTooltip?: CardTooltipRenderer;
  className?: string;
  loading?: boolean;
  height?: number;
}

export interface CardGridRow {
  card_id: string;
  upgraded: boolean;
  name: string;
  type: string;
  nameColor: string;
}

export interface CardGroup<R> {
  primary: R;
  base: R | null;
  upgraded: R | null;
}

const key = (id: string, upgraded: boolean) => `${id}|${upgraded ? 1 : 0}`;

/** What the card grids show of a card: its name, catalogue type and character colour; null without a type. */
export function cardFacts(cat: EntityCatalogue, gameNames: Record<string, string> | undefined, cardId: string) {
  const type = cat.cardType(cardId);
  if (!type) return null;
  const color = cat.cardColor(cardId);
  const own = gameNames && Object.hasOwn(gameNames, cardId) ? gameNames[cardId] : undefined;
  return {
    name: own || cat.entityName(cardId),
    type,
    nameColor: color ? characterColor(`CHARACTER.${color.toUpperCase()}`) : DEFAULT_CHARACTER_COLOR,
  };
}

/** Rows grouped per card in order of first appearance: the base row leads, else the upgraded one. */
export function groupCards<R extends { card_id: string; upgraded: boolean }>(rows: readonly R[]): CardGroup<R>[] {
  const groups = new Map<string, { base: R | null; upgraded: R | null }>();
  for (const row of rows) {
    const group = groups.get(row.card_id) ?? { base: null, upgraded: null };
    if (row.upgraded) group.upgraded = row;
    else group.base = row;
    groups.set(row.card_id, group);
  }
  return [...groups.values()].map((g) => ({ ...g, primary: (g.base ?? g.upgraded)! }));
}

export interface PickRateRow extends CardGridRow {
  offered: number;
  picked: number;
  pick_rate: number;
  community_pick_rate: number | null;
  deviation: number | null;
}

export function pickRateRows(
  cat: EntityCatalogue,
  data: readonly CardPickRow[],
  communityData: readonly CommunityCardPickRow[] | null | undefined,
  gameNames: Record<string, string> | undefined,
): PickRateRow[] {
  const community = sumBy(communityData, (r) => key(r.card_id, Boolean(r.is_upgraded)), (r) => ({
    offered: r.times_offered,
    picked: r.times_picked,
  }));
  const own = sumBy(data, (r) => key(r.card_id, r.upgraded), (r) => ({ offered: r.offered, picked: r.picked }));
  const offersPerCard = new Map<string, number>();
  for (const r of data) offersPerCard.set(r.card_id, (offersPerCard.get(r.card_id) ?? 0) + (r.offered || 0));
  const rows: PickRateRow[] = [];
  for (const [k, sums] of own) {
    const [cardId, up] = k.split("|") as [string, string];
    const facts = cardFacts(cat, gameNames, cardId);
    if (!facts || (offersPerCard.get(cardId) ?? 0) < MIN_CARD_OFFERS) continue;
    const pickRate = rate(sums.picked, sums.offered);
    const theirs = community.get(k);
    const communityRate = theirs ? rate(theirs.picked, theirs.offered) : null;
    rows.push({
      card_id: cardId,
      upgraded: up === "1",
      ...facts,
      offered: sums.offered,
      picked: sums.picked,
      pick_rate: pickRate,
      community_pick_rate: communityRate,
      deviation: communityRate === null ? null : pickRate - communityRate,
    });
  }
  return rows;
}

const SELECTABLE_TYPES = ["all", "attack", "skill", "power"] as const;

/** The name cell of a card row: picture and coloured name, or the indented "+" name of a sub-row. */
export function CardNameCell({
  row,
  kind,
  render,
}: {
  row: CardGridRow;
  kind: "normal" | "upgradedOnly" | "sub";
  render?: CardTooltipRenderer;
}) {
  const content =
    kind === "sub" ? (
      <span className="truncate">
        {row.name}
        <span className="text-gray-400">+</span>
      </span>
    ) : (
      <span className="flex min-w-0 items-center gap-2">
        <CardImage cardId={row.card_id} />
        <span data-card-name className="truncate" style={{ color: row.nameColor }}>
          {row.name}
          {kind === "upgradedOnly" && "+"}
        </span>
      </span>
    );
  return <>{render ? render(row.card_id, content, row.upgraded) : content}</>;
}

export function CardPickRatesGrid({
  data,
  communityData = null,
  communityLoading = false,
  gameNames,
  labels = {},
  renderCardTooltip,
  className,
  loading = false,
  height,
}: CardPickRatesGridProps) {
  const cat = useEntityCatalogue();
  const [typeFilter, setTypeFilter] = useState<string>("all");
  const [search, setSearch] = useState("");
  const { sortKey, sortDir, onSort } = useSortState<keyof PickRateRow & string>("offered");
  const withCommunity = communityData !== null || communityLoading;

  const rows = useMemo(() => pickRateRows(cat, data, communityData, gameNames), [cat, data, communityData, gameNames]);
  const groups = useMemo(
    () => groupCards(typeFilter === "all" ? rows : rows.filter((r) => r.type === typeFilter)),
    [rows, typeFilter],
  );
  const found = useFuzzySearch(groups, search, groupName);
  const sorted = useMemo(() => sortRows(found, sortKey, sortDir, (g) => g.primary), [found, sortKey, sortDir]);

  const typeText: Record<string, string> = {
    all: labels.allTypes ?? "All types",
    attack: labels.typeAttack ?? "Attack",
    skill: labels.typeSkill ?? "Skill",
    power: labels.typePower ?? "Power",
    status: labels.typeStatus ?? "Status",
    curse: labels.typeCurse ?? "Curse",
    quest: labels.typeQuest ?? "Quest",
  };
  const header = { sortKey, sortDir, onSort };
  const columns = withCommunity ? 7 : 5;

  const line = (row: PickRateRow, kind: "normal" | "upgradedOnly" | "sub", base: PickRateRow | null) => {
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
        <td className={`px-2 ${pick(CARD_TYPE_TEXT_COLORS, row.type, "text-gray-400")}`}>{sub ? null : typeText[row.type] ?? row.type}</td>
        <td className="px-2 text-right text-gray-300">{row.offered}</td>
        <td className="px-2 text-right text-gray-300">{row.picked}</td>
        <td className="px-2 text-right whitespace-nowrap text-emerald-400">
          {percentText(row.pick_rate)}
          {sub && base && <SubRowDifference value={row.pick_rate - base.pick_rate} />}
        </td>
        {withCommunity && (
          <CommunityCells value={row.community_pick_rate === null ? null : percentText(row.community_pick_rate)} deviation={row.deviation} loading={communityLoading} />
        )}
      </tr>
    );
  };

  const actions = (
    <>
      <SearchInput value={search} onChange={setSearch} placeholder={labels.searchPlaceholder} />
      <select
        data-testid="card-type-filter"
        value={typeFilter}
        onChange={(event) => setTypeFilter(event.target.value)}
        className="appearance-none rounded border border-gray-700 bg-gray-900 px-2 py-0.5 text-xs text-gray-200 [color-scheme:dark]"
      >
        {SELECTABLE_TYPES.map((type) => (
          <option key={type} value={type}>
            {typeText[type]}
          </option>
        ))}
      </select>
    </>
  );

  return (
    <ChartCard
      title={labels.title ?? `Card pick rates (min ${MIN_CARD_OFFERS} offered)`}
      actions={actions}
      raw
      loading={loading}
      className={className}
      height={height}
    >
      <div data-grid="card-pick-rates" className={height ? "flex min-h-0 flex-1 flex-col" : undefined}>
        <GridScroll fill={Boolean(height)}>
          <thead>
            <tr className="text-left">
              <SortHeaderCell label={labels.colCard ?? "Card"} field="name" {...header} />
              <SortHeaderCell label={labels.colType ?? "Type"} field="type" {...header} />
              <SortHeaderCell label={labels.colOffered ?? "Offered"} field="offered" className="text-right" {...header} />
              <SortHeaderCell label={labels.colPicked ?? "Picked"} field="picked" className="text-right" {...header} />
              <SortHeaderCell label={labels.colPickRate ?? "Pick rate"} field="pick_rate" className="text-right" {...header} />
              {withCommunity && (
                <CommunityHeaderCells
                  label={labels.colCommunityPickRate ?? "Community"}
                  field="community_pick_rate"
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
              <EmptyRow columns={columns} text={labels.noMatch ?? "No matching cards"} />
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

export function groupName(group: CardGroup<CardGridRow>): string {
  return group.primary.name;
}
