import { MAP_NODE_STYLES, NodeTypeBadge } from "../../ui";

/** The encounter section's labels ("encounter.boss" and so on), keyed by style key. */
export type EncounterLabels = Readonly<Record<string, string>>;

export const ENCOUNTER_LABEL_KEYS = ["boss", "elite", "combat", "shop", "rest", "event", "treasure", "ancient"] as const;

/** The map point kind of a killer's encounter; nothing for a type without a style. */
export function EncounterTypeBadge({ type, labels, className }: { type: string; labels: EncounterLabels; className?: string }) {
  const entry = Object.hasOwn(MAP_NODE_STYLES, type) ? MAP_NODE_STYLES[type] : undefined;
  if (!entry) return null;
  return <NodeTypeBadge type={type} label={labels[entry.key]} className={className} />;
}
