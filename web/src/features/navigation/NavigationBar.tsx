// The strip above the page: back and forward, the crumbs naming the page, and on a run
// page the previous- and next-run buttons. Also keeps the router and the history in step.
import { useEffect, useMemo, useRef, type ReactNode } from "react";
import { matchPath, useLocation, useNavigate } from "react-router";
import { ChevronDown, ChevronLeft, ChevronRight, ChevronUp } from "lucide-react";
import { crumbsFor } from "./crumbs";
import { gameNamesStore } from "../catalogue";
import { useTranslation } from "../../i18n/react";
import { useKeyboardNavigation } from "./keyboardNavigation";
import { canGoBack, canGoForward, navigationHistoryStore } from "./navigationHistoryStore";
import { runOrderStore } from "./runOrderStore";

export function NavigationBar() {
  const { t, i18n } = useTranslation();
  const navigate = useNavigate();
  const { pathname, search } = useLocation();
  const names = gameNamesStore((state) => state.names);
  const back = navigationHistoryStore(canGoBack);
  const forward = navigationHistoryStore(canGoForward);
  useKeyboardNavigation();

  const crumbs = useMemo(
    () => crumbsFor(pathname, search, t, i18n.language, names),
    [pathname, search, t, i18n.language, names],
  );
  const runId = matchPath("/run/:timestamp", pathname)?.params.timestamp;
  const prev = runOrderStore((order) => (runId !== undefined ? order.getPrevTimestamp(runId) : null));
  const next = runOrderStore((order) => (runId !== undefined ? order.getNextTimestamp(runId) : null));

  return (
    <div className="flex h-9 shrink-0 items-center gap-1 border-b border-gray-800 px-3 text-sm text-gray-400 select-none">
      <BarButton label={t("navigation.back", "Back")} disabled={!back} onClick={() => navigationHistoryStore.getState().goBack()}>
        <ChevronLeft size={16} />
      </BarButton>
      <BarButton
        label={t("navigation.forward", "Forward")}
        disabled={!forward}
        onClick={() => navigationHistoryStore.getState().goForward()}
      >
        <ChevronRight size={16} />
      </BarButton>
      <div className="ml-2 flex min-w-0 flex-1 items-center gap-1.5" data-testid="crumbs">
        {crumbs.map((crumb, index) => (
          <span key={index} className="flex min-w-0 items-center gap-1.5">
            {index > 0 && <span className="text-gray-600">›</span>}
            <span className={`truncate ${index === crumbs.length - 1 ? "text-gray-100" : ""}`}>{crumb}</span>
          </span>
        ))}
      </div>
      {runId !== undefined && (
        <>
          <BarButton
            label={t("navigation.prev_run", "Previous run")}
            disabled={prev === null}
            onClick={() => prev !== null && void navigate(`/run/${prev}`)}
          >
            <ChevronUp size={16} />
          </BarButton>
          <BarButton
            label={t("navigation.next_run", "Next run")}
            disabled={next === null}
            onClick={() => next !== null && void navigate(`/run/${next}`)}
          >
            <ChevronDown size={16} />
          </BarButton>
        </>
      )}
    </div>
  );
}

function BarButton(props: { label: string; disabled: boolean; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      aria-label={props.label}
      title={props.label}
      disabled={props.disabled}
      onClick={props.onClick}
      className="rounded p-1 hover:bg-gray-800 hover:text-gray-100 disabled:opacity-30 disabled:hover:bg-transparent"
    >
      {props.children}
    </button>
  );
}

/** Writes router moves into the history and turns back/forward moves into router moves. */
export function HistorySync() {
  const { pathname, search } = useLocation();
  const navigate = useNavigate();
  const skipNext = useRef(false);
  const first = useRef(true);
  const shown = useRef(pathname + search);
  shown.current = pathname + search;

  useEffect(() => {
    if (skipNext.current) {
      skipNext.current = false;
      return;
    }
    const entry = pathname + search;
    const store = navigationHistoryStore.getState();
    if (first.current) {
      first.current = false;
      store.replace(entry);
    } else {
      store.push(entry);
    }
  }, [pathname, search]);

  useEffect(
    () =>
      navigationHistoryStore.subscribe((state, previous) => {
        if (state.cursor === previous.cursor || state.stack !== previous.stack) return;
        const target = state.stack[state.cursor]!;
        // A move onto the location already shown causes no location change to skip.
        if (target === shown.current) return;
        skipNext.current = true;
        void navigate(target);
      }),
    [navigate],
  );

  return null;
}
