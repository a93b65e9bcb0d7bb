// Column headers drawn as icons, the text as their hover title; shared by the table modules.
import { ArrowUpDown, Users } from "lucide-react";

export function UsersColumn({ title }: { title: string }) {
  return (
    <span title={title} className="inline-flex align-middle">
      <Users className="h-3.5 w-3.5" aria-label={title} />
    </span>
  );
}

export function ArrowUpDownColumn({ title }: { title: string }) {
  return (
    <span title={title} className="inline-flex align-middle">
      <ArrowUpDown className="h-3.5 w-3.5" aria-label={title} />
    </span>
  );
}
