// The command bridge of the desktop shell. The window injects `window.__VARN__` at
// document start; every command and event of the interface goes through here.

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

// Callers show the native text unchanged, so every rejection is an Error carrying it.
function asError(reason: unknown): Error {
  if (reason instanceof Error) return reason;
  return new Error(typeof reason === "string" ? reason : String(reason));
}

function nativeBridge(): NativeBridge {
  const bridge = window.__VARN__;
  if (!bridge) throw new Error("The native bridge is not available");
  return bridge;
}

/** Calls a command with camelCase arguments; resolves to its parsed JSON answer. */
export async function invoke<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  try {
    return (await nativeBridge().invoke(name, args)) as T;
  } catch (reason) {
    throw asError(reason);
  }
}

/** Subscribes to a native event; resolves to the function that ends the subscription. */
export async function listen<T = unknown>(name: string, handler: EventHandler<T>): Promise<Unlisten> {
  try {
    return await nativeBridge().listen(name, handler as EventHandler);
  } catch (reason) {
    throw asError(reason);
  }
}

/** Effect cleanup for a subscription: wait for it, then end it. */
export function unlistenLater(subscription: Promise<Unlisten>): void {
  subscription.then((unlisten) => unlisten()).catch(() => {});
}
