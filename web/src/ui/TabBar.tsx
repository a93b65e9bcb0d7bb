// A row of page tabs under a sticky header: the active one underlined, a click selects.
export interface TabBarProps {
  tabs: readonly { id: string; label: string }[];
  active: string;
  onSelect: (id: string) => void;
}

export function TabBar({ tabs, active, onSelect }: TabBarProps) {
  return (
    <div role="tablist" className="flex gap-1 border-b border-gray-700">
      {tabs.map((tab) => {
        const selected = tab.id === active;
        return (
          <button
            key={tab.id}
            type="button"
            role="tab"
            aria-selected={selected}
            onClick={() => onSelect(tab.id)}
            className={`-mb-px border-b-2 px-3 py-1.5 text-sm ${
              selected ? "border-emerald-400 text-emerald-300" : "border-transparent text-gray-400 hover:text-gray-200"
            }`}
          >
            {tab.label}
          </button>
        );
      })}
    </div>
  );
}
