import type { ComponentType, ReactNode } from "react";
import { Users } from "lucide-react";
import { Skeleton } from "./Skeleton";

interface StatCardProps {
  icon: ComponentType<{ size?: number; className?: string }>;
  label: string;
  value: ReactNode;
  /** Absent (undefined or null) hides the community part; 0 is a value. */
  communityValue?: ReactNode;
  communityLoading?: boolean;
  sub?: ReactNode;
  loading?: boolean;
  className?: string;
}

/** One key figure with its optional community counterpart. */
export function StatCard({
  icon: Icon,
  label,
  value,
  communityValue,
  communityLoading = false,
  sub,
  loading = false,
  className,
}: StatCardProps) {
  const hasCommunity = communityValue !== undefined && communityValue !== null;
  return (
    <div
      data-testid="stat-card"
      className={`flex items-start gap-3 rounded-lg border border-gray-700 p-4 ${className || "bg-gray-800/50"}`}
    >
      <div className="flex h-10 w-10 shrink-0 items-center justify-center rounded-lg bg-emerald-500/10">
        <Icon size={20} className="text-emerald-400" />
      </div>
      <div className="min-w-0 flex-1">
        <p className="truncate text-xs tracking-wide text-gray-400 uppercase">{label}</p>
        {loading ? (
          <>
            <Skeleton className="mt-1.5 h-7 w-20" />
            <Skeleton className="mt-1.5 h-3 w-24" />
          </>
        ) : (
          <>
            <div className="flex items-center gap-2">
              <span data-testid="stat-value" className="text-2xl font-bold text-gray-100 tabular-nums">
                {value}
              </span>
              {hasCommunity ? (
                <span data-testid="stat-community" className="flex items-center gap-1 text-2xl font-bold tabular-nums" style={{ color: "#6ee7b7", opacity: 0.6 }}>
                  <Users size={18} />
                  {communityValue}
                </span>
              ) : (
                communityLoading && <Skeleton className="h-5 w-12" />
              )}
            </div>
            {sub !== undefined && sub !== null && <p className="text-xs text-gray-500">{sub}</p>}
          </>
        )}
      </div>
    </div>
  );
}
