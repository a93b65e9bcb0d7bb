import { Skeleton } from "./Skeleton";

// Fixed, varied widths so the placeholder looks like a table without any data.
const CONTROL_GROUPS = [[32, 32, 32], [32, 32, 32], [112], [80, 80], [80]];
const LABEL_WIDTHS = [56, 44, 64, 72, 48];
const CELL_WIDTHS = [36, 64, 40, 56, 88, 24, 52, 72, 56, 96, 44];

/** The history page while its runs load: a filter bar and a table of grey bars. */
export function RunListSkeleton() {
  return (
    <div data-testid="run-list-skeleton" className="flex flex-col gap-3">
      <div className="flex flex-wrap items-end gap-3 rounded-lg border border-gray-700/60 bg-gray-800/40 p-3">
        {CONTROL_GROUPS.map((blocks, i) => (
          <div key={i} className="flex flex-col gap-1">
            <Skeleton className="h-2.5" style={{ width: LABEL_WIDTHS[i] }} />
            <div className="flex gap-1">
              {blocks.map((width, j) => (
                <Skeleton key={j} className="h-8" style={{ width }} />
              ))}
            </div>
          </div>
        ))}
        <Skeleton className="ml-auto h-3 w-20" />
      </div>
      <div className="overflow-hidden rounded-lg border border-gray-700/60">
        {Array.from({ length: 9 }, (_, row) => (
          <div key={row} className={`flex items-center gap-4 px-3 ${row === 0 ? "h-9 bg-gray-800/60" : "h-11 border-t border-gray-700/40"}`}>
            {CELL_WIDTHS.map((width, i) => (
              <Skeleton
                key={i}
                className={row === 0 ? "h-2.5" : "h-3"}
                style={{ width: row === 0 ? Math.max(24, width * 0.6) : width - ((row * 7 + i * 5) % 17) }}
              />
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}
