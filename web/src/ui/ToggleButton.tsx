import type { ReactNode } from "react";

interface ToggleButtonProps {
  active: boolean;
  onChange: (active: boolean) => void;
  disabled?: boolean;
  children?: ReactNode;
}

export function ToggleButton({ active, onChange, disabled = false, children }: ToggleButtonProps) {
  const look = disabled
    ? "cursor-not-allowed opacity-40 text-gray-500"
    : active
      ? "bg-gray-600 text-gray-100"
      : "text-gray-400 hover:text-gray-200";
  return (
    <button
      type="button"
      aria-pressed={active}
      aria-disabled={disabled || undefined}
      onClick={() => {
        if (!disabled) onChange(!active);
      }}
      className={`rounded px-2 py-0.5 text-xs ${look}`}
    >
      {children}
    </button>
  );
}
