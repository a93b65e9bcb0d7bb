// Map point types: their key, icon and colours, and the badge that shows them.
import type { ReactNode } from "react";
import { LineIcon, SWORD } from "./glyphs";

export interface MapNodeStyle {
  key: string;
  icon: (size?: number) => ReactNode;
  className: string;
}

const line = (children: ReactNode, name: string) =>
  function NodeIcon(size = 14) {
    return (
      <LineIcon size={size} name={name}>
        {children}
      </LineIcon>
    );
  };

const BOSS = {
  key: "boss",
  icon: line(<path d="M3 18h18M4 18 3 7l5 4 4-6 4 6 5-4-1 11" />, "boss"),
  className: "text-red-300 bg-red-500/15 border-red-500/30",
};
const ELITE = {
  key: "elite",
  icon: line(<path d="m12 2 3.1 6.3 6.9 1-5 4.9 1.2 6.8L12 17.8 5.8 21l1.2-6.8-5-4.9 6.9-1z" />, "elite"),
  className: "text-amber-300 bg-amber-500/15 border-amber-500/30",
};
const COMBAT = {
  key: "combat",
  icon: line(SWORD, "combat"),
  className: "text-gray-300 bg-gray-500/10 border-gray-500/30",
};
const SHOP = {
  key: "shop",
  icon: line(<path d="M6 2 3 6v14a2 2 0 0 0 2 2h14a2 2 0 0 0 2-2V6l-3-4zM3 6h18M16 10a4 4 0 0 1-8 0" />, "shop"),
  className: "text-emerald-300 bg-emerald-500/15 border-emerald-500/30",
};
const REST = {
  key: "rest",
  icon: line(<path d="M12 22c4 0 7-3 7-7 0-5-4-7-5-12-2 3-3 5-3 7-1-1-2-2-2-4-2 2-4 5-4 9 0 4 3 7 7 7z" />, "rest"),
  className: "text-sky-300 bg-sky-500/15 border-sky-500/30",
};
const EVENT = {
  key: "event",
  icon: line(
    <>
      <circle cx={12} cy={12} r={10} />
      <path d="M9.1 9a3 3 0 0 1 5.8 1c0 2-3 3-3 3M12 17h.01" />
    </>,
    "event",
  ),
  className: "text-purple-300 bg-purple-500/15 border-purple-500/30",
};
const TREASURE = {
  key: "treasure",
  icon: line(<path d="M3 10h18v10H3zM3 10V7a3 3 0 0 1 3-3h12a3 3 0 0 1 3 3v3M10 10v3h4v-3" />, "treasure"),
  className: "text-yellow-300 bg-yellow-500/15 border-yellow-500/30",
};
const ANCIENT = {
  key: "ancient",
  icon: line(
    <>
      <path d="M2 12s3.6-7 10-7 10 7 10 7-3.6 7-10 7S2 12 2 12z" />
      <circle cx={12} cy={12} r={3} />
    </>,
    "ancient",
  ),
  className: "text-indigo-300 bg-indigo-500/15 border-indigo-500/30",
};

export const MAP_NODE_STYLES: Readonly<Record<string, MapNodeStyle>> = Object.freeze({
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

const titleWords = (key: string) =>
  key.replaceAll("_", " ").replace(/(^|\s)(\S)/g, (_, s: string, c: string) => s + c.toUpperCase());

export function NodeTypeBadge({
  type,
  label,
  className = "",
}: {
  type: string | null | undefined;
  label?: string;
  className?: string;
}) {
  const style = type && Object.hasOwn(MAP_NODE_STYLES, type) ? MAP_NODE_STYLES[type]! : null;
  if (!style) return null;
  return (
    <span
      data-node-badge={style.key}
      className={`inline-flex items-center gap-1 rounded border px-1.5 py-0.5 text-xs ${style.className} ${className}`}
    >
      {style.icon()}
      {label ?? titleWords(style.key)}
    </span>
  );
}
