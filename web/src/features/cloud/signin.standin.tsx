// The sign-in form with the real client library against the local cloud stand-in
// (scripts/standin-e2e.sh starts it and passes its address and keys).
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { AuthProvider, useAuth, type AuthContextValue } from "./AuthProvider";
import { createCloudClient, type CloudClient } from "./client";
import { LoginPanel } from "./LoginPanel";
import { REMEMBER_EMAIL_KEY } from "./rememberEmail";

const env = (globalThis as { process?: { env: Record<string, string | undefined> } }).process?.env ?? {};
const URL_ = env.VARN_STANDIN_URL ?? "";
const KEY = env.VARN_STANDIN_KEY ?? "";
const HOOK_KEY = env.VARN_STANDIN_HOOK_KEY ?? "";

let seen: AuthContextValue | undefined;
function Probe() {
  seen = useAuth();
  return null;
}

async function codeFor(email: string, kind: "signup" | "recovery"): Promise<string> {
  const response = await fetch(`${URL_}/__standin/mailbox?email=${encodeURIComponent(email)}`, {
    headers: { "x-standin-hook-key": HOOK_KEY },
  });
  const mails = (await response.json()) as { kind: string; code: string }[];
  const mail = mails.filter((m) => m.kind === kind).at(-1);
  if (!mail) throw new Error(`no ${kind} mail for ${email}`);
  return mail.code;
}

function fillAndSubmit(email: string, password: string | null, button: string) {
  fireEvent.change(screen.getByPlaceholderText("Email"), { target: { value: email } });
  if (password !== null) fireEvent.change(screen.getByPlaceholderText("Password"), { target: { value: password } });
  fireEvent.click(screen.getByRole("button", { name: button }));
}

async function enterCode(code: string) {
  await screen.findByText("Enter verification code");
  fireEvent.paste(screen.getAllByRole("textbox")[0]!, { clipboardData: { getData: () => code } });
}

let client: CloudClient;
const events: string[] = [];

function mount() {
  return render(
    <AuthProvider client={client}>
      <Probe />
      {/* the account section: the form while signed out or during a recovery */}
      <Account />
    </AuthProvider>,
  );
}

let recovering = false;
function Account() {
  const { session } = useAuth();
  if (session && !recovering) return null;
  return (
    <LoginPanel
      client={client}
      onRecoveryStart={() => ((recovering = true), events.push("recovery start"))}
      onRecoveryComplete={() => ((recovering = false), events.push("recovery complete"))}
    />
  );
}

beforeAll(() => {
  if (!URL_ || !KEY || !HOOK_KEY) throw new Error("start through scripts/standin-e2e.sh");
  client = createCloudClient(URL_, KEY)!;
});

const email = `player-${Date.now()}@example.org`;

test("sign-up with the mailed code signs in and loads the new profile", async () => {
  mount();
  await waitFor(() => expect(seen?.session).toBeNull());
  fireEvent.click(screen.getByText("Create one"));
  fillAndSubmit(email, "first-pass", "Create account");
  await enterCode(await waitForCode(email, "signup"));
  await waitFor(() => expect(seen?.session?.user.email).toBe(email));
  await waitFor(() => expect(seen?.profile?.id).toBe(seen?.session?.user.id));
  expect(seen?.profile?.handle).toBeNull();
});

test("sign-out, then a password sign-in that remembers the address", async () => {
  const view = mount();
  await waitFor(() => expect(seen?.profile).not.toBeNull());
  await act(async () => {
    await client.auth.signOut();
  });
  await waitFor(() => expect(seen).toMatchObject({ session: null, profile: null }));
  fillAndSubmit(email, "wrong-pass", "Sign in");
  expect(await screen.findByRole("alert")).toHaveTextContent("Invalid login credentials");
  fireEvent.click(screen.getByRole("checkbox"));
  fillAndSubmit(email, "first-pass", "Sign in");
  await waitFor(() => expect(seen?.profile?.id).toBeTruthy());
  expect(localStorage.getItem(REMEMBER_EMAIL_KEY)).toBe(email);
  view.unmount();
});

test("recovery with a mailed code and a new password; the old password stops working", async () => {
  mount();
  await waitFor(() => expect(seen?.session).not.toBeUndefined());
  await act(async () => {
    await client.auth.signOut();
  });
  fireEvent.click(await screen.findByText("Forgot password?"));
  fillAndSubmit(email, null, "Send code");
  await enterCode(await waitForCode(email, "recovery"));
  expect(await screen.findByText("New password")).toBeInTheDocument();
  fireEvent.change(screen.getByPlaceholderText("Password"), { target: { value: "second-pass" } });
  fireEvent.click(screen.getByRole("button", { name: "Save password" }));
  await waitFor(() => expect(events).toEqual(["recovery start", "recovery complete"]));
  await act(async () => {
    await client.auth.signOut();
  });
  expect((await client.auth.signInWithPassword({ email, password: "first-pass" })).error?.message).toBe(
    "Invalid login credentials",
  );
  expect((await client.auth.signInWithPassword({ email, password: "second-pass" })).error).toBeNull();
});

test("an unconfirmed account is mailed a fresh code and confirms it from the sign-in", async () => {
  const late = `late-${Date.now()}@example.org`;
  expect((await client.auth.signUp({ email: late, password: "late-pass" })).error).toBeNull();
  await act(async () => {
    await client.auth.signOut();
  });
  const first = await waitForCode(late, "signup");
  mount();
  fillAndSubmit(late, "late-pass", "Sign in");
  await screen.findByText("Enter verification code");
  expect(screen.queryByRole("alert")).toBeNull();
  const fresh = await waitFor(async () => {
    const code = await codeFor(late, "signup");
    expect(code).not.toBe(first);
    return code;
  });
  await enterCode(fresh);
  await waitFor(() => expect(seen?.session?.user.email).toBe(late));
});

async function waitForCode(address: string, kind: "signup" | "recovery"): Promise<string> {
  return waitFor(() => codeFor(address, kind), { timeout: 5000 });
}
