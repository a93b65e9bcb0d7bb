// Current and maximum HP as a coloured bar with its figures.

export const HP_BAR_SIZES = {
  compact: { width: 32, height: 6, text: "text-xs text-gray-400" },
  sm: { width: 64, height: 8, text: "text-xs text-gray-400" },
  md: { width: 96, height: 10, text: "text-sm font-medium text-gray-300" },
  inline: { width: 0, height: 0, text: "text-xs text-gray-400" },
} as const;

export type HpBarSize = keyof typeof HP_BAR_SIZES;

export function hpBarColor(current: number, max: number): string {
  const ratio = max > 0 ? current / max : 0;
  if (current === 0) return "bg-red-500";
  if (ratio > 0.6) return "bg-emerald-500";
  if (ratio > 0.3) return "bg-yellow-500";
  return "bg-red-500";
}

export function HpBar({ current, max, size = "sm" }: { current: number; max: number; size?: HpBarSize | string }) {
  const s = Object.hasOwn(HP_BAR_SIZES, size) ? HP_BAR_SIZES[size as HpBarSize] : HP_BAR_SIZES.sm;
  const percent = Math.round((max > 0 ? current / max : 0) * 100);
  const textClass = current === 0 ? s.text.replace(/text-gray-\d00/, "text-red-400") : s.text;
  const figures = (
    <span className={`tabular-nums ${textClass}`} data-hp-text>
      {current}/{max}
    </span>
  );
  if (size === "inline") return figures;
  return (
    <span className="inline-flex items-center gap-2" data-hp-bar>
      <span className="overflow-hidden rounded-full bg-gray-700" style={{ width: s.width, height: s.height }}>
        <span
          data-hp-fill
          className={`block h-full rounded-full transition-[width] ${hpBarColor(current, max)}`}
          style={{ width: `${percent}%` }}
        />
      </span>
      {figures}
    </span>
  );
}
