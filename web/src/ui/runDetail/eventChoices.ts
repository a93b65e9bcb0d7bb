// Labels of event choices, shared by the timeline and the events list.
import { eventOptionId, eventOptionLabel } from "../../common/names";
import type { EventChoice } from "../../native";

export type ResolveName = (id: string, buildId?: string | null) => string;

/** "?" without a key; the option's resolved name when it has one of its own; else a label made from the key. */
export function eventChoiceLabel(choice: EventChoice | null | undefined, resolveName?: ResolveName): string {
  const key = choice?.title?.key;
  if (!key) return "?";
  const optionId = eventOptionId(key);
  if (optionId && resolveName) {
    const name = resolveName(optionId);
    if (name && name !== optionId) return name;
  }
  return eventOptionLabel(key);
}
