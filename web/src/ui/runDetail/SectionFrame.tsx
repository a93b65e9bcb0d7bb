// The frame every run detail list shares: a bordered panel, a small upper-case title and a
// count text at the right of the title line.
import type { ReactNode } from "react";

export function SectionFrame({
  title,
  count,
  actions,
  children,
  testId,
}: {
  title: string;
  count?: string;
  actions?: ReactNode;
  children: ReactNode;
  testId?: string;
}) {
  return (
    <section data-section={testId} className="min-w-0 rounded-lg border border-gray-700 bg-gray-800/50 p-4">
      <div className="mb-3 flex items-center justify-between gap-2">
        <h2 className="text-xs font-semibold tracking-wider text-gray-400 uppercase">{title}</h2>
        <div className="flex items-center gap-2">
          {count !== undefined && <span className="text-xs text-gray-500">{count}</span>}
          {actions}
        </div>
      </div>
      {children}
    </section>
  );
}
