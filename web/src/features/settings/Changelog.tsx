// The release history on the settings page: one collapsible item per release.
import { useState } from "react";
import { ChevronDown, ChevronRight } from "lucide-react";
import { ScrollArea } from "../../ui";
import { CHANGELOG, groupNotes, type ChangelogEntry } from "./changelog";

export function ChangelogList({ entries = CHANGELOG }: { entries?: ChangelogEntry[] }) {
  if (!entries || entries.length === 0) return null;
  return (
    <div className="overflow-hidden rounded-lg border border-gray-700 bg-gray-900">
      <ScrollArea className="max-h-64 overflow-y-auto px-3">
        {entries.map((entry, index) => (
          <div key={entry.version} className={index < entries.length - 1 ? "border-b border-gray-800" : ""}>
            <ChangelogItem entry={entry} defaultOpen={index === 0} />
          </div>
        ))}
      </ScrollArea>
    </div>
  );
}

export function ChangelogItem({ entry, defaultOpen }: { entry: ChangelogEntry; defaultOpen: boolean }) {
  const [open, setOpen] = useState(defaultOpen);
  return (
    <div>
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen((value) => !value)}
        className="flex w-full items-center gap-2 py-2 text-left text-sm text-gray-200"
      >
        {open ? (
          <ChevronDown size="0.875rem" className="text-gray-500" />
        ) : (
          <ChevronRight size="0.875rem" className="text-gray-500" />
        )}
        <span className="font-mono">{entry.version}</span>
        <span className="text-xs text-gray-500">— {entry.date}</span>
      </button>
      {open && (
        <div className="space-y-2 pb-3 pl-6">
          {groupNotes(entry.notes).map(({ category, descriptions }) => (
            <div key={category}>
              <div className="text-xs font-semibold text-gray-400">{category}</div>
              <ul className="text-sm text-gray-300">
                {descriptions.map((description, i) => (
                  <li key={i}>• {description}</li>
                ))}
              </ul>
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
