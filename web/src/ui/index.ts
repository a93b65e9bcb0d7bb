// Presentation controls shared by every page: texts arrive translated, effects leave
// through callbacks.
export { ScrollArea } from "./ScrollArea";
export { ChartCard } from "./ChartCard";
export { FilterSection, FilterSelect, RangeFilter, ToggleButtonGroup, ToggleChipRow } from "./filters";
export type { ToggleOption } from "./filters";
export { Skeleton } from "./Skeleton";
