import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { AuthForm, type AuthAnswer, type AuthFormProps } from "./AuthForm";
import { OtpInput } from "./OtpInput";

const ok = () => vi.fn(async (): Promise<AuthAnswer> => ({}));

function setup(overrides: Partial<AuthFormProps> = {}) {
  const props: AuthFormProps = {
    onSignIn: ok(),
    onSignUp: ok(),
    onVerifyOtp: ok(),
    onResendCode: ok(),
    onResetPassword: ok(),
    onUpdatePassword: ok(),
    onOAuthLogin: ok(),
    ...overrides,
  };
  const view = render(<AuthForm {...props} />);
  return { props, view };
}

// Without labels the form shows each key, so the screens are told apart by their keys.
const screenOf = () =>
  ["otp_title", "forgot_title", "new_password_title", "sign_up", "sign_in"].find(
    (key) => screen.queryByText(key) || screen.queryByRole("button", { name: key }),
  );
const MODE_OF_SCREEN: Record<string, string> = {
  otp_title: "otp",
  forgot_title: "forgot_password",
  new_password_title: "new_password",
  sign_up: "signup",
  sign_in: "login",
};
const mode = () => MODE_OF_SCREEN[screenOf() ?? ""];

function fill(email: string, password?: string) {
  fireEvent.change(screen.getByPlaceholderText("email_placeholder"), { target: { value: email } });
  if (password !== undefined) fireEvent.change(screen.getByPlaceholderText("password_placeholder"), { target: { value: password } });
}

function typeCode(code: string) {
  const boxes = screen.getAllByRole("textbox").filter((box) => box.getAttribute("inputmode") === "numeric");
  [...code].forEach((digit, i) => fireEvent.change(boxes[i]!, { target: { value: digit } }));
}

const submitButton = () => screen.getAllByRole("button").find((b) => b.getAttribute("type") === "submit")!;

async function goTo(target: string, props: AuthFormProps) {
  // Every screen is reached by the user's own path from the login screen.
  if (target === "signup") fireEvent.click(screen.getByText("create_one"));
  if (target === "forgot_password") fireEvent.click(screen.getByText("forgot_password"));
  if (target === "otp_signup") {
    fireEvent.click(screen.getByText("create_one"));
    fill("a@example.org", "secret-pass");
    fireEvent.click(submitButton());
    await waitFor(() => expect(mode()).toBe("otp"));
  }
  if (target === "otp_reset" || target === "new_password") {
    fireEvent.click(screen.getByText("forgot_password"));
    fill("a@example.org");
    fireEvent.click(submitButton());
    await waitFor(() => expect(mode()).toBe("otp"));
  }
  if (target === "new_password") {
    typeCode("12345678");
    await waitFor(() => expect(mode()).toBe("new_password"));
  }
  (props.onSignUp as ReturnType<typeof vi.fn>).mockClear();
  (props.onResetPassword as ReturnType<typeof vi.fn>).mockClear();
  (props.onVerifyOtp as ReturnType<typeof vi.fn>).mockClear();
}

type Step = { from: string; act: () => void; fails?: boolean; expect: string; call?: [keyof AuthFormProps, unknown[]] };

const transitions: [string, Step][] = [
  ["login: sign-in success stays", { from: "login", act: () => (fill("a@example.org", "secret-pass"), fireEvent.click(submitButton())), expect: "login", call: ["onSignIn", ["a@example.org", "secret-pass"]] }],
  ["login: sign-in error is shown", { from: "login", act: () => (fill("a@example.org", "secret-pass"), fireEvent.click(submitButton())), fails: true, expect: "login", call: ["onSignIn", ["a@example.org", "secret-pass"]] }],
  ["login: forgot password", { from: "login", act: () => fireEvent.click(screen.getByText("forgot_password")), expect: "forgot_password" }],
  ["login: create one", { from: "login", act: () => fireEvent.click(screen.getByText("create_one")), expect: "signup" }],
  ["login: Google", { from: "login", act: () => fireEvent.click(screen.getByText("google_login")), fails: true, expect: "login", call: ["onOAuthLogin", ["google"]] }],
  ["signup: Discord", { from: "signup", act: () => fireEvent.click(screen.getByText("discord_login")), fails: true, expect: "signup", call: ["onOAuthLogin", ["discord"]] }],
  ["signup: submit success", { from: "signup", act: () => (fill("a@example.org", "secret-pass"), fireEvent.click(submitButton())), expect: "otp", call: ["onSignUp", ["a@example.org", "secret-pass"]] }],
  ["signup: submit error", { from: "signup", act: () => (fill("a@example.org", "secret-pass"), fireEvent.click(submitButton())), fails: true, expect: "signup", call: ["onSignUp", ["a@example.org", "secret-pass"]] }],
  ["signup: sign-in link", { from: "signup", act: () => fireEvent.click(screen.getByText("sign_in_link")), expect: "login" }],
  ["forgot: submit success", { from: "forgot_password", act: () => (fill("b@example.org"), fireEvent.click(submitButton())), expect: "otp", call: ["onResetPassword", ["b@example.org"]] }],
  ["forgot: submit error", { from: "forgot_password", act: () => (fill("b@example.org"), fireEvent.click(submitButton())), fails: true, expect: "forgot_password", call: ["onResetPassword", ["b@example.org"]] }],
  ["forgot: Back", { from: "forgot_password", act: () => fireEvent.click(screen.getByText(/back_to_login/)), expect: "login" }],
  ["otp_signup: code success stays", { from: "otp_signup", act: () => typeCode("12345678"), expect: "otp", call: ["onVerifyOtp", ["a@example.org", "12345678", "signup"]] }],
  ["otp_signup: code error", { from: "otp_signup", act: () => typeCode("12345678"), fails: true, expect: "otp", call: ["onVerifyOtp", ["a@example.org", "12345678", "signup"]] }],
  ["otp_signup: Back", { from: "otp_signup", act: () => fireEvent.click(screen.getByText(/back_to_login/)), expect: "signup" }],
  ["otp_reset: code success", { from: "otp_reset", act: () => typeCode("87654321"), expect: "new_password", call: ["onVerifyOtp", ["a@example.org", "87654321", "recovery"]] }],
  ["otp_reset: code error", { from: "otp_reset", act: () => typeCode("87654321"), fails: true, expect: "otp", call: ["onVerifyOtp", ["a@example.org", "87654321", "recovery"]] }],
  ["otp_reset: Back", { from: "otp_reset", act: () => fireEvent.click(screen.getByText(/back_to_login/)), expect: "login" }],
  ["otp_signup: resend", { from: "otp_signup", act: () => fireEvent.click(screen.getByText("resend_code")), expect: "otp", call: ["onResendCode", ["a@example.org", "signup"]] }],
  ["otp_reset: resend error", { from: "otp_reset", act: () => fireEvent.click(screen.getByText("resend_code")), fails: true, expect: "otp", call: ["onResendCode", ["a@example.org", "recovery"]] }],
  ["new_password: save", { from: "new_password", act: () => (fireEvent.change(screen.getByPlaceholderText("password_placeholder"), { target: { value: "new-secret" } }), fireEvent.click(submitButton())), expect: "new_password", call: ["onUpdatePassword", ["new-secret"]] }],
  ["new_password: save error", { from: "new_password", act: () => (fireEvent.change(screen.getByPlaceholderText("password_placeholder"), { target: { value: "new-secret" } }), fireEvent.click(submitButton())), fails: true, expect: "new_password", call: ["onUpdatePassword", ["new-secret"]] }],
];

test.each(transitions)("%s", async (_name, step) => {
  const { props } = setup();
  await goTo(step.from, props);
  if (step.call && step.fails) (props[step.call[0]] as ReturnType<typeof vi.fn>).mockResolvedValue({ error: "server said no" });
  step.act();
  if (step.call) await waitFor(() => expect(props[step.call![0]]).toHaveBeenCalledWith(...step.call![1]));
  await waitFor(() => expect(submitButton()?.textContent ?? "").not.toBe("..."));
  expect(mode()).toBe(step.expect);
  if (step.fails) expect(await screen.findByRole("alert")).toHaveTextContent("server said no");
  else expect(screen.queryByRole("alert")).toBeNull();
  if (step.call?.[0] === "onResendCode" && !step.fails) expect(screen.getByText("code_resent")).toBeInTheDocument();
});

test("an unconfirmed account goes to the sign-up code step without an error", async () => {
  const { props } = setup({ onSignIn: vi.fn(async () => ({ error: "Email not confirmed", emailNotConfirmed: true })) });
  fill("a@example.org", "secret-pass");
  fireEvent.click(submitButton());
  await waitFor(() => expect(mode()).toBe("otp"));
  expect(screen.queryByRole("alert")).toBeNull();
  typeCode("11112222");
  await waitFor(() => expect(props.onVerifyOtp).toHaveBeenCalledWith("a@example.org", "11112222", "signup"));
});

test("a thrown failure shows its text; the new password screen has no Back; a wrong code keeps its digits", async () => {
  const { props } = setup({ onSignIn: vi.fn(async () => Promise.reject(new Error("offline"))) });
  fill("a@example.org", "secret-pass");
  fireEvent.click(submitButton());
  expect(await screen.findByRole("alert")).toHaveTextContent("offline");

  await goTo("otp_reset", props);
  (props.onVerifyOtp as ReturnType<typeof vi.fn>).mockResolvedValueOnce({ error: "Token has expired or is invalid" });
  typeCode("12345678");
  expect(await screen.findByRole("alert")).toHaveTextContent("Token has expired or is invalid");
  const boxes = screen.getAllByRole("textbox");
  expect(boxes.map((b) => (b as HTMLInputElement).value).join("")).toBe("12345678");
  // Changing one box so the row is full again retries at once.
  fireEvent.change(boxes[7]!, { target: { value: "" } });
  fireEvent.change(boxes[7]!, { target: { value: "9" } });
  await waitFor(() => expect(mode()).toBe("new_password"));
  expect(props.onVerifyOtp).toHaveBeenLastCalledWith("a@example.org", "12345679", "recovery");
  expect(screen.queryByText(/back_to_login/)).toBeNull();
  expect(screen.getByPlaceholderText("password_placeholder")).toHaveValue("");
});

test("Back from the sign-up code step keeps e-mail and password; the prompt names the address", async () => {
  const { props } = setup({ labels: { otp_description: "Code sent to {{email}}." } });
  fireEvent.click(screen.getByText("create_one"));
  fill("keep@example.org", "kept-pass");
  fireEvent.click(submitButton());
  expect(await screen.findByText("Code sent to keep@example.org.")).toBeInTheDocument();
  fireEvent.click(screen.getByText(/back_to_login/));
  expect(mode()).toBe("signup");
  expect(screen.getByPlaceholderText("email_placeholder")).toHaveValue("keep@example.org");
  expect(screen.getByPlaceholderText("password_placeholder")).toHaveValue("kept-pass");
  expect(props.onSignUp).toHaveBeenCalledTimes(1);
});

test("the remember box shows only in login mode and only with its callback", () => {
  const { view, props } = setup();
  expect(screen.queryByText("remember_email")).toBeNull();
  const onRememberMeChange = vi.fn();
  view.rerender(<AuthForm {...props} rememberMe onRememberMeChange={onRememberMeChange} />);
  const box = screen.getByRole("checkbox");
  expect(box).toBeChecked();
  fireEvent.click(box);
  expect(onRememberMeChange).toHaveBeenCalledWith(false);
  fireEvent.click(screen.getByText("create_one"));
  expect(screen.queryByRole("checkbox")).toBeNull();
});

test("the help line links the invite only when given", async () => {
  const { props, view } = setup({ discordUrl: "https://discord.example/invite" });
  await goTo("otp_signup", props);
  expect(screen.getByText("otp_help")).toBeInTheDocument();
  expect(screen.getByRole("link", { name: "Discord" })).toHaveAttribute("href", "https://discord.example/invite");
  view.unmount();
  const second = setup();
  await goTo("otp_signup", second.props);
  expect(screen.queryByText("otp_help")).toBeNull();
});

test("a browser sign-in disables every button, offers Cancel, and two quick clicks start one flow", async () => {
  let finish: (answer: AuthAnswer) => void = () => undefined;
  const onOAuthCancel = vi.fn(() => finish({ error: "cancelled" }));
  const { props } = setup({
    onOAuthLogin: vi.fn(() => new Promise<AuthAnswer>((resolve) => (finish = resolve))),
    onOAuthCancel,
    labels: { cancel: "Cancel" },
  });
  fireEvent.click(screen.getByText("google_login"));
  fireEvent.click(screen.getByText("google_login"));
  expect(props.onOAuthLogin).toHaveBeenCalledTimes(1);
  for (const name of ["google_login", "discord_login", "..."]) expect(screen.getByRole("button", { name })).toBeDisabled();
  fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
  expect(onOAuthCancel).toHaveBeenCalledTimes(1);
  expect(await screen.findByRole("alert")).toHaveTextContent("cancelled");
  expect(screen.queryByRole("button", { name: "Cancel" })).toBeNull();
  expect(screen.getByRole("button", { name: "google_login" })).toBeEnabled();
});

describe("OtpInput", () => {
  function boxes() {
    return screen.getAllByRole("textbox") as HTMLInputElement[];
  }
  const box = (i: number): HTMLInputElement => boxes()[i]!;
  const paste = (input: HTMLInputElement, text: string) =>
    fireEvent.paste(input, { clipboardData: { getData: () => text } });

  test("pasting digits among dashes and blanks into the first of 8 boxes completes once", () => {
    const onComplete = vi.fn();
    render(<OtpInput length={8} onComplete={onComplete} />);
    expect(document.activeElement).toBe(box(0));
    paste(box(0), "12-34 56 78");
    expect(boxes().map((b) => b.value)).toEqual([..."12345678"]);
    expect(onComplete).toHaveBeenCalledTimes(1);
    expect(onComplete).toHaveBeenCalledWith("12345678");
    expect(document.activeElement).toBe(box(7));
  });

  test.each([
    ["a text without digits changes nothing", 0, "code: -", ["", "", "", ""], 0],
    ["a paste into another box is ignored", 1, "1234", ["", "", "", ""], 0],
    ["a short paste fills from the first and focuses the next box", 0, "9 8", ["9", "8", "", ""], 2],
  ])("%s", (_name, into, text, values, focused) => {
    const onComplete = vi.fn();
    render(<OtpInput length={4} onComplete={onComplete} />);
    paste(box(into), text);
    expect(boxes().map((b) => b.value)).toEqual(values);
    expect(document.activeElement).toBe(box(focused));
    expect(onComplete).not.toHaveBeenCalled();
  });

  test("a letter is ignored; digits move forward; Backspace in an empty box moves back", () => {
    const onComplete = vi.fn();
    render(<OtpInput length={3} onComplete={onComplete} />);
    fireEvent.change(box(0), { target: { value: "x" } });
    expect(box(0).value).toBe("");
    fireEvent.change(box(0), { target: { value: "4" } });
    expect(document.activeElement).toBe(box(1));
    fireEvent.keyDown(box(1), { key: "Backspace" });
    expect(document.activeElement).toBe(box(0));
    act(() => box(1).focus());
    fireEvent.change(box(1), { target: { value: "5" } });
    fireEvent.change(box(2), { target: { value: "6" } });
    expect(onComplete).toHaveBeenCalledExactlyOnceWith("456");
    expect(boxes().every((b) => b.getAttribute("inputmode") === "numeric" && b.maxLength === 1)).toBe(true);
  });
});
