import { useState } from "react";
import { Info } from "lucide-react";
import { characterColor } from "./entities/display";

export interface CharacterPickerOption {
  value: string;
  label: string;
}

interface CharacterPickerProps {
  characters: readonly CharacterPickerOption[];
  onSelect: (id: string) => void;
  label: string;
}

function iconPath(id: string): string {
  return `/characters/character_icon_${id.replace("CHARACTER.", "").toLowerCase()}.png`;
}

/** Asks for one character: a prompt and one square button per option. */
export function CharacterPicker({ characters, onSelect, label }: CharacterPickerProps) {
  const [hovered, setHovered] = useState<string | null>(null);
  return (
    <div className="rounded-lg border border-blue-500/40 bg-blue-500/10 p-4">
      <div className="mb-3 flex items-center justify-center gap-2 text-sm text-blue-200">
        <span className="relative flex h-5 w-5 items-center justify-center">
          <span className="absolute inset-0 animate-ping rounded-full bg-blue-400/30" />
          <Info size={16} className="relative" />
        </span>
        {label}
      </div>
      <div className="flex flex-wrap justify-center gap-2">
        {characters.map((option) => (
          <button
            key={option.value}
            type="button"
            title={option.label}
            onClick={() => onSelect(option.value)}
            onMouseEnter={() => setHovered(option.value)}
            onMouseLeave={() => setHovered(null)}
            className="flex h-12 w-12 items-center justify-center rounded-lg border-2 border-gray-700 bg-gray-800 brightness-90 transition hover:scale-110 hover:brightness-125"
            style={hovered === option.value ? { borderColor: characterColor(option.value) } : undefined}
          >
            <img src={iconPath(option.value)} width={36} height={36} alt={option.label} draggable={false} />
          </button>
        ))}
      </div>
    </div>
  );
}
