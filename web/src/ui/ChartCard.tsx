import type { ReactElement, ReactNode } from "react";
import { ResponsiveContainer } from "recharts";
import { Skeleton } from "./Skeleton";

interface ChartCardProps {
  title?: string;
  actions?: ReactNode;
  children: ReactElement;
  height?: number;
  raw?: boolean;
  loading?: boolean;
  stretch?: boolean;
  className?: string;
}

const HEADER_WIDTHS = ["6rem", "4rem", "4rem", "4rem", "5rem"];
const ROW_WIDTHS = ["8rem", "3.5rem", "3rem", "3rem", "4rem"];

export function TableSkeleton() {
  return (
    <div data-testid="table-skeleton" className="max-h-[400px] overflow-hidden">
      <div className="mb-3 flex gap-4">
        {HEADER_WIDTHS.map((width, i) => (
          <Skeleton key={i} style={{ width, height: "0.75rem" }} />
        ))}
      </div>
      {Array.from({ length: 10 }, (_, row) => (
        <div key={row} className="flex gap-4 py-2">
          {ROW_WIDTHS.map((width, i) => (
            <Skeleton key={i} style={{ width, height: "0.875rem" }} />
          ))}
        </div>
      ))}
    </div>
  );
}

export function ChartCard({
  title,
  actions,
  children,
  height = 300,
  raw = false,
  loading = false,
  stretch = false,
  className,
}: ChartCardProps) {
  const fixedColumn = raw && height !== 300;
  const classes = [
    "group",
    className || "bg-gray-800/50",
    "border border-gray-700 rounded-lg p-4",
    stretch && "h-full flex flex-col",
    fixedColumn && !stretch && "flex flex-col",
  ]
    .filter(Boolean)
    .join(" ");

  let body: ReactNode;
  if (loading && raw) body = <TableSkeleton />;
  else if (loading) body = <Skeleton className="w-full" style={{ height }} />;
  else if (raw) body = children;
  else {
    const chart = (
      <ResponsiveContainer width="100%" height={height}>
        {children}
      </ResponsiveContainer>
    );
    body = stretch ? <div className="flex flex-1 items-center justify-center">{chart}</div> : chart;
  }

  return (
    <div className={classes} style={fixedColumn ? { height } : undefined}>
      {(title || actions) && (
        <div className="mb-3 flex shrink-0 items-center justify-between">
          {title && <h3 className="text-sm font-medium text-gray-200">{title}</h3>}
          {actions && !loading && <div className="flex items-center gap-2">{actions}</div>}
        </div>
      )}
      {body}
    </div>
  );
}
