// Arrow keys: left and right move through the interface's history, up and down step
// through runs on a run page.
import { useEffect } from "react";
import { matchPath, useLocation, useNavigate } from "react-router";
import { canGoBack, canGoForward, navigationHistoryStore } from "./navigationHistoryStore";
import { runOrderStore } from "./runOrderStore";

export const KEY_LOCK_MS = 150;

/** Typing targets keep their arrow keys: the caret moves, nothing navigates. */
export function isTypingTarget(element: Element | null): boolean {
  if (!element) return false;
  const tag = element.tagName;
  if (tag === "INPUT" || tag === "TEXTAREA" || tag === "SELECT") return true;
  return (element as HTMLElement).isContentEditable === true;
}

export interface KeyHandlerDeps {
  pathname: () => string;
  navigate: (to: string) => void;
  now: () => number;
}

/** The window's key handler; one lock per handler. */
export function createKeyHandler({ pathname, navigate, now }: KeyHandlerDeps): (event: KeyboardEvent) => void {
  let lockedUntil = -Infinity;
  return (event) => {
    if (now() < lockedUntil) return;
    if (isTypingTarget(document.activeElement)) return;
    const history = navigationHistoryStore.getState();
    const act = (): boolean => {
      switch (event.key) {
        case "ArrowLeft":
          if (!canGoBack(history)) return false;
          event.preventDefault();
          history.goBack();
          return true;
        case "ArrowRight":
          if (!canGoForward(history)) return false;
          event.preventDefault();
          history.goForward();
          return true;
        case "ArrowUp":
        case "ArrowDown": {
          const run = matchPath("/run/:timestamp", pathname());
          if (!run) return false;
          const order = runOrderStore.getState();
          const id = run.params.timestamp ?? "";
          const target = event.key === "ArrowUp" ? order.getPrevTimestamp(id) : order.getNextTimestamp(id);
          if (target === null) return false;
          event.preventDefault();
          navigate(`/run/${target}`);
          return true;
        }
        default:
          return false;
      }
    };
    if (act()) lockedUntil = now() + KEY_LOCK_MS;
  };
}

/** Installs the handler while the caller is mounted; anew for every route path. */
export function useKeyboardNavigation(): void {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  useEffect(() => {
    const handler = createKeyHandler({
      pathname: () => pathname,
      navigate: (to) => void navigate(to),
      now: () => performance.now(),
    });
    window.addEventListener("keydown", handler);
    return () => window.removeEventListener("keydown", handler);
  }, [pathname, navigate]);
}
