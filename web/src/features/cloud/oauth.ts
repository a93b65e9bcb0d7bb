// Sign-in with Google or Discord: the provider's page opens in the system browser and
// comes back to the native loopback listener with an authorisation code.
import { invoke, listen, type Unlisten } from "../../native";
import { errorText } from "../../common/errors";
import type { CloudClient } from "./client";

export type OAuthProvider = "google" | "discord";

/** How long a browser sign-in may take before the form gives up waiting. */
export const OAUTH_WAIT_MS = 5 * 60 * 1000;

export interface OAuthOptions {
  /** Aborting ends the wait with `cancelledText`. */
  signal?: AbortSignal;
  waitMs?: number;
  cancelledText: string;
  timedOutText: string;
}

/** The browser sign-in, from starting the listener to the session; answers {} or {error}. */
export async function signInWithBrowser(
  client: CloudClient,
  provider: OAuthProvider,
  { signal, waitMs = OAUTH_WAIT_MS, cancelledText, timedOutText }: OAuthOptions,
): Promise<{ error?: string }> {
  try {
    const port = await invoke("start_oauth_server");
    if (signal?.aborted) return { error: cancelledText };
    const { data, error } = await client.auth.signInWithOAuth({
      provider,
      options: { redirectTo: `http://127.0.0.1:${port}`, skipBrowserRedirect: true },
    });
    if (error) throw error;

    type Outcome = { code: string } | { error: string } | { failure: unknown };
    const outcome = await new Promise<Outcome>((resolve) => {
      let settled = false;
      let unlisten: Unlisten | undefined;
      const finish = (result: Outcome) => {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        signal?.removeEventListener("abort", onAbort);
        // Ended before the exchange, so one code is exchanged once.
        unlisten?.();
        resolve(result);
      };
      const onAbort = () => finish({ error: cancelledText });
      const timer = setTimeout(() => finish({ error: timedOutText }), waitMs);
      signal?.addEventListener("abort", onAbort);
      // Subscribed before the browser opens, so a fast answer cannot be missed.
      listen("oauth-callback", (event) => finish({ code: event.payload })).then(
        (stop) => {
          if (settled) return stop();
          unlisten = stop;
          invoke("plugin:opener|open_url", { url: data.url }).catch((failure: unknown) => finish({ failure }));
        },
        (failure: unknown) => finish({ failure }),
      );
    });
    if ("failure" in outcome) throw outcome.failure;
    if ("error" in outcome) return outcome;

    const exchange = await client.auth.exchangeCodeForSession(outcome.code);
    return exchange.error ? { error: exchange.error.message } : {};
  } catch (reason) {
    return { error: errorText(reason) };
  }
}
