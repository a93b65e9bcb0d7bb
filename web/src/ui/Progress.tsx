import * as ProgressPrimitive from "@radix-ui/react-progress";

const PULSE = { animation: "pulse 1.5s ease-in-out infinite" };

/** A thin bar: as wide as the percentage when known, else full and pulsing. */
export function Progress({ percent }: { percent: number | null }) {
  return (
    <ProgressPrimitive.Root value={percent} className="h-1 w-full overflow-hidden rounded bg-gray-700">
      <ProgressPrimitive.Indicator
        className={`h-full bg-amber-400 ${percent === null ? "animate-pulse" : ""}`}
        style={percent === null ? { width: "100%", ...PULSE } : { width: `${percent}%` }}
      />
    </ProgressPrimitive.Root>
  );
}
