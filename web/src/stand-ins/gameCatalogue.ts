// What the shell needs of the game catalogue until that subsystem lands: the loaded game
// names and two character helpers.
import { create } from "zustand";

interface GameNamesState {
  /** Game name of an id in the interface language; a missing id has no entry. */
  names: Record<string, string>;
  setNames(names: Record<string, string>): void;
}

export const gameNamesStore = create<GameNamesState>((set) => ({
  names: {},
  setNames: (names) => set({ names }),
}));

/** English fallback: "CHARACTER.THE_SILENT" gives "The Silent". */
export function characterDisplayName(id: string): string {
  return id
    .replace("CHARACTER.", "")
    .split("_")
    .map((word) => (word ? word[0]!.toUpperCase() + word.slice(1).toLowerCase() : word))
    .join(" ");
}

const CHARACTER_COLORS: Record<string, string> = {
  "CHARACTER.IRONCLAD": "#e05a4f",
  "CHARACTER.SILENT": "#5fb870",
  "CHARACTER.DEFECT": "#5b9bd5",
  "CHARACTER.REGENT": "#e0a84f",
  "CHARACTER.NECROBINDER": "#b07cd8",
};

export function characterColor(id: string): string {
  return CHARACTER_COLORS[id] ?? "#a0aec0";
}
