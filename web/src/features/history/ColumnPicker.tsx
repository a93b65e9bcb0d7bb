import { useEffect, useRef, useState } from "react";
import { Columns3 } from "lucide-react";
import {
  HISTORY_COLUMNS,
  characterIconShown,
  characterNameShown,
  isColumnShown,
  type ColumnVisibility,
} from "./columns";
import type { Translate } from "./format";

interface ColumnPickerProps {
  visible: ColumnVisibility;
  setVisible: (visible: ColumnVisibility) => void;
  t: Translate;
}

function Row({ label, checked, disabled, indent, onToggle }: {
  label: string;
  checked: boolean;
  disabled: boolean;
  indent?: boolean;
  onToggle: () => void;
}) {
  return (
    <label
      className={`flex items-center gap-2 rounded px-2 py-1 text-xs whitespace-nowrap ${indent ? "pl-7" : ""} ${
        disabled ? "cursor-default opacity-40" : "cursor-pointer hover:bg-gray-700/60"
      }`}
    >
      <input type="checkbox" checked={checked} disabled={disabled} onChange={onToggle} className="accent-emerald-500" />
      {label}
    </label>
  );
}

/** Switches the unlocked columns on and off; at least one of name and icon stays on. */
export function ColumnPicker({ visible, setVisible, t }: ColumnPickerProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const close = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("mousedown", close);
    return () => document.removeEventListener("mousedown", close);
  }, [open]);

  // Flips what the box shows, so a key stored before it existed changes on the first tick.
  const flip = (key: keyof ColumnVisibility, shown: boolean) => setVisible({ ...visible, [key]: !shown });
  const name = characterNameShown(visible);
  const icon = characterIconShown(visible);

  return (
    <div ref={root} className="relative">
      <button
        type="button"
        title={t("run_list.columns")}
        aria-label={t("run_list.columns")}
        aria-expanded={open}
        onClick={() => setOpen(!open)}
        className="flex h-7 w-7 items-center justify-center rounded text-gray-400 hover:bg-gray-700 hover:text-gray-200"
      >
        <Columns3 size={16} />
      </button>
      {open && (
        <div
          data-testid="column-picker"
          className="absolute right-0 z-30 mt-1 flex flex-col rounded-lg border border-gray-700 bg-gray-800 p-1 shadow-xl"
        >
          {HISTORY_COLUMNS.map((column) => {
            const shown = isColumnShown(visible, column);
            return (
              <div key={column.key}>
                <Row
                  label={t(`run_list.col_${column.key}`)}
                  checked={shown}
                  disabled={column.locked}
                  onToggle={() => flip(column.key, shown)}
                />
                {column.key === "character" && (
                  <>
                    <Row
                      indent
                      label={t("run_list.col_character_name")}
                      checked={name}
                      disabled={name && !icon}
                      onToggle={() => flip("character_name", name)}
                    />
                    <Row
                      indent
                      label={t("run_list.col_character_icon")}
                      checked={icon}
                      disabled={icon && !name}
                      onToggle={() => flip("character_icon", icon)}
                    />
                  </>
                )}
              </div>
            );
          })}
        </div>
      )}
    </div>
  );
}
