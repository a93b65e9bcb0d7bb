// Scripted stand-in for the native bridge: tests say what each command answers and
// emit events; every call is recorded in order.
import { vi } from "vitest";
import type { EventHandler, Unlisten } from "../bridge";

type Answer = (args: Record<string, unknown>) => unknown;

const answers = new Map<string, Answer>();
const listeners = new Map<string, Set<EventHandler>>();

export const native = {
  calls: [] as { name: string; args: Record<string, unknown> }[],
  /** The answer of a command: a value, or a function of the arguments (a throw rejects). */
  answer(name: string, answer: unknown) {
    answers.set(name, typeof answer === "function" ? (answer as Answer) : () => answer);
  },
  fail(name: string, text: string) {
    answers.set(name, () => {
      throw new Error(text);
    });
  },
  names(): string[] {
    return native.calls.map((call) => call.name);
  },
  argsOf(name: string): Record<string, unknown>[] {
    return native.calls.filter((call) => call.name === name).map((call) => call.args);
  },
  emit(event: string, payload: unknown = null) {
    for (const handler of [...(listeners.get(event) ?? [])]) handler({ payload });
  },
  listenerCount(event: string): number {
    return listeners.get(event)?.size ?? 0;
  },
  reset() {
    native.calls.length = 0;
    answers.clear();
    listeners.clear();
  },
};

export const invoke = vi.fn(async (name: string, args: Record<string, unknown> = {}) => {
  native.calls.push({ name, args });
  const answer = answers.get(name);
  return answer ? answer(args) : null;
});

export const listen = vi.fn(async (name: string, handler: EventHandler): Promise<Unlisten> => {
  if (!listeners.has(name)) listeners.set(name, new Set());
  listeners.get(name)!.add(handler);
  return () => listeners.get(name)?.delete(handler);
});

export const setRejectionSink = vi.fn();

export function subscribe(name: string, handler: EventHandler): Unlisten {
  const subscription = listen(name, handler);
  return () => void subscription.then((unlisten) => unlisten());
}
