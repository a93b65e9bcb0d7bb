import { useState, type FormEvent, type ReactNode } from "react";
import { errorText } from "../common/errors";
import { Button } from "./Button";
import { DiscordIcon, GoogleIcon } from "./brandIcons";
import { OtpInput } from "./OtpInput";

export type AuthMode = "login" | "signup" | "otp_signup" | "otp_reset" | "forgot_password" | "new_password";
export type OtpType = "signup" | "recovery";
export type OAuthProviderName = "google" | "discord";

export interface AuthAnswer {
  error?: string;
  emailNotConfirmed?: boolean;
}

export const AUTH_FORM_LABEL_KEYS = [
  "google_login",
  "discord_login",
  "or",
  "email_placeholder",
  "password_placeholder",
  "sign_up",
  "sign_in",
  "no_account",
  "create_one",
  "has_account",
  "sign_in_link",
  "otp_title",
  "otp_description",
  "otp_spam_warning",
  "resend_code",
  "code_resent",
  "forgot_password",
  "forgot_title",
  "forgot_description",
  "send_code",
  "new_password_title",
  "new_password_description",
  "save_password",
  "back_to_login",
  "otp_help",
  "remember_email",
  "cancel",
] as const;

export type AuthFormLabels = Partial<Record<(typeof AUTH_FORM_LABEL_KEYS)[number], string>>;

export interface AuthFormProps {
  labels?: AuthFormLabels;
  discordUrl?: string;
  otpLength?: number;
  initialEmail?: string;
  rememberMe?: boolean;
  onRememberMeChange?: (remember: boolean) => void;
  onSignIn: (email: string, password: string) => Promise<AuthAnswer>;
  onSignUp: (email: string, password: string) => Promise<AuthAnswer>;
  onVerifyOtp: (email: string, code: string, type: OtpType) => Promise<AuthAnswer>;
  onResendCode: (email: string, type: OtpType) => Promise<AuthAnswer>;
  onResetPassword: (email: string) => Promise<AuthAnswer>;
  onUpdatePassword: (password: string) => Promise<AuthAnswer>;
  onOAuthLogin: (provider: OAuthProviderName) => Promise<AuthAnswer>;
  /** Ends a browser sign-in that is still waiting; without it no Cancel is offered. */
  onOAuthCancel?: () => void;
}

const FIELD =
  "w-full rounded-md border border-gray-600 bg-gray-900 px-3 py-2 text-sm text-gray-100 placeholder-gray-500 focus:border-emerald-500 focus:outline-none";

/** The sign-in form in its six modes; every effect leaves through the callbacks. */
export function AuthForm({
  labels = {},
  discordUrl,
  otpLength = 8,
  initialEmail = "",
  rememberMe = false,
  onRememberMeChange,
  onSignIn,
  onSignUp,
  onVerifyOtp,
  onResendCode,
  onResetPassword,
  onUpdatePassword,
  onOAuthLogin,
  onOAuthCancel,
}: AuthFormProps) {
  const [mode, setMode] = useState<AuthMode>("login");
  const [email, setEmail] = useState(initialEmail);
  const [password, setPassword] = useState("");
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [codeResent, setCodeResent] = useState(false);
  const [oauthWaiting, setOauthWaiting] = useState(false);

  const label = (key: keyof AuthFormLabels) => labels[key] ?? key;

  const go = (next: AuthMode) => {
    setMode(next);
    setError(null);
    setCodeResent(false);
  };

  /** One action at a time: loading for its duration, its error shown, `then` on success. */
  const run = async (action: () => Promise<AuthAnswer>, then?: (answer: AuthAnswer) => void) => {
    setLoading(true);
    setError(null);
    try {
      const answer = await action();
      if (answer.error !== undefined) {
        if (answer.emailNotConfirmed) go("otp_signup");
        else setError(answer.error);
      } else {
        then?.(answer);
      }
    } catch (reason) {
      setError(errorText(reason));
    } finally {
      setLoading(false);
    }
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (mode === "login") void run(() => onSignIn(email, password));
    else if (mode === "signup") void run(() => onSignUp(email, password), () => go("otp_signup"));
    else if (mode === "forgot_password") void run(() => onResetPassword(email), () => go("otp_reset"));
    else if (mode === "new_password") void run(() => onUpdatePassword(password));
  };

  const oauth = (provider: OAuthProviderName) => {
    setOauthWaiting(true);
    void run(() => onOAuthLogin(provider)).finally(() => setOauthWaiting(false));
  };

  const verify = (code: string) => {
    const type: OtpType = mode === "otp_reset" ? "recovery" : "signup";
    void run(
      () => onVerifyOtp(email, code, type),
      () => {
        if (type !== "recovery") return;
        setPassword("");
        go("new_password");
      },
    );
  };

  const resend = () => {
    setCodeResent(false);
    void run(
      () => onResendCode(email, mode === "otp_reset" ? "recovery" : "signup"),
      () => setCodeResent(true),
    );
  };

  const errorLine = error !== null && (
    <p role="alert" className="text-sm text-red-400">
      {error}
    </p>
  );
  const back = (to: AuthMode) => (
    <Button variant="link" className="self-start" disabled={loading} onClick={() => go(to)}>
      ← {label("back_to_login")}
    </Button>
  );
  const emailField = (autoFocus: boolean) => (
    <input
      type="email"
      required
      autoComplete="email"
      autoFocus={autoFocus}
      placeholder={label("email_placeholder")}
      value={email}
      disabled={loading}
      onChange={(event) => setEmail(event.target.value)}
      className={FIELD}
    />
  );
  const passwordField = (autoFocus: boolean, autoComplete: string) => (
    <input
      type="password"
      required
      minLength={6}
      autoComplete={autoComplete}
      autoFocus={autoFocus}
      placeholder={label("password_placeholder")}
      value={password}
      disabled={loading}
      onChange={(event) => setPassword(event.target.value)}
      className={FIELD}
    />
  );
  const submitButton = (text: string) => (
    <Button type="submit" variant="primary" size="lg" disabled={loading} className="w-full">
      {loading ? "..." : text}
    </Button>
  );

  let body: ReactNode;
  if (mode === "otp_signup" || mode === "otp_reset") {
    const prompt = label("otp_description").replace("{{email}}", email).replace("{email}", email);
    body = (
      <div className="flex flex-col gap-3">
        {back(mode === "otp_signup" ? "signup" : "login")}
        <h2 className="text-lg font-semibold text-gray-100">{label("otp_title")}</h2>
        <p className="text-sm text-gray-300">{prompt}</p>
        <p className="text-xs text-amber-300/90">{label("otp_spam_warning")}</p>
        <OtpInput key={mode} length={otpLength} onComplete={verify} disabled={loading} />
        {errorLine}
        {codeResent && <p className="text-sm text-emerald-400">{label("code_resent")}</p>}
        <Button variant="link" disabled={loading} onClick={resend}>
          {label("resend_code")}
        </Button>
        {discordUrl && (
          <p className="text-center text-xs text-gray-400">
            {label("otp_help")}{" "}
            <a href={discordUrl} target="_blank" rel="noopener noreferrer" className="text-indigo-300 hover:underline">
              Discord
            </a>
          </p>
        )}
      </div>
    );
  } else if (mode === "forgot_password") {
    body = (
      <form onSubmit={submit} className="flex flex-col gap-3">
        {back("login")}
        <h2 className="text-lg font-semibold text-gray-100">{label("forgot_title")}</h2>
        <p className="text-sm text-gray-300">{label("forgot_description")}</p>
        {emailField(true)}
        {submitButton(label("send_code"))}
        {errorLine}
      </form>
    );
  } else if (mode === "new_password") {
    body = (
      <form onSubmit={submit} className="flex flex-col gap-3">
        <h2 className="text-lg font-semibold text-gray-100">{label("new_password_title")}</h2>
        <p className="text-sm text-gray-300">{label("new_password_description")}</p>
        {passwordField(true, "new-password")}
        {submitButton(label("save_password"))}
        {errorLine}
      </form>
    );
  } else {
    const login = mode === "login";
    body = (
      <div className="flex flex-col gap-3">
        <button
          type="button"
          disabled={loading}
          onClick={() => oauth("google")}
          className="flex w-full items-center justify-center gap-2 rounded-md bg-white px-4 py-2 text-sm font-medium text-gray-800 hover:bg-gray-100 disabled:opacity-60"
        >
          <GoogleIcon size={18} />
          {label("google_login")}
        </button>
        <button
          type="button"
          disabled={loading}
          onClick={() => oauth("discord")}
          className="flex w-full items-center justify-center gap-2 rounded-md bg-[#5865F2] px-4 py-2 text-sm font-medium text-white hover:bg-[#4752c4] disabled:opacity-60"
        >
          <DiscordIcon size={18} />
          {label("discord_login")}
        </button>
        {oauthWaiting && onOAuthCancel && (
          <Button size="md" onClick={onOAuthCancel} className="w-full">
            {label("cancel")}
          </Button>
        )}
        <div className="flex items-center gap-3 text-xs text-gray-500">
          <span className="h-px flex-1 bg-gray-700" />
          {label("or")}
          <span className="h-px flex-1 bg-gray-700" />
        </div>
        <form onSubmit={submit} className="flex flex-col gap-3">
          {emailField(false)}
          {passwordField(false, login ? "current-password" : "new-password")}
          {login && onRememberMeChange && (
            <label className="flex items-center gap-2 text-sm text-gray-300">
              <input
                type="checkbox"
                checked={rememberMe}
                disabled={loading}
                onChange={(event) => onRememberMeChange(event.target.checked)}
              />
              {label("remember_email")}
            </label>
          )}
          {submitButton(login ? label("sign_in") : label("sign_up"))}
        </form>
        {errorLine}
        {login && (
          <Button variant="link" className="self-start" disabled={loading} onClick={() => go("forgot_password")}>
            {label("forgot_password")}
          </Button>
        )}
        <p className="text-sm text-gray-400">
          {login ? label("no_account") : label("has_account")}{" "}
          <Button variant="link" disabled={loading} onClick={() => go(login ? "signup" : "login")}>
            {login ? label("create_one") : label("sign_in_link")}
          </Button>
        </p>
      </div>
    );
  }

  return <div className="w-full max-w-sm">{body}</div>;
}
