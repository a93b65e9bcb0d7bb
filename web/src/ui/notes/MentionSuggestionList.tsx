// The mention picker's list: entities grouped by kind, the selected row highlighted.
import { FlaskConical, Skull } from "lucide-react";
import { useEffect, useRef } from "react";
import { CardFallbackGlyph, RelicGlyph } from "../entities/glyphs";
import { capitalize, rarityTextClass } from "../entities/rarity";

export interface MentionSuggestion {
  id: string;
  entityType: string;
  name: string;
  rarity: string;
}

const KIND_HEADERS: Readonly<Record<string, string>> = { card: "Card", relic: "Relic", monster: "Monster", potion: "Potion" };

function KindIcon({ kind }: { kind: string }) {
  switch (kind) {
    case "card":
      return <CardFallbackGlyph size={14} />;
    case "relic":
      return <RelicGlyph size={14} />;
    case "monster":
      return <Skull size={14} />;
    default:
      return <FlaskConical size={14} />;
  }
}

export function MentionSuggestionList({
  items,
  selectedIndex,
  onSelect,
}: {
  items: readonly MentionSuggestion[];
  selectedIndex: number;
  onSelect: (index: number) => void;
}) {
  const list = useRef<HTMLDivElement | null>(null);
  useEffect(() => {
    list.current?.querySelector('[aria-selected="true"]')?.scrollIntoView?.({ block: "nearest" });
  }, [selectedIndex]);
  if (items.length === 0) {
    return <div className="rounded-md border border-gray-700 bg-gray-900 px-3 py-2 text-xs text-gray-400 shadow-xl">No results</div>;
  }
  return (
    <div ref={list} role="listbox" data-mention-list className="max-h-64 w-72 overflow-y-auto rounded-md border border-gray-700 bg-gray-900 py-1 shadow-xl">
      {items.map((item, index) => (
        <div key={`${item.entityType}:${item.id}`}>
          {(index === 0 || items[index - 1]?.entityType !== item.entityType) && (
            <div data-mention-group className="px-3 pt-1.5 pb-0.5 text-[10px] font-semibold tracking-wide text-gray-500 uppercase">
              {KIND_HEADERS[item.entityType] ?? item.entityType}
            </div>
          )}
          <button
            type="button"
            role="option"
            aria-selected={index === selectedIndex}
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => onSelect(index)}
            className={`flex w-full items-center gap-2 px-3 py-1 text-left text-sm ${index === selectedIndex ? "bg-gray-700/70" : "hover:bg-gray-800"}`}
          >
            <span className="shrink-0 text-gray-400">
              <KindIcon kind={item.entityType} />
            </span>
            <span className={`flex-1 truncate ${rarityTextClass(item.rarity)}`}>{item.name}</span>
            <span className="text-xs text-gray-500 opacity-70">{capitalize(item.rarity)}</span>
          </button>
        </div>
      ))}
    </div>
  );
}
