import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { native } from "../../native/__mocks__/bridge";
import { getLogEntries, installGlobalErrorHandlers, loadLogEntries } from "../diagnostics";
import { LOG_STORAGE_KEY } from "../../common/storageKeys";

import { BACKED_UP_PREFIXES } from "../../common/storageKeys";
import { AuthProvider, useAuth, type AuthContextValue } from "./AuthProvider";
import { createCloudClient, supabase, type CloudClient } from "./client";
import { LoginPanel } from "./LoginPanel";
import { signInWithBrowser } from "./oauth";
import { REMEMBER_EMAIL_KEY } from "./rememberEmail";
import { interceptCloud, json, NO_ROW, profileRow, sessionBody, type Route } from "./fakeCloud";

vi.mock("../../native/bridge");

let projects = 0;
/** A fresh project per test, so clients never share a storage key. */
function newClient(): { client: CloudClient; storageKey: string } {
  projects += 1;
  const ref = `proj${projects}`;
  return { client: createCloudClient(`http://${ref}.cloud.test`, "sb_publishable_test")!, storageKey: `sb-${ref}-auth-token` };
}

let seenAuth: AuthContextValue | undefined;
function Probe() {
  seenAuth = useAuth();
  return null;
}

const U1 = "11111111-1111-1111-1111-111111111111";
const U2 = "22222222-2222-2222-2222-222222222222";

beforeEach(() => {
  native.reset();
  localStorage.clear();
  seenAuth = undefined;
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe("without cloud configuration", () => {
  test("no client, no request, and the session is null from the first render", () => {
    const cloud = interceptCloud({});
    expect(createCloudClient("", "sb_publishable_test")).toBeNull();
    expect(createCloudClient("http://x.cloud.test", "")).toBeNull();
    expect(supabase).toBeNull();
    const sessions: unknown[] = [];
    function Recorder() {
      sessions.push(useAuth().session);
      return null;
    }
    render(
      <AuthProvider>
        <Recorder />
        <LoginPanel />
      </AuthProvider>,
    );
    expect(sessions.length).toBeGreaterThan(0);
    expect(sessions.every((s) => s === null)).toBe(true);
    expect(screen.queryByRole("button")).toBeNull();
    expect(cloud.seen).toEqual([]);
  });

  test("a malformed address gives no client instead of stopping the application", () => {
    expect(createCloudClient("not an address", "sb_publishable_test")).toBeNull();
  });
});

test("the session key begins with the mirrored prefix", () => {
  const { client, storageKey } = newClient();
  expect(client).not.toBeNull();
  // the session and the proof-key verifier both live under this key (see the browser sign-in tests)
  expect(BACKED_UP_PREFIXES.some((prefix) => storageKey.startsWith(prefix))).toBe(true);
});

describe("session and profile", () => {
  function storedSession(storageKey: string, userId: string) {
    localStorage.setItem(storageKey, JSON.stringify(sessionBody(userId, "one@example.org", "stored")));
  }

  test("a stored session is picked up (undefined, never null, until then) and its profile loaded once", async () => {
    const { client, storageKey } = newClient();
    storedSession(storageKey, U1);
    const cloud = interceptCloud({ "GET /rest/v1/profiles": () => json(200, profileRow(U1)) });
    const sessions: unknown[] = [];
    function Recorder() {
      sessions.push(useAuth().session);
      return null;
    }
    render(
      <AuthProvider client={client}>
        <Recorder />
        <Probe />
      </AuthProvider>,
    );
    expect(sessions[0]).toBeUndefined();
    await waitFor(() => expect(seenAuth?.profile?.id).toBe(U1));
    expect(sessions.slice(0, sessions.findIndex((s) => s !== undefined)).every((s) => s === undefined)).toBe(true);
    expect(sessions.includes(null)).toBe(false);
    expect(seenAuth?.session?.user.id).toBe(U1);
    const read = cloud.seen.filter((r) => r.path === "/rest/v1/profiles");
    expect(read.map((r) => r.query.get("id"))).toEqual(["eq." + U1]);
    expect(read[0]!.query.get("select")).toBe("*");
  });

  // Only a missing row ends the session; an unreadable one keeps it without a profile.
  test.each<[string, Route | "network", boolean]>([
    ["no row", NO_ROW, true],
    ["a server error", () => json(500, { code: "XX000", message: "boom" }), false],
    ["a network failure", "network", false],
  ])("%s", async (_name, answer, signsOut) => {
    const { client, storageKey } = newClient();
    storedSession(storageKey, U1);
    let profileReads = 0;
    const cloud = interceptCloud({
      "GET /rest/v1/profiles": (request) => {
        profileReads += 1;
        if (request.query.get("id") === `eq.${U2}`) return json(200, profileRow(U2));
        if (answer === "network") throw new TypeError("Failed to fetch");
        return answer(request);
      },
      "POST /auth/v1/logout": () => new Response(null, { status: 204 }),
      "POST /auth/v1/token?grant_type=password": () => json(200, sessionBody(U2, "two@example.org", "second")),
    });
    render(
      <AuthProvider client={client}>
        <Probe />
      </AuthProvider>,
    );
    await waitFor(() => expect(profileReads).toBe(1));
    if (signsOut) {
      await waitFor(() => expect(seenAuth?.session).toBeNull());
      expect(cloud.paths()).toContain("POST /auth/v1/logout");
    } else {
      await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
      expect(seenAuth?.session?.user.id).toBe(U1);
      expect(cloud.paths()).not.toContain("POST /auth/v1/logout");
      expect(getLogEntries().at(-1)?.message).toMatch(/^loadProfile failed:/);
    }
    expect(seenAuth?.profile).toBeNull();
    // The next change of user reads again.
    await act(async () => {
      await client.auth.signInWithPassword({ email: "two@example.org", password: "secret-pass" });
    });
    await waitFor(() => expect(seenAuth?.profile?.id).toBe(U2));
  });

  test("a token refresh of the same user keeps the profile without a new read; signing out clears both at once", async () => {
    const { client, storageKey } = newClient();
    storedSession(storageKey, U1);
    const cloud = interceptCloud({
      "GET /rest/v1/profiles": () => json(200, { ...profileRow(U1), upload_mode: null }),
      "POST /auth/v1/token?grant_type=refresh_token": () => json(200, sessionBody(U1, "one@example.org", "refreshed")),
      "POST /auth/v1/logout": () => new Response(null, { status: 204 }),
    });
    const seen: AuthContextValue[] = [];
    function Recorder() {
      seen.push(useAuth());
      return null;
    }
    render(
      <AuthProvider client={client}>
        <Recorder />
      </AuthProvider>,
    );
    await waitFor(() => expect(seen.at(-1)?.profile?.id).toBe(U1));
    await act(async () => {
      await client.auth.refreshSession();
    });
    await waitFor(() => expect(seen.at(-1)?.session?.refresh_token).toBe("refresh-secret-refreshed"));
    expect(seen.at(-1)?.profile?.id).toBe(U1);
    expect(cloud.seen.filter((r) => r.path === "/rest/v1/profiles")).toHaveLength(1);
    await act(async () => {
      await client.auth.signOut();
    });
    // No render shows a profile without its session.
    expect(seen.some((v) => v.session === null && v.profile !== null)).toBe(false);
    expect(seen.at(-1)).toMatchObject({ session: null, profile: null });
  });
});

describe("the login panel", () => {
  function renderPanel(client: CloudClient) {
    return render(
      <AuthProvider client={client}>
        <Probe />
        <LoginPanel client={client} />
      </AuthProvider>,
    );
  }
  function signIn(email: string, password: string) {
    fireEvent.change(screen.getByPlaceholderText("Email"), { target: { value: email } });
    fireEvent.change(screen.getByPlaceholderText("Password"), { target: { value: password } });
    fireEvent.click(screen.getByRole("button", { name: "Sign in" }));
  }

  test("an unconfirmed account is sent a new code and taken to the code step without an error", async () => {
    const { client } = newClient();
    const cloud = interceptCloud({
      "POST /auth/v1/token?grant_type=password": () => json(400, { code: "email_not_confirmed", msg: "Email not confirmed" }),
      "POST /auth/v1/resend": () => json(200, {}),
    });
    renderPanel(client);
    signIn("late@example.org", "secret-pass");
    expect(await screen.findByText("Enter verification code")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
    const resend = cloud.seen.find((r) => r.path === "/auth/v1/resend");
    expect(resend?.body).toMatchObject({ type: "signup", email: "late@example.org" });
  });

  test("the e-mail is remembered only after a successful password sign-in with the box ticked", async () => {
    const { client } = newClient();
    let accept = false;
    interceptCloud({
      "POST /auth/v1/token?grant_type=password": () =>
        accept ? json(200, sessionBody(U1, "me@example.org")) : json(400, { code: "invalid_credentials", msg: "Invalid login credentials" }),
      "GET /rest/v1/profiles": () => json(200, profileRow(U1)),
    });
    const view = renderPanel(client);
    fireEvent.click(screen.getByRole("checkbox"));
    expect(localStorage.getItem(REMEMBER_EMAIL_KEY)).toBeNull();
    signIn("me@example.org", "wrong-pass");
    expect(await screen.findByRole("alert")).toHaveTextContent("Invalid login credentials");
    expect(localStorage.getItem(REMEMBER_EMAIL_KEY)).toBeNull();
    accept = true;
    signIn("me@example.org", "secret-pass");
    await waitFor(() => expect(localStorage.getItem(REMEMBER_EMAIL_KEY)).toBe("me@example.org"));
    view.unmount();

    // A remount starts with the address; unticking removes it at once; a sign-in unticked keeps it removed.
    renderPanel(newClient().client);
    expect(screen.getByPlaceholderText("Email")).toHaveValue("me@example.org");
    expect(screen.getByRole("checkbox")).toBeChecked();
    fireEvent.click(screen.getByRole("checkbox"));
    expect(localStorage.getItem(REMEMBER_EMAIL_KEY)).toBeNull();
  });

  test("signing in unticked removes a remembered e-mail", async () => {
    localStorage.setItem(REMEMBER_EMAIL_KEY, "old@example.org");
    const { client } = newClient();
    interceptCloud({
      "POST /auth/v1/token?grant_type=password": () => json(200, sessionBody(U1, "old@example.org")),
      "GET /rest/v1/profiles": () => json(200, profileRow(U1)),
    });
    renderPanel(client);
    fireEvent.click(screen.getByRole("checkbox"));
    localStorage.setItem(REMEMBER_EMAIL_KEY, "old@example.org");
    signIn("old@example.org", "secret-pass");
    await waitFor(() => expect(seenAuth?.session?.user.id).toBe(U1));
    expect(localStorage.getItem(REMEMBER_EMAIL_KEY)).toBeNull();
  });

  test("password reset: recovery starts before the request and completes after the new password", async () => {
    const { client } = newClient();
    const order: string[] = [];
    interceptCloud({
      "POST /auth/v1/recover": () => (order.push("recover"), json(200, {})),
      "POST /auth/v1/verify": () => json(200, sessionBody(U1, "me@example.org", "recovered")),
      "PUT /auth/v1/user": () => json(200, sessionBody(U1, "me@example.org").user),
      "GET /rest/v1/profiles": () => json(200, profileRow(U1)),
    });
    render(
      <LoginPanel
        client={client}
        onRecoveryStart={() => order.push("start")}
        onRecoveryComplete={() => order.push("complete")}
      />,
    );
    fireEvent.click(screen.getByText("Forgot password?"));
    fireEvent.change(screen.getByPlaceholderText("Email"), { target: { value: "me@example.org" } });
    fireEvent.click(screen.getByRole("button", { name: "Send code" }));
    await screen.findByText("Enter verification code");
    const first = screen.getAllByRole("textbox")[0];
    fireEvent.paste(first!, { clipboardData: { getData: () => "1234 5678" } });
    expect(await screen.findByText("New password")).toBeInTheDocument();
    fireEvent.change(screen.getByPlaceholderText("Password"), { target: { value: "brand-new" } });
    fireEvent.click(screen.getByRole("button", { name: "Save password" }));
    await waitFor(() => expect(order).toEqual(["start", "recover", "complete"]));
  });
});

describe("browser sign-in", () => {
  const texts = { cancelledText: "cancelled", timedOutText: "timed out" };

  function oauthBackend(exchange: Route = () => json(200, sessionBody(U1, "g@example.org", "oauth"))) {
    return interceptCloud({
      "POST /auth/v1/token?grant_type=pkce": exchange,
      "GET /rest/v1/profiles": () => json(200, profileRow(U1)),
    });
  }

  test("listener, address, subscription, then the browser; the code is exchanged once", async () => {
    const { client, storageKey } = newClient();
    const cloud = oauthBackend();
    native.answer("start_oauth_server", 17170);
    native.answer("plugin:opener|open_url", () => {
      // The subscription is in place before the browser opens; a fast answer arrives twice.
      expect(native.listenerCount("oauth-callback")).toBe(1);
      expect(localStorage.getItem(`${storageKey}-code-verifier`)).toBeTruthy();
      queueMicrotask(() => {
        native.emit("oauth-callback", "code-secret-1");
        native.emit("oauth-callback", "code-secret-1");
      });
      return null;
    });
    await expect(signInWithBrowser(client, "google", texts)).resolves.toEqual({});
    expect(native.names()).toEqual(["start_oauth_server", "plugin:opener|open_url"]);
    const url = new URL(native.argsOf("plugin:opener|open_url")[0]!.url as string);
    expect(url.pathname).toBe("/auth/v1/authorize");
    expect(url.searchParams.get("provider")).toBe("google");
    expect(url.searchParams.get("redirect_to")).toBe("http://127.0.0.1:17170");
    expect(native.listenerCount("oauth-callback")).toBe(0);
    const exchanges = cloud.seen.filter((r) => r.query.get("grant_type") === "pkce");
    expect(exchanges).toHaveLength(1);
    expect(exchanges[0]!.body).toMatchObject({ auth_code: "code-secret-1" });
    expect((await client.auth.getSession()).data.session?.user.id).toBe(U1);
  });

  test.each<[string, () => void, string]>([
    ["the listener's port is taken", () => native.fail("start_oauth_server", "Port 17170 unavailable: Address already in use"), "Port 17170 unavailable: Address already in use"],
    ["the browser cannot be opened", () => (native.answer("start_oauth_server", 17170), native.fail("plugin:opener|open_url", "Not allowed to open url")), "Not allowed to open url"],
  ])("%s: its text is the answer", async (_name, arrange, text) => {
    const { client } = newClient();
    oauthBackend();
    arrange();
    await expect(signInWithBrowser(client, "discord", texts)).resolves.toEqual({ error: text });
    expect(native.listenerCount("oauth-callback")).toBe(0);
  });

  test("a refused exchange answers the backend's message", async () => {
    const { client } = newClient();
    oauthBackend(() => json(400, { code: "flow_state_not_found", msg: "invalid flow state, no valid flow state found" }));
    native.answer("start_oauth_server", 17170);
    native.answer("plugin:opener|open_url", () => (queueMicrotask(() => native.emit("oauth-callback", "stale")), null));
    await expect(signInWithBrowser(client, "google", texts)).resolves.toEqual({
      error: "invalid flow state, no valid flow state found",
    });
  });

  test("Cancel and the time limit end the wait; a later callback is not exchanged", async () => {
    const { client } = newClient();
    const cloud = oauthBackend();
    native.answer("start_oauth_server", 17170);
    const wait = new AbortController();
    const cancelled = signInWithBrowser(client, "google", { ...texts, signal: wait.signal });
    await waitFor(() => expect(native.names()).toContain("plugin:opener|open_url"));
    wait.abort();
    await expect(cancelled).resolves.toEqual({ error: "cancelled" });
    native.emit("oauth-callback", "too-late");

    vi.useFakeTimers();
    const timedOut = signInWithBrowser(client, "google", texts);
    await vi.waitFor(() => expect(native.argsOf("plugin:opener|open_url")).toHaveLength(2));
    await vi.advanceTimersByTimeAsync(5 * 60 * 1000);
    await expect(timedOut).resolves.toEqual({ error: "timed out" });
    expect(native.listenerCount("oauth-callback")).toBe(0);
    expect(cloud.seen.filter((r) => r.query.get("grant_type") === "pkce")).toEqual([]);
  });

  test("the panel's Cancel ends the wait with its message and frees the form", async () => {
    const { client } = newClient();
    oauthBackend();
    native.answer("start_oauth_server", 17170);
    render(<LoginPanel client={client} />);
    fireEvent.click(screen.getByRole("button", { name: "Continue with Google" }));
    await waitFor(() => expect(native.names()).toContain("plugin:opener|open_url"));
    expect(screen.getByRole("button", { name: "Continue with Discord" })).toBeDisabled();
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Browser sign-in cancelled.");
    expect(screen.getByRole("button", { name: "Continue with Discord" })).toBeEnabled();
  });
});

test("nothing session-shaped reaches the persistent log after a sign-in, a refresh and a browser sign-in", async () => {
  localStorage.removeItem(LOG_STORAGE_KEY);
  loadLogEntries();
  installGlobalErrorHandlers();
  const { client, storageKey } = newClient();
  const sessions = [sessionBody(U1, "p@example.org", "pw"), sessionBody(U1, "p@example.org", "rf"), sessionBody(U1, "p@example.org", "oa")];
  interceptCloud({
    "POST /auth/v1/token?grant_type=password": () => json(200, sessions[0]),
    "POST /auth/v1/token?grant_type=refresh_token": () => json(200, sessions[1]),
    "POST /auth/v1/token?grant_type=pkce": () => json(200, sessions[2]),
    // a failing profile read does log, with its message only
    "GET /rest/v1/profiles": () => json(500, { code: "XX000", message: "boom" }),
  });
  native.answer("start_oauth_server", 17170);
  let verifier = "";
  native.answer("plugin:opener|open_url", () => {
    verifier = localStorage.getItem(`${storageKey}-code-verifier`) ?? "";
    queueMicrotask(() => native.emit("oauth-callback", "oauth-code-secret"));
    return null;
  });
  render(
    <AuthProvider client={client}>
      <Probe />
      <LoginPanel client={client} />
    </AuthProvider>,
  );
  fireEvent.change(screen.getByPlaceholderText("Email"), { target: { value: "p@example.org" } });
  fireEvent.change(screen.getByPlaceholderText("Password"), { target: { value: "secret-pass" } });
  fireEvent.click(screen.getByRole("button", { name: "Sign in" }));
  await waitFor(() => expect(seenAuth?.session?.refresh_token).toBe("refresh-secret-pw"));
  await act(async () => {
    await client.auth.refreshSession();
  });
  await act(async () => {
    await client.auth.signOut({ scope: "local" });
  });
  fireEvent.click(await screen.findByRole("button", { name: "Continue with Google" }));
  await waitFor(() => expect(seenAuth?.session?.refresh_token).toBe("refresh-secret-oa"));
  expect(verifier).not.toBe("");

  const log = (localStorage.getItem(LOG_STORAGE_KEY) ?? "") + JSON.stringify(getLogEntries());
  expect(getLogEntries().some((e) => e.message.startsWith("loadProfile failed: boom"))).toBe(true);
  for (const secret of [
    ...sessions.flatMap((s) => [s.access_token, s.access_token.split(".")[1], s.refresh_token]),
    "oauth-code-secret",
    verifier,
  ]) {
    expect(log).not.toContain(secret);
  }
  expect(log).not.toMatch(/access_token|refresh_token|code_verifier|provider_token/);
});
