// The command bridge of the desktop shell. The window injects `window.__VARN__` at
// document start; every command and event of the interface goes through here, checked
// against the maps in commands.ts.
import { asError } from "../common/errors";
import type { CommandAnswer, CommandArgs, CommandName, EventName, Events } from "./commands";

export interface NativeEvent<T = unknown> {
  payload: T;
}

export type EventHandler<T = unknown> = (event: NativeEvent<T>) => void;
export type Unlisten = () => void;

interface NativeBridge {
  invoke(name: string, args: Record<string, unknown>): Promise<unknown>;
  listen(name: string, handler: (event: NativeEvent) => void): Promise<Unlisten>;
}

declare global {
  interface Window {
    __VARN__?: NativeBridge;
  }
}

/** The argument object may be left out only where every argument is optional. */
type ArgsParam<K extends CommandName> =
  Record<string, never> extends CommandArgs<K> ? [args?: CommandArgs<K>] : [args: CommandArgs<K>];

function nativeBridge(): NativeBridge {
  const bridge = window.__VARN__;
  if (!bridge) throw new Error("The native bridge is not available");
  return bridge;
}

/** Calls a command with camelCase arguments; resolves to its parsed JSON answer. */
export async function invoke<K extends CommandName>(name: K, ...[args]: ArgsParam<K>): Promise<CommandAnswer<K>> {
  try {
    return (await nativeBridge().invoke(name, (args ?? {}) as Record<string, unknown>)) as CommandAnswer<K>;
  } catch (reason) {
    // callers show the native text unchanged, so every rejection is an Error carrying it
    throw asError(reason);
  }
}

/** Subscribes to a native event; resolves to the function that ends the subscription. */
export async function listen<E extends EventName>(name: E, handler: EventHandler<Events[E]>): Promise<Unlisten> {
  try {
    return await nativeBridge().listen(name, handler as EventHandler);
  } catch (reason) {
    throw asError(reason);
  }
}

let rejectionSink: (reason: unknown) => void = (reason) => console.error("[bridge]", reason);

/** Where failures that no caller awaits are reported; the persistent log installs itself here. */
export function setRejectionSink(sink: (reason: unknown) => void): void {
  rejectionSink = sink;
}

/**
 * Subscribes for the life of an effect and answers its cleanup, which ends the
 * subscription once it exists. A failure to subscribe is reported once, here.
 */
export function subscribe<E extends EventName>(name: E, handler: EventHandler<Events[E]>): Unlisten {
  const subscription = listen(name, handler);
  subscription.catch((reason: unknown) => rejectionSink(reason));
  return () => {
    subscription.then(
      (unlisten) => unlisten(),
      () => undefined, // reported when it failed; nothing to end
    );
  };
}
