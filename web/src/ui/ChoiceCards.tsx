import type { ReactNode } from "react";

export type ChoiceTone = "emerald" | "blue" | "gray";

export interface ChoiceCard<T extends string> {
  value: T;
  icon: ReactNode;
  tone: ChoiceTone;
  title: string;
  description: string;
}

const SELECTED: Record<ChoiceTone, string> = {
  emerald: "border-emerald-500 bg-emerald-500/10",
  blue: "border-blue-500 bg-blue-500/10",
  gray: "border-gray-400 bg-gray-400/10",
};

interface ChoiceCardsProps<T extends string> {
  name: string;
  options: readonly ChoiceCard<T>[];
  value: T;
  onChange: (value: T) => void;
  disabled?: boolean;
}

/** A radio group drawn as cards (icon, title, description); the inputs themselves are hidden. */
export function ChoiceCards<T extends string>({ name, options, value, onChange, disabled = false }: ChoiceCardsProps<T>) {
  return (
    <div role="radiogroup" className={`space-y-2 ${disabled ? "pointer-events-none opacity-50" : ""}`}>
      {options.map((option) => (
        <label
          key={option.value}
          className={`flex cursor-pointer items-start gap-3 rounded-lg border p-3 ${option.value === value ? SELECTED[option.tone] : "border-gray-700"}`}
        >
          <input
            type="radio"
            name={name}
            value={option.value}
            checked={option.value === value}
            disabled={disabled}
            onChange={() => onChange(option.value)}
            className="sr-only"
          />
          <span className="mt-0.5 text-gray-300">{option.icon}</span>
          <span>
            <span className="block text-sm font-medium">{option.title}</span>
            <span className="block text-xs text-gray-400">{option.description}</span>
          </span>
        </label>
      ))}
    </div>
  );
}
