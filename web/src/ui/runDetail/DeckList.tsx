// The local player's final deck, grouped by card type.
import { useMemo, type ReactElement } from "react";
import type { DeckCard, Player } from "../../native";
import { CARD_TYPE_TEXT_CLASSES, CardTypeIcon } from "../entities/glyphs";
import { list } from "./runData";
import { SectionFrame } from "./SectionFrame";

export const CARD_TYPE_ORDER = ["attack", "skill", "power", "status", "curse", "quest"] as const;
export const UNKNOWN_GROUP = "unknown";

export interface DeckGroup {
  type: string;
  cards: { card: DeckCard; index: number }[];
}

/** Groups in type order, the untyped last; each sorted by floor (missing = 0), stable. */
export function groupDeck(deck: readonly DeckCard[], resolveType: (id: string) => string | null | undefined): DeckGroup[] {
  const groups = new Map<string, { card: DeckCard; index: number }[]>();
  deck.forEach((card, index) => {
    if (!card) return;
    const type = resolveType(card.id) || UNKNOWN_GROUP;
    const known = (CARD_TYPE_ORDER as readonly string[]).includes(type) ? type : UNKNOWN_GROUP;
    if (!groups.has(known)) groups.set(known, []);
    groups.get(known)!.push({ card, index });
  });
  const floor = (c: DeckCard) => (typeof c.floor_added_to_deck === "number" ? c.floor_added_to_deck : 0);
  const order = [...CARD_TYPE_ORDER, UNKNOWN_GROUP];
  return order
    .filter((type) => groups.has(type))
    .map((type) => ({ type, cards: [...groups.get(type)!].sort((a, b) => floor(a.card) - floor(b.card) || a.index - b.index) }));
}

export interface DeckListLabels {
  title?: string;
  cardCount?: (n: number) => string;
  typeLabels?: Partial<Record<(typeof CARD_TYPE_ORDER)[number], string>>;
  other?: string;
}

export interface DeckListProps {
  players: readonly Player[] | null | undefined;
  buildId?: string | null;
  resolveName: (id: string, buildId?: string | null) => string;
  resolveCardType: (id: string, buildId?: string | null) => string | null;
  resolveCardColor?: (id: string, buildId?: string | null) => string;
  renderCardImage?: (card: DeckCard, buildId?: string | null) => ReactElement;
  renderEnchantmentImage?: (enchantmentId: string, buildId?: string | null) => ReactElement;
  renderCardTooltip?: (card: DeckCard, buildId: string | null | undefined, element: ReactElement) => ReactElement;
  labels?: DeckListLabels;
}

function DeckCardRow({ card, props }: { card: DeckCard; props: DeckListProps }) {
  const { buildId } = props;
  const color = props.resolveCardColor?.(card.id, buildId) ?? "#a0aec0";
  const upgraded = typeof card.current_upgrade_level === "number" && card.current_upgrade_level > 0;
  const row = (
    <div data-deck-card={card.id} className="flex items-center gap-2 rounded px-1 py-0.5 text-sm hover:bg-gray-700/30">
      {props.renderCardImage?.(card, buildId)}
      <span className="min-w-0 truncate" style={{ color }}>
        {props.resolveName(card.id, buildId)}
        {upgraded && <span className="text-green-400">+</span>}
      </span>
      {card.enchantment?.id && (
        <span className="inline-flex shrink-0 items-center gap-1 rounded border border-purple-500/30 bg-purple-500/10 px-1 text-xs text-purple-300">
          {props.renderEnchantmentImage?.(card.enchantment.id, buildId)}
          {props.resolveName(card.enchantment.id, buildId)}
        </span>
      )}
      {typeof card.floor_added_to_deck === "number" && <span className="ml-auto shrink-0 text-xs text-gray-500 tabular-nums">F{card.floor_added_to_deck}</span>}
    </div>
  );
  return props.renderCardTooltip ? props.renderCardTooltip(card, buildId, row) : row;
}

export function DeckList(props: DeckListProps) {
  const { players, buildId, resolveCardType } = props;
  const labels = props.labels ?? {};
  const deck = useMemo(() => list(list(players)[0]?.deck), [players]);
  const groups = useMemo(() => groupDeck(deck, (id) => resolveCardType(id, buildId)), [deck, buildId, resolveCardType]);
  return (
    <SectionFrame title={labels.title ?? "Deck"} count={labels.cardCount ? labels.cardCount(deck.length) : String(deck.length)} testId="deck">
      <div className="grid grid-cols-1 gap-4 md:grid-cols-2 xl:grid-cols-3">
        {groups.map((group) => {
          const unknown = group.type === UNKNOWN_GROUP;
          const label = unknown
            ? (labels.other ?? "Other")
            : (labels.typeLabels?.[group.type as (typeof CARD_TYPE_ORDER)[number]] ?? group.type);
          return (
            <div key={group.type} data-deck-group={group.type} className="min-w-0">
              <div className={`mb-1 flex items-center gap-1.5 text-xs font-semibold ${unknown ? "text-gray-400" : (CARD_TYPE_TEXT_CLASSES[group.type] ?? "")}`}>
                {!unknown && <CardTypeIcon type={group.type} size={16} />}
                <span>
                  {label} ({group.cards.length})
                </span>
              </div>
              {group.cards.map(({ card, index }) => (
                <DeckCardRow key={`${card.id}-${index}`} card={card} props={props} />
              ))}
            </div>
          );
        })}
      </div>
    </SectionFrame>
  );
}
