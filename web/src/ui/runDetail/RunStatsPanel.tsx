// The run's figures summed over its map: damage, healing, gold, fights, turns, cards, potions
// and campfires.
import { useMemo, type ReactNode } from "react";
import { Coins } from "lucide-react";
import { list, num, statsOf, walkPoints, type MapPointHistory } from "./runData";
import { SectionFrame } from "./SectionFrame";

export interface GoldTotals {
  finalGold: number;
  spent: number;
  lost: number;
  stolen: number;
  total: number;
}

export function computeGoldTotals(history: MapPointHistory | null | undefined): GoldTotals {
  let finalGold = 0;
  let spent = 0;
  let lost = 0;
  let stolen = 0;
  for (const { point } of walkPoints(history)) {
    const stats = statsOf(point);
    if (!stats) continue;
    spent += num(stats.gold_spent);
    lost += num(stats.gold_lost);
    stolen += num(stats.gold_stolen);
    if (typeof stats.current_gold === "number") finalGold = stats.current_gold;
  }
  return { finalGold, spent, lost, stolen, total: finalGold + spent + lost + stolen };
}

export interface RunStats {
  gold: GoldTotals;
  normal: number;
  elite: number;
  boss: number;
  campfires: number;
  totalDamage: number;
  totalHealed: number;
  potionsUsed: number;
  cardsAdded: number;
  cardsUpgraded: number;
  rests: number;
  smiths: number;
  totalTurns: number;
}

export function computeRunStats(history: MapPointHistory | null | undefined): RunStats {
  const out: RunStats = {
    gold: computeGoldTotals(history),
    normal: 0,
    elite: 0,
    boss: 0,
    campfires: 0,
    totalDamage: 0,
    totalHealed: 0,
    potionsUsed: 0,
    cardsAdded: 0,
    cardsUpgraded: 0,
    rests: 0,
    smiths: 0,
    totalTurns: 0,
  };
  for (const { point } of walkPoints(history)) {
    switch (point.map_point_type) {
      case "monster":
        out.normal++;
        break;
      case "elite":
        out.elite++;
        break;
      case "boss":
        out.boss++;
        break;
      case "rest_site":
        out.campfires++;
        break;
    }
    const stats = statsOf(point);
    if (!stats) continue;
    out.totalDamage += num(stats.damage_taken);
    out.totalHealed += num(stats.hp_healed);
    out.potionsUsed += list(stats.potion_used).length;
    out.cardsAdded += list(stats.cards_gained).length + list(stats.card_choices).filter((c) => c?.was_picked).length;
    out.cardsUpgraded += list(stats.upgraded_cards).length;
    for (const choice of list(stats.rest_site_choices)) {
      const text = String(choice).toLowerCase();
      if (text.includes("rest") || text.includes("heal")) out.rests++;
      else if (text.includes("smith") || text.includes("upgrade")) out.smiths++;
    }
    for (const room of list(point.rooms)) out.totalTurns += num(room?.turns_taken);
  }
  return out;
}

export interface RunStatsPanelLabels {
  title?: string;
  totalDamage?: string;
  totalHealed?: string;
  gold?: string;
  combats?: string;
  totalTurns?: string;
  cardsAdded?: string;
  potionsUsed?: string;
  campfires?: string;
  goldSub?: (spent: number, lost: number) => string;
  combatsSub?: (normal: number, elite: number, boss: number) => string;
  cardsSub?: (count: number) => string;
  campfireSub?: (rest: number, smith: number) => string;
}

function StatCell({ label, value, sub, className = "text-gray-100", icon }: { label: string; value: string | number; sub?: string; className?: string; icon?: ReactNode }) {
  return (
    <div className="rounded-md border border-gray-700/60 bg-gray-900/40 px-3 py-2" data-stat={label}>
      <div className="text-[11px] tracking-wider text-gray-500 uppercase">{label}</div>
      <div className={`flex items-center gap-1.5 text-lg font-semibold tabular-nums ${className}`}>
        {icon}
        {value}
      </div>
      {sub !== undefined && <div className="text-xs text-gray-500">{sub}</div>}
    </div>
  );
}

export function RunStatsPanel({ mapPointHistory, labels = {} }: { mapPointHistory: MapPointHistory | null | undefined; labels?: RunStatsPanelLabels }) {
  const stats = useMemo(() => computeRunStats(mapPointHistory), [mapPointHistory]);
  if (mapPointHistory == null) return null;
  const g = stats.gold;
  return (
    <SectionFrame title={labels.title ?? "Run Summary"} testId="stats">
      <div className="grid grid-cols-2 gap-3 sm:grid-cols-3 lg:grid-cols-4">
        <StatCell label={labels.totalDamage ?? "Total damage"} value={stats.totalDamage} className="text-red-400" />
        <StatCell label={labels.totalHealed ?? "Total healed"} value={stats.totalHealed} className="text-emerald-400" />
        <StatCell
          label={labels.gold ?? "Gold"}
          value={`${g.finalGold} / ${g.total}`}
          className="text-amber-400"
          icon={<Coins size={16} />}
          sub={labels.goldSub?.(g.spent, g.lost + g.stolen)}
        />
        <StatCell
          label={labels.combats ?? "Combats"}
          value={stats.normal + stats.elite + stats.boss}
          sub={labels.combatsSub?.(stats.normal, stats.elite, stats.boss)}
        />
        <StatCell label={labels.totalTurns ?? "Total turns"} value={stats.totalTurns} />
        <StatCell label={labels.cardsAdded ?? "Cards added"} value={stats.cardsAdded} sub={labels.cardsSub?.(stats.cardsUpgraded)} />
        <StatCell label={labels.potionsUsed ?? "Potions used"} value={stats.potionsUsed} className="text-teal-400" />
        <StatCell
          label={labels.campfires ?? "Campfires"}
          value={stats.campfires}
          sub={labels.campfireSub?.(stats.rests, stats.smiths)}
        />
      </div>
    </SectionFrame>
  );
}
