// The list sections that walk the run point by point: combats, card picks, relic choices,
// campfires and events.
import { Fragment, useMemo, type ReactElement, type ReactNode } from "react";
import type { CardRef, EventChoice } from "../../native";
import { CardImage } from "../entities/pictures";
import { CardHoverTooltip } from "../entities/CardFrame";
import { MonsterHoverTooltip } from "../entities/Monster";
import { useEntityCatalogue } from "../entities/catalogueContext";
import { rarityTextClass } from "../entities/rarity";
import { RelicGlyph } from "../entities/glyphs";
import { HpBar } from "../entities/HpBar";
import { NodeTypeBadge } from "../entities/NodeTypeBadge";
import { eventChoiceLabel, type ResolveName } from "./eventChoices";
import { combatMonsters, firstRoom, list, num, positionOf, positionText, statsOf, walkPoints, type MapPointHistory } from "./runData";
import { SectionFrame } from "./SectionFrame";

type ActFloor = (act: number, node: number) => string;

interface Position {
  act: number;
  node: number;
  type: string;
}

const joined = (items: ReactNode[], separator: ReactNode = ", ") =>
  items.map((item, i) => (
    <Fragment key={i}>
      {i > 0 && separator}
      {item}
    </Fragment>
  ));

function Line({ children, highlight = false, data }: { children: ReactNode; highlight?: boolean; data?: string }) {
  return (
    <div data-line={data} data-highlight={highlight ? "" : undefined} className={`flex flex-wrap items-center gap-2 rounded px-1.5 py-1 text-sm ${highlight ? "bg-red-500/10" : ""}`}>
      {children}
    </div>
  );
}

const Pos = ({ actFloor, p }: { actFloor?: ActFloor; p: Position }) => (
  <span className="w-20 shrink-0 text-xs text-gray-500 tabular-nums">{positionText(actFloor, p.act, p.node)}</span>
);

// ---- combats ----

const COMBAT_TYPES = new Set(["monster", "elite", "boss"]);

export interface CombatLine extends Position {
  monsters: string[];
  turns: number;
  damage: number;
  healed: number;
  hp: number;
  maxHp: number;
}

export function combatLines(history: MapPointHistory | null | undefined): CombatLine[] {
  const out: CombatLine[] = [];
  for (const visit of walkPoints(history)) {
    const { point } = visit;
    if (!COMBAT_TYPES.has(point.map_point_type)) continue;
    const s = statsOf(point);
    if (!s) continue;
    out.push({
      ...positionOf(visit),
      monsters: combatMonsters(point),
      turns: num(firstRoom(point)?.turns_taken),
      damage: num(s.damage_taken),
      healed: num(s.hp_healed),
      hp: num(s.current_hp),
      maxHp: num(s.max_hp),
    });
  }
  return out;
}

/** The larger of 1.5 × the average damage and 10. */
export function damageThreshold(lines: readonly { damage: number }[]): number {
  if (lines.length === 0) return 10;
  const average = lines.reduce((sum, l) => sum + l.damage, 0) / lines.length;
  return Math.max(1.5 * average, 10);
}

export interface CombatsListProps {
  mapPointHistory: MapPointHistory | null | undefined;
  buildId?: string | null;
  ascension?: number;
  resolveName: ResolveName;
  renderMonsterTooltip?: (monsterId: string, ascension: number | undefined, element: ReactElement) => ReactElement;
  labels?: { title?: string; count?: (n: number) => string; actFloor?: ActFloor; unknown?: string };
}

export function CombatsList({ mapPointHistory, buildId, ascension, resolveName, renderMonsterTooltip, labels = {} }: CombatsListProps) {
  const lines = useMemo(() => combatLines(mapPointHistory), [mapPointHistory]);
  if (lines.length === 0) return null;
  const threshold = damageThreshold(lines);
  return (
    <SectionFrame title={labels.title ?? "Combats"} count={labels.count ? labels.count(lines.length) : String(lines.length)} testId="combats">
      <div className="space-y-0.5">
        {lines.map((line, i) => {
          const high = line.damage >= threshold;
          const names = line.monsters.map((id) => {
            const el = <span className="text-gray-200">{resolveName(id, buildId)}</span>;
            return renderMonsterTooltip ? renderMonsterTooltip(id, ascension, el) : el;
          });
          return (
            <Line key={i} highlight={high} data="combat">
              <Pos actFloor={labels.actFloor} p={line} />
              <NodeTypeBadge type={line.type} />
              <span className="min-w-0 flex-1 truncate">{names.length ? joined(names) : <span className="text-gray-500">{labels.unknown ?? "Unknown"}</span>}</span>
              {line.turns > 0 && <span className="text-xs text-gray-500">{line.turns}T</span>}
              {line.damage > 0 && <span data-damage className={`text-xs text-red-400 tabular-nums ${high ? "font-medium" : ""}`}>-{line.damage}</span>}
              {line.healed > 0 && <span className="text-xs text-emerald-400 tabular-nums">+{line.healed}</span>}
              <HpBar current={line.hp} max={line.maxHp} size="sm" />
            </Line>
          );
        })}
      </div>
    </SectionFrame>
  );
}

// ---- card picks ----

export interface CardPickLine extends Position {
  modelId: string | null;
  picked: CardRef | null;
  skipped: CardRef[];
}

export function cardPickLines(history: MapPointHistory | null | undefined): CardPickLine[] {
  const out: CardPickLine[] = [];
  for (const visit of walkPoints(history)) {
    const { point } = visit;
    const choices = list(statsOf(point)?.card_choices).filter((c) => c?.card);
    if (choices.length === 0) continue;
    out.push({
      ...positionOf(visit),
      modelId: firstRoom(point)?.model_id ?? null,
      picked: choices.find((c) => c.was_picked)?.card ?? null,
      skipped: choices.filter((c) => !c.was_picked).map((c) => c.card),
    });
  }
  return out;
}

export interface CardPicksListProps {
  mapPointHistory: MapPointHistory | null | undefined;
  buildId?: string | null;
  labels?: { title?: string; count?: (n: number) => string; actFloor?: ActFloor; skipped?: string };
}

function PickedCard({ card, buildId, picked }: { card: CardRef; buildId?: string | null; picked: boolean }) {
  const cat = useEntityCatalogue();
  return (
    <CardHoverTooltip cardId={card.id} buildId={buildId}>
      <span data-card-pick={picked ? "picked" : "skipped"} className={`inline-flex items-center gap-1 ${picked ? `${rarityTextClass(cat.cardRarity(card.id))} font-medium` : "text-gray-500 line-through"}`}>
        <CardImage cardId={card.id} buildId={buildId} width={28} height={20} />
        {cat.entityName(card.id, buildId)}
      </span>
    </CardHoverTooltip>
  );
}

export function CardPicksList({ mapPointHistory, buildId, labels = {} }: CardPicksListProps) {
  const cat = useEntityCatalogue();
  const lines = useMemo(() => cardPickLines(mapPointHistory), [mapPointHistory]);
  if (lines.length === 0) return null;
  return (
    <SectionFrame title={labels.title ?? "Card Picks"} count={labels.count ? labels.count(lines.length) : String(lines.length)} testId="card-picks">
      <div className="space-y-0.5">
        {lines.map((line, i) => (
          <Line key={i} data="card-pick">
            <Pos actFloor={labels.actFloor} p={line} />
            <NodeTypeBadge type={line.type} />
            {line.modelId && (
              <MonsterHoverTooltip monsterId={line.modelId}>
                <span className="text-gray-300">{cat.entityName(line.modelId, buildId)}</span>
              </MonsterHoverTooltip>
            )}
            {line.picked ? <PickedCard card={line.picked} buildId={buildId} picked /> : <span className="text-gray-400 italic">{labels.skipped ?? "Skipped"}</span>}
            {line.skipped.map((card, j) => (
              <PickedCard key={j} card={card} buildId={buildId} picked={false} />
            ))}
          </Line>
        ))}
      </div>
    </SectionFrame>
  );
}

// ---- relic choices ----

export const RELIC_CHOICE_COLORS: Readonly<Record<string, string>> = Object.freeze({
  starter: "text-gray-400",
  common: "text-gray-400",
  uncommon: "text-sky-300",
  rare: "text-amber-300",
  ancient: "text-indigo-300",
  shop: "text-emerald-300",
  event: "text-purple-300",
});

export interface RelicChoiceEntry extends Position {
  modelId: string | null;
  ancient: boolean;
  picked: string[];
  skipped: string[];
}

/** Per point up to one entry; an Ancient's choice takes the place of the point's relic choices. */
export function relicChoiceEntries(history: MapPointHistory | null | undefined): RelicChoiceEntry[] {
  const out: RelicChoiceEntry[] = [];
  for (const visit of walkPoints(history)) {
    const { point } = visit;
    const s = statsOf(point);
    if (!s) continue;
    const base = { ...positionOf(visit), modelId: firstRoom(point)?.model_id ?? null };
    const relics = list(s.relic_choices);
    const ancient = list(s.ancient_choice);
    if (relics.length > 0 && ancient.length === 0) {
      out.push({ ...base, ancient: false, picked: relics.filter((r) => r.was_picked).map((r) => r.choice), skipped: relics.filter((r) => !r.was_picked).map((r) => r.choice) });
    }
    if (ancient.length > 0) {
      out.push({
        ...base,
        ancient: true,
        picked: ancient.filter((a) => a.was_chosen).map((a) => `RELIC.${a.TextKey}`),
        skipped: ancient.filter((a) => !a.was_chosen).map((a) => `RELIC.${a.TextKey}`),
      });
    }
  }
  return out;
}

export interface RelicChoicesListProps {
  mapPointHistory: MapPointHistory | null | undefined;
  buildId?: string | null;
  resolveName: ResolveName;
  resolveRelicRarity?: (id: string, buildId?: string | null) => string | null;
  renderImage?: (relicId: string, buildId?: string | null) => ReactElement;
  renderRelicTooltip?: (relicId: string, buildId: string | null | undefined, element: ReactElement) => ReactElement;
  renderMonsterTooltip?: (modelId: string, buildId: string | null | undefined, element: ReactElement) => ReactElement;
  labels?: { title?: string; count?: (n: number) => string; actFloor?: ActFloor };
}

export function RelicChoicesList(props: RelicChoicesListProps) {
  const { mapPointHistory, buildId, resolveName, labels = {} } = props;
  const entries = useMemo(() => relicChoiceEntries(mapPointHistory), [mapPointHistory]);
  if (entries.length === 0) return null;
  const relic = (id: string, picked: boolean, key: number) => {
    const rarity = props.resolveRelicRarity?.(id, buildId);
    const color = rarity && Object.hasOwn(RELIC_CHOICE_COLORS, rarity) ? RELIC_CHOICE_COLORS[rarity]! : "text-gray-300";
    const el = (
      <span data-relic-choice={picked ? "picked" : "skipped"} className={`inline-flex items-center gap-1 ${picked ? `${color} font-medium` : "text-gray-500 line-through"}`}>
        {props.renderImage ? props.renderImage(id, buildId) : <RelicGlyph size={20} className="text-amber-400" />}
        {resolveName(id, buildId)}
      </span>
    );
    return <Fragment key={key}>{props.renderRelicTooltip ? props.renderRelicTooltip(id, buildId, el) : el}</Fragment>;
  };
  return (
    <SectionFrame title={labels.title ?? "Relic Choices"} count={labels.count ? labels.count(entries.length) : String(entries.length)} testId="relic-choices">
      <div className="space-y-0.5">
        {entries.map((entry, i) => {
          const name = entry.modelId ? <span className="text-gray-300">{resolveName(entry.modelId, buildId)}</span> : null;
          return (
            <Line key={i} data={entry.ancient ? "ancient-choice" : "relic-choice"}>
              <Pos actFloor={labels.actFloor} p={entry} />
              <NodeTypeBadge type={entry.type} />
              {name && entry.modelId && (props.renderMonsterTooltip ? props.renderMonsterTooltip(entry.modelId, buildId, name) : name)}
              {entry.picked.map((id, j) => relic(id, true, j))}
              {entry.skipped.map((id, j) => relic(id, false, 1000 + j))}
            </Line>
          );
        })}
      </div>
    </SectionFrame>
  );
}

// ---- campfires ----

export interface CampfireKind {
  keys: string[];
  label: "choiceSmith" | "choiceHeal" | "choiceClone" | "choiceCook" | "choiceDig" | "choiceHatch" | "choiceLift" | "choiceMend";
  fallback: string;
  color: string;
}

export const CAMPFIRE_CHOICES: readonly CampfireKind[] = Object.freeze([
  { keys: ["smith", "upgrade"], label: "choiceSmith", fallback: "Smith", color: "text-amber-400" },
  { keys: ["rest", "heal"], label: "choiceHeal", fallback: "Rest", color: "text-sky-400" },
  { keys: ["clone"], label: "choiceClone", fallback: "Clone", color: "text-purple-400" },
  { keys: ["cook"], label: "choiceCook", fallback: "Cook", color: "text-purple-400" },
  { keys: ["dig"], label: "choiceDig", fallback: "Dig", color: "text-purple-400" },
  { keys: ["hatch"], label: "choiceHatch", fallback: "Hatch", color: "text-purple-400" },
  { keys: ["lift"], label: "choiceLift", fallback: "Lift", color: "text-purple-400" },
  { keys: ["mend"], label: "choiceMend", fallback: "Mend", color: "text-purple-400" },
]);

export function campfireKind(choice: string): CampfireKind | null {
  const text = choice.toLowerCase();
  return CAMPFIRE_CHOICES.find((kind) => kind.keys.some((key) => text.includes(key))) ?? null;
}

export interface CampfireLine extends Position {
  choices: string[];
  upgraded: string[];
  hp: number;
  maxHp: number;
  healed: number;
}

export function campfireLines(history: MapPointHistory | null | undefined): CampfireLine[] {
  const out: CampfireLine[] = [];
  for (const visit of walkPoints(history)) {
    const { point } = visit;
    if (point.map_point_type !== "rest_site") continue;
    const s = statsOf(point);
    if (!s) continue;
    out.push({
      ...positionOf(visit),
      choices: list(s.rest_site_choices).map(String),
      upgraded: [...list(s.upgraded_cards)],
      hp: num(s.current_hp),
      maxHp: num(s.max_hp),
      healed: num(s.hp_healed),
    });
  }
  return out;
}

export type CampfireListLabels = Partial<Record<CampfireKind["label"], string>> & {
  title?: string;
  count?: (n: number) => string;
  actFloor?: ActFloor;
  hpHealed?: (amount: number) => string;
};

export interface CampfireListProps {
  mapPointHistory: MapPointHistory | null | undefined;
  buildId?: string | null;
  resolveName: ResolveName;
  labels?: CampfireListLabels;
}

export function CampfireList({ mapPointHistory, buildId, resolveName, labels = {} }: CampfireListProps) {
  const lines = useMemo(() => campfireLines(mapPointHistory), [mapPointHistory]);
  if (lines.length === 0) return null;
  return (
    <SectionFrame title={labels.title ?? "Campfires"} count={labels.count ? labels.count(lines.length) : String(lines.length)} testId="campfires">
      <div className="space-y-0.5">
        {lines.map((line, i) => (
          <Line key={i} data="campfire">
            <Pos actFloor={labels.actFloor} p={line} />
            <span>
              {joined(
                line.choices.map((choice) => {
                  const kind = campfireKind(choice);
                  return kind ? (
                    <span data-choice={kind.fallback} className={kind.color}>
                      {labels[kind.label] ?? kind.fallback}
                    </span>
                  ) : (
                    <span className="text-gray-300">{choice}</span>
                  );
                }),
                " · ",
              )}
            </span>
            {line.upgraded.length > 0 && <span className="text-xs text-gray-400">({line.upgraded.map((id) => resolveName(id, buildId)).join(", ")})</span>}
            {line.healed > 0 && <span className="text-xs text-emerald-400">{labels.hpHealed ? labels.hpHealed(line.healed) : `+${line.healed} HP`}</span>}
            <span className="ml-auto">
              <HpBar current={line.hp} max={line.maxHp} size="sm" />
            </span>
          </Line>
        ))}
      </div>
    </SectionFrame>
  );
}

// ---- events ----

export interface EventLine extends Position {
  eventId: string | null;
  choices: EventChoice[];
  hpChange: number;
  goldChange: number;
  cardsGained: string[];
  hp: number;
  maxHp: number;
}

/** Only points typed "unknown" with event choices; gold stolen is not part of the change. */
export function eventLines(history: MapPointHistory | null | undefined): EventLine[] {
  const out: EventLine[] = [];
  for (const visit of walkPoints(history)) {
    const { point } = visit;
    if (point.map_point_type !== "unknown") continue;
    const s = statsOf(point);
    const choices = list(s?.event_choices);
    if (!s || choices.length === 0) continue;
    out.push({
      ...positionOf(visit),
      eventId: firstRoom(point)?.model_id ?? null,
      choices: [...choices],
      hpChange: num(s.hp_healed) - num(s.damage_taken),
      goldChange: num(s.gold_gained) - num(s.gold_spent) - num(s.gold_lost),
      cardsGained: list(s.cards_gained).map((c) => c?.id).filter((id): id is string => typeof id === "string"),
      hp: num(s.current_hp),
      maxHp: num(s.max_hp),
    });
  }
  return out;
}

export interface EventsListProps {
  mapPointHistory: MapPointHistory | null | undefined;
  buildId?: string | null;
  resolveName: ResolveName;
  /** Name of an event id that is missing: the catalogue's "Unknown Event". */
  unknownEventName?: string;
  labels?: { title?: string; count?: (n: number) => string; actFloor?: ActFloor; gold?: (delta: number) => string };
}

export function EventsList({ mapPointHistory, buildId, resolveName, unknownEventName = "Unknown Event", labels = {} }: EventsListProps) {
  const lines = useMemo(() => eventLines(mapPointHistory), [mapPointHistory]);
  if (lines.length === 0) return null;
  return (
    <SectionFrame title={labels.title ?? "Events"} count={labels.count ? labels.count(lines.length) : String(lines.length)} testId="events">
      <div className="space-y-1.5">
        {lines.map((line, i) => (
          <div key={i} data-line="event" className="rounded px-1.5 py-1 text-sm">
            <div className="flex flex-wrap items-center gap-2">
              <Pos actFloor={labels.actFloor} p={line} />
              <span className="text-purple-400">{line.eventId ? resolveName(line.eventId, buildId) : unknownEventName}</span>
              <span className="text-gray-400">— {line.choices.map((c) => eventChoiceLabel(c, resolveName)).join(", ")}</span>
            </div>
            <div className="mt-0.5 flex flex-wrap items-center gap-3 pl-22 text-xs">
              {line.hpChange !== 0 && (
                <span data-hp-change className={line.hpChange > 0 ? "text-emerald-400" : "text-red-400"}>
                  {line.hpChange > 0 ? `+${line.hpChange}` : line.hpChange} HP
                </span>
              )}
              {line.goldChange !== 0 && (
                <span data-gold-change className={line.goldChange > 0 ? "text-amber-400" : "text-red-400"}>
                  {labels.gold ? labels.gold(line.goldChange) : `${line.goldChange > 0 ? "+" : ""}${line.goldChange}g`}
                </span>
              )}
              {line.cardsGained.length > 0 && <span className="text-sky-400">+{line.cardsGained.map((id) => resolveName(id, buildId)).join(", ")}</span>}
              <HpBar current={line.hp} max={line.maxHp} size="sm" />
            </div>
          </div>
        ))}
      </div>
    </SectionFrame>
  );
}
