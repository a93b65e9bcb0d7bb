import { create } from "zustand";

// The interface's own history of visited locations (path plus query), with a cursor
// that back and forward move. Memory only: a reload starts again from "/".
export interface NavigationHistoryState {
  stack: string[];
  cursor: number;
  push(entry: string): void;
  replace(entry: string): void;
  goBack(): void;
  goForward(): void;
}

export const navigationHistoryStore = create<NavigationHistoryState>((set, get) => ({
  stack: ["/"],
  cursor: 0,
  push: (entry) => {
    const { stack, cursor } = get();
    if (stack[cursor] === entry) return;
    const next = [...stack.slice(0, cursor + 1), entry];
    set({ stack: next, cursor: next.length - 1 });
  },
  replace: (entry) => {
    const { stack, cursor } = get();
    const next = [...stack];
    next[cursor] = entry;
    set({ stack: next });
  },
  goBack: () => {
    const { cursor } = get();
    if (cursor > 0) set({ cursor: cursor - 1 });
  },
  goForward: () => {
    const { stack, cursor } = get();
    if (cursor < stack.length - 1) set({ cursor: cursor + 1 });
  },
}));

export const canGoBack = (state: Pick<NavigationHistoryState, "cursor">) => state.cursor > 0;
export const canGoForward = (state: Pick<NavigationHistoryState, "stack" | "cursor">) =>
  state.cursor < state.stack.length - 1;

export function resetNavigationHistory(): void {
  navigationHistoryStore.setState({ stack: ["/"], cursor: 0 });
}
