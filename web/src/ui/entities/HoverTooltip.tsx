// The one tooltip primitive: follows the mouse after 150 ms, or opens on a first tap and
// closes on the second on touch devices. Its content is built only while it is open.
import {
  createElement,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type HTMLAttributes,
  type MouseEvent as ReactMouseEvent,
  type PointerEvent as ReactPointerEvent,
  type ReactNode,
} from "react";
import { createPortal } from "react-dom";
import { usePointerMode } from "./pointerMode";

export const TOOLTIP_DELAY_MS = 150;
const EDGE = 8;

export type TooltipAnchor = { kind: "pointer"; x: number; y: number } | { kind: "box"; rect: DOMRect };

/** Where a tooltip of size w x h goes for an anchor in a W x H viewport. */
export function placeTooltip(anchor: TooltipAnchor, w: number, h: number, W: number, H: number) {
  let left: number;
  let top: number;
  if (anchor.kind === "pointer") {
    left = anchor.x - 16 - w;
    top = anchor.y - 16 - h;
  } else {
    left = anchor.rect.left + anchor.rect.width / 2 - w / 2;
    top = anchor.rect.top - h - 8;
  }
  if (left < EDGE) left = EDGE;
  if (left + w > W - EDGE) left = W - w - EDGE;
  if (top < EDGE) top = EDGE;
  if (top + h > H - EDGE) top = H - h - EDGE;
  return { left, top };
}

export function TooltipLayer({ anchor, children }: { anchor: TooltipAnchor; children: ReactNode }) {
  const ref = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ left: number; top: number } | null>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const { width, height } = el.getBoundingClientRect();
    setPlace(placeTooltip(anchor, width, height, window.innerWidth, window.innerHeight));
  }, [anchor]);
  return createPortal(
    <div
      ref={ref}
      data-tooltip-layer
      style={{
        position: "fixed",
        zIndex: 50,
        pointerEvents: "none",
        left: place?.left ?? -9999,
        top: place?.top ?? -9999,
        opacity: place ? 1 : 0,
        transition: place ? "opacity 100ms ease-in" : undefined,
      }}
    >
      {children}
    </div>,
    document.body,
  );
}

/** The wrapper's box; a "span" wrapper has none of its own (display: contents), so its first child's. */
function boxOf(wrapper: HTMLElement): DOMRect {
  const own = wrapper.getBoundingClientRect();
  const child = wrapper.firstElementChild;
  return own.width === 0 && own.height === 0 && child ? child.getBoundingClientRect() : own;
}

type HoverTooltipProps = {
  content: ReactNode;
  children?: ReactNode;
  onHoverStart?: () => void;
  as?: string;
} & Omit<HTMLAttributes<HTMLElement>, "content">;

export function HoverTooltip({ content, children, onHoverStart, as = "span", ...rest }: HoverTooltipProps) {
  const mode = usePointerMode();
  const [anchor, setAnchor] = useState<TooltipAnchor | null>(null);
  const [open, setOpen] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const wrapper = useRef<HTMLElement | null>(null);

  const cancel = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };
  useEffect(() => cancel, []);

  // While open on touch, a press anywhere outside closes it.
  useEffect(() => {
    if (!open || mode !== "touch") return;
    const outside = (e: PointerEvent) => {
      if (!wrapper.current?.contains(e.target as Node)) setOpen(false);
    };
    document.addEventListener("pointerdown", outside, true);
    return () => document.removeEventListener("pointerdown", outside, true);
  }, [open, mode]);

  const handlers =
    mode === "mouse"
      ? {
          onPointerEnter: (e: ReactPointerEvent<HTMLElement>) => {
            onHoverStart?.();
            setAnchor({ kind: "pointer", x: e.clientX, y: e.clientY });
            cancel();
            timer.current = setTimeout(() => {
              timer.current = null;
              setOpen(true);
            }, TOOLTIP_DELAY_MS);
          },
          onPointerMove: (e: ReactPointerEvent<HTMLElement>) =>
            setAnchor({ kind: "pointer", x: e.clientX, y: e.clientY }),
          onPointerLeave: () => {
            cancel();
            setOpen(false);
          },
        }
      : {
          onClickCapture: (e: ReactMouseEvent<HTMLElement>) => {
            if (open) {
              setOpen(false);
              return;
            }
            e.preventDefault();
            e.stopPropagation();
            onHoverStart?.();
            setAnchor({ kind: "box", rect: boxOf(e.currentTarget) });
            setOpen(true);
          },
        };

  const style = as === "span" ? { display: "contents", ...rest.style } : rest.style;
  return (
    <>
      {createElement(as, { ...rest, ...handlers, style, ref: wrapper }, children)}
      {open && anchor ? <TooltipLayer anchor={anchor}>{content}</TooltipLayer> : null}
    </>
  );
}
