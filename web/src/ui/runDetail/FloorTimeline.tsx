// The run walked point by point, act by act; points with choices expand to their details.
import { Fragment, useMemo, useState, type ReactElement, type ReactNode } from "react";
import { ChevronsDown, ChevronsUp, Coins } from "lucide-react";
import type { MapPoint } from "../../native";
import { HpBar } from "../entities/HpBar";
import { MAP_NODE_STYLES, NodeTypeBadge } from "../entities/NodeTypeBadge";
import { eventChoiceLabel, type ResolveName } from "./eventChoices";
import { combatMonsters, firstRoom, list, num, statsOf, type MapPointHistory } from "./runData";
import { SectionFrame } from "./SectionFrame";

export const nodeKey = (actIndex: number, pointIndex: number) => `${actIndex}-${pointIndex}`;

export function hasNodeDetails(point: MapPoint | null | undefined): boolean {
  const s = statsOf(point);
  if (!s) return false;
  return [s.card_choices, s.relic_choices, s.rest_site_choices, s.potion_used, s.event_choices, s.cards_removed, s.ancient_choice].some(
    (l) => list(l as readonly unknown[] | null | undefined).length > 0,
  );
}

const COMBAT_TYPES = new Set(["monster", "elite", "boss", "combat"]);

export interface FloorTimelineLabels {
  title?: string;
  expandAll?: string;
  collapseAll?: string;
  expandAct?: string;
  collapseAct?: string;
  actNames?: string[];
  nodes?: (count: number) => string;
  cardsOffered?: string;
  relicsOffered?: string;
  rest?: string;
  potionsUsed?: string;
  chose?: string;
  cardsRemoved?: string;
  ancient?: string;
}

export interface FloorTimelineProps {
  mapPointHistory: MapPointHistory | null | undefined;
  result: string;
  buildId?: string | null;
  ascension?: number;
  character?: string | null;
  resolveName: ResolveName;
  labels?: FloorTimelineLabels;
  renderCardTooltip?: (cardId: string, buildId: string | null | undefined, element: ReactElement) => ReactElement;
  renderMonsterTooltip?: (monsterId: string, ascension: number | undefined, element: ReactElement) => ReactElement;
  renderRelicTooltip?: (relicId: string, buildId: string | null | undefined, element: ReactElement) => ReactElement;
  renderPotionTooltip?: (potionId: string, buildId: string | null | undefined, character: string | null | undefined, element: ReactElement) => ReactElement;
}

const joined = (items: ReactNode[]) =>
  items.map((item, i) => (
    <Fragment key={i}>
      {i > 0 && ", "}
      {item}
    </Fragment>
  ));

function NodeDetails({ point, props }: { point: MapPoint; props: FloorTimelineProps }) {
  const s = statsOf(point)!;
  const l = props.labels ?? {};
  const { buildId, resolveName } = props;
  const card = (id: string, el: ReactElement) => (props.renderCardTooltip ? props.renderCardTooltip(id, buildId, el) : el);
  const relic = (id: string, el: ReactElement) => (props.renderRelicTooltip ? props.renderRelicTooltip(id, buildId, el) : el);
  const potion = (id: string, el: ReactElement) =>
    props.renderPotionTooltip ? props.renderPotionTooltip(id, buildId, props.character, el) : el;
  const lines: [string, string | undefined, ReactNode][] = [];
  const choices = list(s.card_choices);
  if (choices.length)
    lines.push([
      "cards",
      l.cardsOffered,
      joined(
        choices.map((c) => {
          const id = c?.card?.id ?? "";
          return card(id, <span className={c?.was_picked ? "font-medium text-emerald-400" : "text-gray-500"}>{resolveName(id, buildId)}</span>);
        }),
      ),
    ]);
  const relics = list(s.relic_choices);
  if (relics.length)
    lines.push([
      "relics",
      l.relicsOffered,
      joined(relics.map((r) => relic(r.choice, <span className={r.was_picked ? "font-medium text-amber-400" : "text-gray-500"}>{resolveName(r.choice, buildId)}</span>))),
    ]);
  const rest = list(s.rest_site_choices);
  if (rest.length) {
    const upgraded = list(s.upgraded_cards);
    lines.push([
      "rest",
      l.rest,
      <span className="text-sky-400">
        {rest.join(", ")}
        {upgraded.length > 0 && ` (${upgraded.map((id) => resolveName(id, buildId)).join(", ")})`}
      </span>,
    ]);
  }
  const potions = list(s.potion_used);
  if (potions.length)
    lines.push(["potions", l.potionsUsed, joined(potions.map((id) => potion(id, <span className="text-teal-400">{resolveName(id, buildId)}</span>)))]);
  const events = list(s.event_choices);
  if (events.length)
    lines.push(["events", l.chose, <span className="text-purple-400">{events.map((c) => eventChoiceLabel(c, resolveName)).join(", ")}</span>]);
  const removed = list(s.cards_removed);
  if (removed.length)
    lines.push(["removed", l.cardsRemoved, joined(removed.map((c) => card(c.id, <span className="text-red-400">{resolveName(c.id, buildId)}</span>)))]);
  const ancient = list(s.ancient_choice);
  if (ancient.length)
    lines.push([
      "ancient",
      l.ancient,
      joined(
        ancient.map((a) => {
          const id = `RELIC.${a.TextKey}`;
          return relic(id, <span className={a.was_chosen ? "font-medium text-indigo-400" : "text-gray-500"}>{resolveName(id, buildId)}</span>);
        }),
      ),
    ]);
  return (
    <div data-node-details className="space-y-1 pt-1 pb-2 pl-8 text-xs text-gray-400">
      {lines.map(([key, label, content]) => (
        <div key={key} data-detail={key}>
          {label !== undefined && <span className="text-gray-500">{label} </span>}
          {content}
        </div>
      ))}
    </div>
  );
}

function TimelineNode({
  point,
  number,
  isLast,
  death,
  expanded,
  onToggle,
  props,
}: {
  point: MapPoint;
  number: number;
  isLast: boolean;
  death: boolean;
  expanded: boolean;
  onToggle: (() => void) | null;
  props: FloorTimelineProps;
}) {
  const s = statsOf(point);
  const type = point.map_point_type;
  const style = type && Object.hasOwn(MAP_NODE_STYLES, type) ? MAP_NODE_STYLES[type]! : null;
  const ringColor = style ? style.className.split(" ")[0]! : "text-gray-500";
  const room = firstRoom(point);
  const names: ReactNode[] = [];
  if (COMBAT_TYPES.has(type)) {
    for (const id of combatMonsters(point)) {
      const el = <span className="text-gray-200">{props.resolveName(id, props.buildId)}</span>;
      names.push(props.renderMonsterTooltip ? props.renderMonsterTooltip(id, props.ascension, el) : el);
    }
  } else if ((type === "unknown" || type === "event") && room?.model_id) {
    names.push(<span className="text-gray-200">{props.resolveName(room.model_id, props.buildId)}</span>);
  }
  const turns = num(room?.turns_taken);
  const damage = num(s?.damage_taken);
  const healed = num(s?.hp_healed);
  return (
    <div className="relative pl-5">
      {!isLast && <span className="absolute top-4 -bottom-2 left-[5.5px] w-px bg-gray-600" aria-hidden />}
      <span className="absolute top-2.5 left-0 flex h-3 w-3 items-center justify-center" aria-hidden>
        {death ? (
          <span data-death-marker className="h-3 w-3 rounded-full border-2 border-red-500 bg-red-500" />
        ) : (
          <span className={`h-3 w-3 rounded-full border-2 border-current bg-gray-900 ${ringColor}`} />
        )}
      </span>
      <div
        data-node={number}
        data-expandable={onToggle ? "" : undefined}
        onClick={onToggle ?? undefined}
        className={`grid items-center gap-2 rounded py-1 text-sm ${onToggle ? "cursor-pointer hover:bg-gray-700/30" : ""}`}
        style={{ gridTemplateColumns: "1.25rem auto 1fr 2.5rem 2.5rem 5rem 3rem 1.25rem" }}
      >
        <span className="text-right text-xs text-gray-500 tabular-nums">{number}</span>
        <span>
          <NodeTypeBadge type={type} />
        </span>
        <span className="min-w-0 truncate text-gray-300">
          {joined(names)}
          {turns > 0 && <span className="ml-2 text-xs text-gray-500">{turns}T</span>}
        </span>
        <span className="text-right text-xs tabular-nums">
          {damage > 0 ? <span className="text-red-400">-{damage}</span> : healed > 0 ? <span className="text-emerald-400">+{healed}</span> : null}
        </span>
        <span className="text-right text-xs tabular-nums">{damage > 0 && healed > 0 && <span className="text-emerald-400">+{healed}</span>}</span>
        <span>{s && <HpBar current={num(s.current_hp)} max={num(s.max_hp)} size="compact" />}</span>
        <span className="flex items-center gap-1 text-xs text-amber-400 tabular-nums">
          {s && (
            <>
              <Coins size={12} />
              {num(s.current_gold)}
            </>
          )}
        </span>
        <span className="text-center text-gray-500">{onToggle ? (expanded ? "−" : "+") : null}</span>
      </div>
      {expanded && onToggle && <NodeDetails point={point} props={props} />}
    </div>
  );
}

export function FloorTimeline(props: FloorTimelineProps) {
  const { mapPointHistory, result } = props;
  const l = props.labels ?? {};
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(() => new Set());
  const acts = list(mapPointHistory);
  const detailKeys = useMemo(() => {
    const perAct: string[][] = [];
    list(mapPointHistory).forEach((act, a) => {
      const keys: string[] = [];
      list(act).forEach((point, p) => {
        if (hasNodeDetails(point)) keys.push(nodeKey(a, p));
      });
      perAct.push(keys);
    });
    return perAct;
  }, [mapPointHistory]);
  if (acts.length === 0) return null;
  const allKeys = detailKeys.flat();
  const allOpen = allKeys.length > 0 && allKeys.every((k) => expanded.has(k));
  const setKeys = (keys: string[], open: boolean) =>
    setExpanded((previous) => {
      const next = new Set(previous);
      for (const k of keys) {
        if (open) next.add(k);
        else next.delete(k);
      }
      return next;
    });
  const toggle = (key: string) =>
    setExpanded((previous) => {
      const next = new Set(previous);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });
  const lastAct = acts.length - 1;
  const headerButton =
    allKeys.length > 0 ? (
      <button
        type="button"
        data-toggle-all
        title={allOpen ? l.collapseAll : l.expandAll}
        aria-label={allOpen ? (l.collapseAll ?? "Collapse all") : (l.expandAll ?? "Expand all")}
        onClick={() => setKeys(allKeys, !allOpen)}
        className="rounded p-1 text-gray-400 hover:bg-gray-700 hover:text-gray-100"
      >
        {allOpen ? <ChevronsUp size={16} /> : <ChevronsDown size={16} />}
      </button>
    ) : null;
  return (
    <SectionFrame title={l.title ?? "Run Timeline"} actions={headerButton} testId="timeline">
      <div className="space-y-4">
        {acts.map((act, a) => {
          const points = list(act);
          const keys = detailKeys[a] ?? [];
          const actOpen = keys.length > 0 && keys.every((k) => expanded.has(k));
          return (
            <div key={a} data-act={a + 1}>
              <div className="mb-2 flex items-center gap-3">
                <span className="text-sm font-semibold text-gray-200">{l.actNames?.[a] ?? `Act ${a + 1}`}</span>
                <span className="h-px flex-1 bg-gray-700" />
                <span className="text-xs text-gray-500">{l.nodes ? l.nodes(points.length) : points.length}</span>
                {keys.length > 0 && (
                  <button
                    type="button"
                    data-toggle-act={a + 1}
                    title={actOpen ? l.collapseAct : l.expandAct}
                    aria-label={actOpen ? (l.collapseAct ?? "Collapse act") : (l.expandAct ?? "Expand act")}
                    onClick={(e) => {
                      e.stopPropagation();
                      setKeys(keys, !actOpen);
                    }}
                    className="rounded p-0.5 text-gray-400 hover:bg-gray-700 hover:text-gray-100"
                  >
                    {actOpen ? <ChevronsUp size={14} /> : <ChevronsDown size={14} />}
                  </button>
                )}
              </div>
              <div>
                {points.map((point, p) => {
                  const key = nodeKey(a, p);
                  const canExpand = hasNodeDetails(point);
                  return (
                    <TimelineNode
                      key={key}
                      point={point}
                      number={p + 1}
                      isLast={p === points.length - 1}
                      death={result === "loss" && a === lastAct && p === points.length - 1}
                      expanded={expanded.has(key)}
                      onToggle={canExpand ? () => toggle(key) : null}
                      props={props}
                    />
                  );
                })}
              </div>
            </div>
          );
        })}
      </div>
    </SectionFrame>
  );
}
