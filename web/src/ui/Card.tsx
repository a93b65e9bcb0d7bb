import type { ReactNode } from "react";

/** A titled panel of a page. */
export function Card({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="space-y-3 rounded-lg border border-gray-700 bg-gray-800 p-5">
      <h2 className="text-xs font-semibold tracking-wider text-gray-400 uppercase">{title}</h2>
      {children}
    </section>
  );
}
