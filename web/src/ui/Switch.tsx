import { useEffect, useRef, useState, type ReactNode } from "react";

interface SwitchProps {
  checked: boolean;
  onChange: (checked: boolean) => void;
  disabled?: boolean;
  loading?: boolean;
  label?: ReactNode;
  icon?: ReactNode;
}

const PULSE_MS = 500;

/** A labelled on/off button that pulses briefly when switched on. */
export function Switch({ checked, onChange, disabled = false, loading = false, label, icon }: SwitchProps) {
  const [pulse, setPulse] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (timer.current) clearTimeout(timer.current);
  }, []);

  const click = () => {
    if (disabled) return;
    if (!checked) {
      if (timer.current) clearTimeout(timer.current);
      setPulse(true);
      timer.current = setTimeout(() => {
        timer.current = null;
        setPulse(false);
      }, PULSE_MS);
    }
    onChange(!checked);
  };

  const look = disabled
    ? "cursor-not-allowed border-gray-800 bg-gray-800 text-gray-600"
    : checked
      ? "border-emerald-500/60 bg-emerald-500/15 text-emerald-300"
      : "border-gray-600 bg-gray-800 text-gray-400 hover:text-gray-200";
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      disabled={disabled}
      onClick={click}
      className={`relative flex items-center gap-1.5 rounded-md border px-2.5 py-1.5 text-xs font-medium whitespace-nowrap ${look}`}
    >
      {pulse && (
        <span data-testid="switch-pulse" className="pointer-events-none absolute inset-0 animate-ping rounded-md border border-emerald-400" />
      )}
      {loading ? (
        <span data-testid="switch-spinner" className="relative inline-block h-3.5 w-3.5 animate-spin">
          <span className="absolute inset-0 rounded-full border-2 border-current opacity-25" />
          <span className="absolute inset-0 rounded-full border-2 border-transparent border-t-current" />
        </span>
      ) : (
        icon
      )}
      {label}
    </button>
  );
}
