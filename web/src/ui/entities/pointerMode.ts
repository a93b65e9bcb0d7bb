// One pointer mode for the whole interface: "mouse" follows the pointer, "touch" opens on tap.
import { useSyncExternalStore } from "react";

export type PointerMode = "mouse" | "touch";

const subscribers = new Set<() => void>();
let mode: PointerMode | null = null;
let listening = false;

function set(next: PointerMode) {
  if (next === mode) return;
  mode = next;
  subscribers.forEach((notify) => notify());
}

function start() {
  if (listening || typeof window === "undefined") return;
  listening = true;
  mode ??= window.matchMedia?.("(hover: hover)").matches === false ? "touch" : "mouse";
  window.addEventListener(
    "pointerdown",
    (e) => {
      if (e.pointerType === "touch") set("touch");
      else if (e.pointerType === "mouse") set("mouse");
    },
    { passive: true, capture: true },
  );
  window.addEventListener(
    "pointermove",
    (e) => {
      if (e.pointerType === "mouse" && e.buttons === 0) set("mouse");
    },
    { passive: true, capture: true },
  );
}

export function getPointerMode(): PointerMode {
  start();
  return mode ?? "mouse";
}

function subscribe(notify: () => void) {
  start();
  subscribers.add(notify);
  return () => subscribers.delete(notify);
}

export function usePointerMode(): PointerMode {
  return useSyncExternalStore(subscribe, getPointerMode, () => "mouse");
}
