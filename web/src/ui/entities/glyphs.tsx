// Small inline pictures: energy and star icons, icon runs, card type and relic glyphs.
import type { ReactNode } from "react";

export const ENERGY_COLOR = "#f59e0b";
export const STAR_COLOR = "#60a5fa";

const GLYPH_STYLE = { display: "inline-block", verticalAlign: "-1.5px", margin: "0 1px" } as const;

export function EnergyGlyph({ color = ENERGY_COLOR }: { color?: string }) {
  return (
    <svg width={12} height={12} viewBox="0 0 12 12" style={GLYPH_STYLE} data-glyph="energy" aria-hidden>
      <circle cx={6} cy={6} r={5} fill={`${color}35`} stroke={color} strokeWidth={1} />
      <circle cx={6} cy={6} r={2.2} fill={`${color}cc`} />
    </svg>
  );
}

export function StarGlyph({ color = STAR_COLOR }: { color?: string }) {
  return (
    <svg width={12} height={12} viewBox="0 0 12 12" style={GLYPH_STYLE} data-glyph="star" aria-hidden>
      <rect
        x={2.75}
        y={2.75}
        width={6.5}
        height={6.5}
        rx={1}
        transform="rotate(45 6 6)"
        fill={`${color}35`}
        stroke={color}
      />
      <rect x={3.75} y={3.75} width={4.5} height={4.5} rx={0.5} transform="rotate(45 6 6)" fill={`${color}cc`} />
    </svg>
  );
}

export type IconKind = "energy" | "star";

/** Up to three icons side by side; more as the count and one icon. */
export function IconRun({ kind, count, color }: { kind: IconKind; count: number; color?: string }) {
  const c = color ?? (kind === "energy" ? ENERGY_COLOR : STAR_COLOR);
  const Glyph = kind === "energy" ? EnergyGlyph : StarGlyph;
  if (!(count > 0)) return null;
  if (count > 3) {
    return (
      <span data-icon-run={kind}>
        <span style={{ fontWeight: 600, color: c }}>{count}</span>
        <Glyph color={c} />
      </span>
    );
  }
  return (
    <span data-icon-run={kind}>
      {Array.from({ length: count }, (_, i) => (
        <Glyph key={i} color={c} />
      ))}
    </span>
  );
}

export const CARD_TYPE_TEXT_CLASSES: Readonly<Record<string, string>> = Object.freeze({
  attack: "text-red-400",
  skill: "text-sky-400",
  power: "text-amber-400",
  status: "text-gray-400",
  curse: "text-purple-400",
  quest: "text-orange-400",
});

/** A 24-unit line drawing in the current text colour. */
export function LineIcon({
  size,
  className,
  children,
  name,
}: {
  size: number;
  className?: string;
  children: ReactNode;
  name: string;
}) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={2}
      strokeLinecap="round"
      strokeLinejoin="round"
      className={className}
      data-glyph={name}
      aria-hidden
    >
      {children}
    </svg>
  );
}

type GlyphProps = { size?: number; className?: string };

export const SWORD = <path d="M14.5 17.5 3 6V3h3l11.5 11.5M13 19l6-6M16 16l4 4M19 21l2-2" />;

export const CARD_TYPE_GLYPHS: Readonly<Record<string, (p: GlyphProps) => ReactNode>> = Object.freeze({
  attack: ({ size = 16, className }: GlyphProps) => (
    <LineIcon size={size} className={className} name="attack">
      {SWORD}
    </LineIcon>
  ),
  skill: ({ size = 16, className }: GlyphProps) => (
    <LineIcon size={size} className={className} name="skill">
      <path d="M12 22s8-4 8-10V5l-8-3-8 3v7c0 6 8 10 8 10z" />
    </LineIcon>
  ),
  power: ({ size = 16, className }: GlyphProps) => (
    <LineIcon size={size} className={className} name="power">
      <path d="M13 2 3 14h9l-1 8 10-12h-9l1-8z" />
    </LineIcon>
  ),
  status: ({ size = 16, className }: GlyphProps) => (
    <LineIcon size={size} className={className} name="status">
      <path d="M5 22h14M5 2h14M17 22v-4.2a2 2 0 0 0-.6-1.4L12 12l-4.4 4.4a2 2 0 0 0-.6 1.4V22M7 2v4.2a2 2 0 0 0 .6 1.4L12 12l4.4-4.4a2 2 0 0 0 .6-1.4V2" />
    </LineIcon>
  ),
  curse: ({ size = 16, className }: GlyphProps) => (
    <LineIcon size={size} className={className} name="curse">
      <path d="M12 3a8 8 0 0 0-5 14.2V20a1 1 0 0 0 1 1h8a1 1 0 0 0 1-1v-2.8A8 8 0 0 0 12 3z" />
      <circle cx={9} cy={12} r={1.5} />
      <circle cx={15} cy={12} r={1.5} />
      <path d="M10 21v-3M14 21v-3" />
    </LineIcon>
  ),
  quest: ({ size = 16, className }: GlyphProps) => (
    <LineIcon size={size} className={className} name="quest">
      <path d="M6 9H4.5a2.5 2.5 0 0 1 0-5H6M18 9h1.5a2.5 2.5 0 0 0 0-5H18M4 22h16M10 14.7V17c0 .6-.5 1-1 1.2C7.8 18.8 7 20.2 7 22M14 14.7V17c0 .6.5 1 1 1.2 1.2.6 2 2 2 3.8M18 2H6v7a6 6 0 0 0 12 0V2z" />
    </LineIcon>
  ),
});

export function CardFallbackGlyph({ size = 16, className }: GlyphProps) {
  return (
    <LineIcon size={size} className={className} name="card">
      <rect x={5} y={2} width={14} height={20} rx={2} />
      <path d="M12 7v6M12 17h.01" />
    </LineIcon>
  );
}

export function RelicGlyph({ size = 16, className }: GlyphProps) {
  return (
    <LineIcon size={size} className={className} name="relic">
      <path d="M6 3h12l4 6-10 13L2 9z" />
      <path d="M11 3 8 9l4 13 4-13-3-6M2 9h20" />
    </LineIcon>
  );
}

export function CardTypeIcon({
  type,
  size = 16,
  className = "",
  colored = true,
}: {
  type?: string | null;
  size?: number;
  className?: string;
  colored?: boolean;
}) {
  const Glyph = type && Object.hasOwn(CARD_TYPE_GLYPHS, type) ? CARD_TYPE_GLYPHS[type]! : CardFallbackGlyph;
  const color = colored && type ? (CARD_TYPE_TEXT_CLASSES[type] ?? "") : "";
  return <Glyph size={size} className={`${color} ${className}`.trim()} />;
}
