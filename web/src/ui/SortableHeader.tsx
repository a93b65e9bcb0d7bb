export type SortDirection = "asc" | "desc";

interface SortableHeaderProps<F extends string> {
  label: string;
  field: F;
  sortKey: F;
  sortDir: SortDirection;
  onSort: (field: F) => void;
  className?: string;
}

/** A header cell that sorts its table on click; the active one shows its direction. */
export function SortableHeader<F extends string>({ label, field, sortKey, sortDir, onSort, className = "" }: SortableHeaderProps<F>) {
  const active = field === sortKey;
  return (
    <th
      scope="col"
      aria-sort={active ? (sortDir === "asc" ? "ascending" : "descending") : undefined}
      onClick={() => onSort(field)}
      className={`cursor-pointer select-none hover:text-gray-200 ${className}`}
    >
      {label}
      {active && <span className="ml-1 text-emerald-400">{sortDir === "asc" ? "▲" : "▼"}</span>}
    </th>
  );
}
