import { useState, type ReactNode } from "react";
import * as Slider from "@radix-ui/react-slider";

export function FilterField({ label, children }: { label?: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-0.5">
      {label && <span className="text-[10px] leading-none font-bold text-gray-500 uppercase">{label}</span>}
      <div className="mt-auto">{children}</div>
    </div>
  );
}

export function FilterSection({ children }: { children: ReactNode }) {
  return (
    <div className="flex items-stretch gap-3 border-l border-gray-600/40 pl-3 first:border-l-0 first:pl-0">
      {children}
    </div>
  );
}

interface FilterSelectProps {
  label?: string;
  value: string;
  onChange: (value: string) => void;
  options: { value: string; label: string }[];
}

export function FilterSelect({ label, value, onChange, options }: FilterSelectProps) {
  return (
    <FilterField label={label}>
      <select
        aria-label={label}
        value={value}
        onChange={(e) => onChange(e.target.value)}
        className="h-8 cursor-pointer rounded border-none bg-gray-700 px-2 text-xs text-gray-300 outline-none"
      >
        {options.map((option) => (
          <option key={option.value} value={option.value}>
            {option.label}
          </option>
        ))}
      </select>
    </FilterField>
  );
}

interface RangeFilterProps {
  label?: string;
  values: number[];
  min: string | null;
  max: string | null;
  onChange: (min: string | null, max: string | null) => void;
}

/**
 * Two thumbs over the span of `values`; the numbers show over the thumbs while dragging.
 * Reports only committed changes, the full span as no filter.
 */
export function RangeFilter({ label, values, min, max, onChange }: RangeFilterProps) {
  const lo = values[0] ?? 0;
  const hi = values[values.length - 1] ?? lo;
  const [pending, setPending] = useState<number[] | null>(null);
  const committed = [min !== null ? Number(min) : lo, max !== null ? Number(max) : hi];
  const shown = pending ?? committed;
  // A single value cannot move; the slider still needs a span to draw on.
  const fixed = lo === hi;

  const commit = ([a, b]: number[]) => {
    setPending(null);
    if (a === undefined || b === undefined) return;
    if (a === lo && b === hi) onChange(null, null);
    else onChange(String(a), String(b));
  };

  return (
    <FilterField label={label}>
      <Slider.Root
        className="relative mt-4 mb-2 flex h-4 w-28 touch-none items-center select-none"
        min={lo}
        max={fixed ? lo + 1 : hi}
        step={1}
        minStepsBetweenThumbs={0}
        disabled={fixed}
        value={shown}
        onValueChange={setPending}
        onValueCommit={commit}
      >
        <Slider.Track className="relative h-1 grow rounded-full bg-gray-700">
          <Slider.Range className="absolute h-full rounded-full bg-emerald-500/60" />
        </Slider.Track>
        {shown.map((value, i) => (
          <Slider.Thumb
            key={i}
            aria-label={i === 0 ? `${label ?? ""} min`.trim() : `${label ?? ""} max`.trim()}
            className="relative block h-3.5 w-3.5 cursor-grab rounded-full bg-gray-300 hover:bg-white focus:ring-2 focus:ring-emerald-500 focus:outline-none"
          >
            {pending && (
              <span className="absolute -top-4 left-1/2 -translate-x-1/2 text-[10px] font-bold text-gray-400 tabular-nums">
                {value}
              </span>
            )}
          </Slider.Thumb>
        ))}
      </Slider.Root>
    </FilterField>
  );
}

export interface ToggleOption {
  value: string;
  label: string;
  color: string;
  icon?: ReactNode;
}

interface ToggleChipRowProps {
  options: ToggleOption[];
  selected: string[];
  onChange: (selected: string[]) => void;
}

/** Chips that narrow a selection; an empty selection means every chip is active. */
export function ToggleChipRow({ options, selected, onChange }: ToggleChipRowProps) {
  return (
    <div className="flex gap-1">
      {options.map((option) => {
        const active = selected.length === 0 || selected.includes(option.value);
        const toggle = () =>
          onChange(
            selected.includes(option.value)
              ? selected.filter((v) => v !== option.value)
              : [...selected, option.value],
          );
        return (
          <button
            key={option.value}
            type="button"
            title={option.label}
            aria-pressed={active}
            onClick={toggle}
            className={`h-8 rounded text-xs font-medium ${option.icon ? "w-8 px-1" : "px-2.5"}`}
            style={
              active
                ? { background: `${option.color}33`, color: option.color }
                : {
                    background: "rgba(55,65,81,0.5)",
                    color: "#6b7280",
                    ...(option.icon ? { filter: "grayscale(100%)", opacity: 0.5 } : {}),
                  }
            }
          >
            {option.icon ?? option.label}
          </button>
        );
      })}
    </div>
  );
}

export function ToggleButtonGroup({ label, ...row }: ToggleChipRowProps & { label?: string }) {
  return (
    <FilterField label={label}>
      <ToggleChipRow {...row} />
    </FilterField>
  );
}
