// What every statistics chart shares: result and comparison colours, the community style,
// axis furniture, tooltip panel and header mode buttons.
import type { ReactNode } from "react";

export const RESULT_COLORS = Object.freeze({ win: "#34d399", loss: "#f87171", abandon: "#9ca3af" });
export const FAVOURABLE = "#34d399";
export const UNFAVOURABLE = "#f87171";
export const COMMUNITY_COLOR = "#9ca3af";
export const HIDDEN_LEGEND_COLOR = "#4b5563";

/** Props of a community overlay line. */
export const COMMUNITY_LINE = Object.freeze({
  stroke: COMMUNITY_COLOR,
  strokeWidth: 2,
  strokeDasharray: "6 3",
  strokeOpacity: 0.6,
  dot: false,
  connectNulls: true,
});

export const GRID = Object.freeze({ strokeDasharray: "3 3", stroke: "#374151" });
export const TICK = Object.freeze({ fill: "#9ca3af", fontSize: 12 });
export const DENSE_TICK = Object.freeze({ fill: "#9ca3af", fontSize: 11 });
export const SECONDARY_TICK = Object.freeze({ fill: "#6b7280", fontSize: 11 });
export const BAR_HOVER = Object.freeze({ fill: "rgba(255,255,255,0.05)", stroke: "none" });

/** One decimal and "%". */
export function percent(value: number): string {
  return `${value.toFixed(1)}%`;
}

/** A signed difference in points: "+" when not negative. */
export function signedPercent(value: number): string {
  return `${value >= 0 ? "+" : ""}${value.toFixed(1)}%`;
}

/** Green when the difference favours the player (not negative for higher-is-better figures). */
export function differenceColor(value: number): string {
  return value >= 0 ? FAVOURABLE : UNFAVOURABLE;
}

/** A label field: a text, or a function of the figures to show; absent gives the default. */
export function labelText<A extends unknown[]>(
  label: ReactNode | ((...args: A) => ReactNode) | undefined,
  fallback: (...args: A) => ReactNode,
  ...args: A
): ReactNode {
  if (typeof label === "function") return (label as (...args: A) => ReactNode)(...args);
  if (label !== undefined && label !== null) return label;
  return fallback(...args);
}

export function TooltipPanel({ title, children, maxWidth }: { title: ReactNode; children?: ReactNode; maxWidth?: number }) {
  return (
    <div
      data-testid="chart-tooltip"
      className="rounded-md border border-gray-700 bg-gray-800 px-3 py-2 text-xs shadow-lg"
      style={maxWidth ? { maxWidth } : undefined}
    >
      <p className="mb-1 font-bold text-gray-100">{title}</p>
      {children}
    </div>
  );
}

export interface ModeOption<T extends string> {
  value: T;
  label: ReactNode;
}

/** Small buttons side by side; the active one has an emerald tint. */
export function ModeButtons<T extends string>({
  options,
  value,
  onChange,
}: {
  options: readonly ModeOption<T>[];
  value: T;
  onChange: (value: T) => void;
}) {
  return (
    <div className="flex gap-1">
      {options.map((option) => (
        <ModeButton key={option.value} active={option.value === value} onClick={() => onChange(option.value)}>
          {option.label}
        </ModeButton>
      ))}
    </div>
  );
}

export function ModeButton({ active, onClick, children }: { active: boolean; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      aria-pressed={active}
      onClick={onClick}
      className={`rounded px-2 py-0.5 text-xs whitespace-nowrap ${
        active ? "bg-emerald-400/20 text-emerald-400" : "bg-gray-700 text-gray-300 hover:bg-gray-600"
      }`}
    >
      {children}
    </button>
  );
}

/** Legend swatch of a community line. */
export function CommunitySwatch({ width = 12, height = 2, dash = "3 2", color = COMMUNITY_COLOR }: {
  width?: number;
  height?: number;
  dash?: string;
  color?: string;
}) {
  return (
    <svg width={width} height={Math.max(height, 2)} aria-hidden className="shrink-0">
      <line x1={0} y1={Math.max(height, 2) / 2} x2={width} y2={Math.max(height, 2) / 2} stroke={color} strokeWidth={2} strokeDasharray={dash} />
    </svg>
  );
}
