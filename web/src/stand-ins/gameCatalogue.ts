// What the shell needs of the game catalogue until that subsystem lands: the loaded game
// names.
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
