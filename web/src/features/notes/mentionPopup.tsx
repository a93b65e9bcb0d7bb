// The picker's popup: its own rendering root in a fixed container under the caret.
import { createRoot, type Root } from "react-dom/client";
import type { SuggestionKeyDownProps, SuggestionProps } from "@tiptap/suggestion";
import { MentionSuggestionList } from "../../ui";
import type { MentionEntry } from "./mentionCatalogue";

const WIDTH = 288;
const HEIGHT = 256;

/** Under the caret, kept inside the window. */
export function placePopup(caret: { left: number; top: number; bottom: number }, width = window.innerWidth, height = window.innerHeight) {
  let left = caret.left;
  let top = caret.bottom + 4;
  if (left + WIDTH > width) left = width - WIDTH - 8;
  if (left < 8) left = 8;
  if (top + HEIGHT > height) top = caret.top - 260;
  return { left, top };
}

export function createMentionPopup() {
  let container: HTMLDivElement | null = null;
  let root: Root | null = null;
  let props: SuggestionProps<MentionEntry> | null = null;
  let selected = 0;

  const choose = (index: number) => {
    const item = props?.items[index];
    if (item && props) props.command(item);
  };
  const draw = () => {
    if (!container || !root || !props) return;
    const caret = props.clientRect?.();
    if (caret) {
      const { left, top } = placePopup(caret);
      container.style.left = `${left}px`;
      container.style.top = `${top}px`;
    }
    root.render(<MentionSuggestionList items={props.items} selectedIndex={selected} onSelect={choose} />);
  };

  return {
    onStart(next: SuggestionProps<MentionEntry>) {
      container = document.createElement("div");
      container.setAttribute("data-mention-popup", "");
      Object.assign(container.style, { position: "fixed", zIndex: "50" });
      document.body.appendChild(container);
      root = createRoot(container);
      props = next;
      selected = 0;
      draw();
    },
    onUpdate(next: SuggestionProps<MentionEntry>) {
      props = next;
      selected = 0;
      draw();
    },
    onKeyDown({ event }: SuggestionKeyDownProps) {
      if (!props) return false;
      if (event.key === "ArrowUp") {
        selected = Math.max(0, selected - 1);
        draw();
        return true;
      }
      if (event.key === "ArrowDown") {
        selected = Math.min(props.items.length - 1, selected + 1);
        draw();
        return true;
      }
      if (event.key === "Enter") {
        choose(selected);
        return true;
      }
      return false;
    },
    onExit() {
      const old = root;
      const box = container;
      root = null;
      container = null;
      props = null;
      // Unmounting while the editor's own render runs would warn; the next task is safe.
      queueMicrotask(() => {
        old?.unmount();
        box?.remove();
      });
    },
  };
}
