import { useRef, type ReactNode } from "react";
import * as DialogPrimitive from "@radix-ui/react-dialog";

interface DialogProps {
  open: boolean;
  title: string;
  children: ReactNode;
  /** Escape and clicks outside close it through this; without it they leave it open. */
  onDismiss?: () => void;
}

const keepOpen = (event: Event) => event.preventDefault();

/** A modal dialog over a dimmed backdrop; focus stays inside while it is open. */
export function Dialog({ open, title, children, onDismiss }: DialogProps) {
  // Without a trigger the primitive would drop the focus on the body when it closes.
  const returnTo = useRef<Element | null>(null);
  return (
    <DialogPrimitive.Root open={open} onOpenChange={(next) => !next && onDismiss?.()}>
      <DialogPrimitive.Portal>
        <DialogPrimitive.Overlay className="fixed inset-0 z-[100] flex items-center justify-center bg-black/60">
          <DialogPrimitive.Content
            aria-modal="true"
            aria-describedby={undefined}
            onEscapeKeyDown={onDismiss ? undefined : keepOpen}
            onInteractOutside={onDismiss ? undefined : keepOpen}
            // Modal for the keyboard too: no key reaches the page behind.
            onKeyDown={(event) => event.stopPropagation()}
            onOpenAutoFocus={() => {
              returnTo.current = document.activeElement;
            }}
            onCloseAutoFocus={(event) => {
              const before = returnTo.current;
              if (before instanceof HTMLElement && before.isConnected) {
                event.preventDefault();
                before.focus();
              }
            }}
            className="mx-4 w-full max-w-sm rounded-lg border border-gray-700 bg-gray-800 p-5 text-gray-100 shadow-xl"
          >
            <DialogPrimitive.Title className="mb-4 text-sm font-medium">{title}</DialogPrimitive.Title>
            {children}
          </DialogPrimitive.Content>
        </DialogPrimitive.Overlay>
      </DialogPrimitive.Portal>
    </DialogPrimitive.Root>
  );
}
