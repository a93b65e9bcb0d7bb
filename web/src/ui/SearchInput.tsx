import { Search } from "lucide-react";

interface SearchInputProps {
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  className?: string;
}

/** A header search field, transparent until its group is hovered or it has the focus. */
export function SearchInput({ value, onChange, placeholder = "Search…", className = "" }: SearchInputProps) {
  return (
    <label
      className={`flex w-32 items-center gap-1 rounded border border-gray-700 bg-gray-900/60 px-1.5 py-0.5 opacity-0 transition-opacity group-hover:opacity-100 focus-within:opacity-100 ${className}`}
    >
      <Search size={12} className="shrink-0 text-gray-500" />
      <input
        type="text"
        value={value}
        placeholder={placeholder}
        onChange={(event) => onChange(event.target.value)}
        className="w-full min-w-0 bg-transparent text-xs text-gray-200 outline-none placeholder:text-gray-500"
      />
    </label>
  );
}
