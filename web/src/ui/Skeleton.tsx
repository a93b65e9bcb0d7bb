import type { CSSProperties } from "react";

export function Skeleton({ className = "", style }: { className?: string; style?: CSSProperties }) {
  return <div data-skeleton className={`animate-pulse rounded bg-gray-700/60 ${className}`} style={style} />;
}
