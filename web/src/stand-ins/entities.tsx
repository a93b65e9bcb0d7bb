// What the history table needs of the entity rendering until that work lands: the HP bar,
// the map point styles with their badge, and the monster tooltip (children only).
import type { ReactNode } from "react";
import { Crown, Eye, Flame, CircleQuestionMark, Package, ShoppingBag, Star, Sword, type LucideIcon } from "lucide-react";

interface NodeStyle {
  key: string;
  icon: LucideIcon;
  className: string;
}

const style = (key: string, icon: LucideIcon, className: string): NodeStyle => ({ key, icon, className });

const BOSS = style("boss", Crown, "text-red-300 bg-red-500/15 border-red-500/30");
const ELITE = style("elite", Star, "text-amber-300 bg-amber-500/15 border-amber-500/30");
const COMBAT = style("combat", Sword, "text-gray-300 bg-gray-500/10 border-gray-500/30");
const SHOP = style("shop", ShoppingBag, "text-emerald-300 bg-emerald-500/15 border-emerald-500/30");
const REST = style("rest", Flame, "text-sky-300 bg-sky-500/15 border-sky-500/30");
const EVENT = style("event", CircleQuestionMark, "text-purple-300 bg-purple-500/15 border-purple-500/30");
const TREASURE = style("treasure", Package, "text-yellow-300 bg-yellow-500/15 border-yellow-500/30");
const ANCIENT = style("ancient", Eye, "text-indigo-300 bg-indigo-500/15 border-indigo-500/30");

export const MAP_NODE_STYLES: Readonly<Record<string, NodeStyle>> = Object.freeze({
  boss: BOSS,
  elite: ELITE,
  monster: COMBAT,
  combat: COMBAT,
  shop: SHOP,
  rest_site: REST,
  rest: REST,
  unknown: EVENT,
  event: EVENT,
  treasure: TREASURE,
  ancient: ANCIENT,
});

export function NodeTypeBadge({ type, label, className = "" }: { type: string; label?: string; className?: string }) {
  const entry = Object.hasOwn(MAP_NODE_STYLES, type) ? MAP_NODE_STYLES[type] : undefined;
  if (!entry) return null;
  const Icon = entry.icon;
  const text = label ?? entry.key.replaceAll("_", " ").replace(/\b\w/g, (c) => c.toUpperCase());
  return (
    <span
      className={`inline-flex shrink-0 items-center gap-1 rounded border px-1.5 py-0.5 text-[10px] font-medium ${entry.className} ${className}`}
    >
      <Icon size={12} aria-hidden />
      {text}
    </span>
  );
}

const HP_BAR_SIZES = {
  compact: { bar: "w-8 h-1.5", text: "text-xs text-gray-400" },
  sm: { bar: "w-16 h-2", text: "text-xs text-gray-400" },
  md: { bar: "w-24 h-2.5", text: "text-sm font-medium text-gray-300" },
} as const;

const FILL_COLORS = { red: "#ef4444", emerald: "#10b981", yellow: "#eab308" } as const;

export function HpBar({ current, max, size = "sm" }: { current: number; max: number; size?: string }) {
  const ratio = max > 0 ? current / max : 0;
  const fill = current === 0 ? "red" : ratio > 0.6 ? "emerald" : ratio > 0.3 ? "yellow" : "red";
  const dims = size in HP_BAR_SIZES ? HP_BAR_SIZES[size as keyof typeof HP_BAR_SIZES] : HP_BAR_SIZES.sm;
  const textClass = current === 0 ? dims.text.replace(/text-gray-\d+/, "text-red-400") : dims.text;
  if (size === "inline") {
    return <span className={`tabular-nums ${current === 0 ? "text-xs text-red-400" : "text-xs text-gray-400"}`}>{current}/{max}</span>;
  }
  // The fill is drawn as the track's background, clipped to the track at 100 %.
  const percent = Math.min(100, Math.max(0, Math.round(ratio * 100)));
  return (
    <span className={`inline-flex items-center gap-2 tabular-nums ${textClass}`}>
      <span
        className={`inline-block rounded-full ${dims.bar}`}
        style={{ background: `linear-gradient(to right, ${FILL_COLORS[fill]} ${percent}%, #374151 ${percent}%)` }}
      />
      {current}/{max}
    </span>
  );
}

export function MonsterTooltip({ children }: { monsterId: string; ascension: number; children: ReactNode }) {
  return <>{children}</>;
}
