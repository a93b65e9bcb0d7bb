import { create } from "zustand";

// Every cached run id, newest first; the run pages step through it.
interface RunOrderState {
  timestamps: number[];
  setTimestamps(timestamps: number[]): void;
  getPrevTimestamp(id: number | string): number | null;
  getNextTimestamp(id: number | string): number | null;
  hasPrev(id: number | string): boolean;
  hasNext(id: number | string): boolean;
}

export const runOrderStore = create<RunOrderState>((set, get) => ({
  timestamps: [],
  setTimestamps: (timestamps) => set({ timestamps }),
  getPrevTimestamp: (id) => {
    const list = get().timestamps;
    const at = list.indexOf(Number(id));
    return at > 0 ? list[at - 1]! : null;
  },
  getNextTimestamp: (id) => {
    const list = get().timestamps;
    const at = list.indexOf(Number(id));
    return at >= 0 && at < list.length - 1 ? list[at + 1]! : null;
  },
  hasPrev: (id) => get().getPrevTimestamp(id) !== null,
  hasNext: (id) => get().getNextTimestamp(id) !== null,
}));
