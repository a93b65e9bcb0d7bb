// The sign-in form bound to the cloud client, the remembered e-mail and the native
// loopback listener.
import { useEffect, useRef, useState } from "react";
import { DISCORD_INVITE_URL } from "../../common/config";
import { errorText } from "../../common/errors";
import { AuthForm, type AuthAnswer, type OAuthProviderName, type OtpType } from "../../ui";
import { supabase, type CloudClient } from "./client";
import { signInWithBrowser } from "./oauth";
import { readRememberedEmail, rememberEmail } from "./rememberEmail";
import { useAuthLabels } from "./useAuthLabels";

/** Codes the backend mails have this many digits. */
export const OTP_LENGTH = 8;

export interface LoginPanelProps {
  onRecoveryStart?: () => void;
  onRecoveryComplete?: () => void;
  client?: CloudClient | null;
}

const answer = (error: { message: string } | null): AuthAnswer => (error ? { error: error.message } : {});

/** Runs a cloud call; a throw becomes an answer too, so the form never sees an exception. */
async function guarded(call: () => Promise<AuthAnswer>): Promise<AuthAnswer> {
  try {
    return await call();
  } catch (reason) {
    return { error: errorText(reason) };
  }
}

export function LoginPanel({ onRecoveryStart, onRecoveryComplete, client = supabase }: LoginPanelProps) {
  const labels = useAuthLabels();
  const [initialEmail] = useState(() => readRememberedEmail() ?? "");
  const [rememberMe, setRememberMe] = useState(() => readRememberedEmail() !== null);
  const oauthWait = useRef<AbortController | null>(null);

  // Leaving the form ends a browser sign-in that is still waiting.
  useEffect(() => () => oauthWait.current?.abort(), []);

  if (!client) return null;
  const auth = client.auth;

  const onSignIn = (email: string, password: string) =>
    guarded(async () => {
      const { error } = await auth.signInWithPassword({ email, password });
      if (error) {
        if (error.message.toLowerCase().includes("email not confirmed")) {
          await auth.resend({ type: "signup", email }).catch(() => undefined);
          return { error: error.message, emailNotConfirmed: true };
        }
        return { error: error.message };
      }
      rememberEmail(rememberMe ? email : null);
      return {};
    });

  const onRememberMeChange = (remember: boolean) => {
    setRememberMe(remember);
    if (!remember) rememberEmail(null);
  };

  const onOAuthLogin = async (provider: OAuthProviderName) => {
    oauthWait.current?.abort();
    const wait = new AbortController();
    oauthWait.current = wait;
    try {
      return await signInWithBrowser(client, provider, {
        signal: wait.signal,
        cancelledText: labels.oauth_cancelled,
        timedOutText: labels.oauth_timeout,
      });
    } finally {
      if (oauthWait.current === wait) oauthWait.current = null;
    }
  };

  return (
    <AuthForm
      labels={labels}
      discordUrl={DISCORD_INVITE_URL || undefined}
      otpLength={OTP_LENGTH}
      initialEmail={initialEmail}
      rememberMe={rememberMe}
      onRememberMeChange={onRememberMeChange}
      onSignIn={onSignIn}
      onSignUp={(email, password) => guarded(async () => answer((await auth.signUp({ email, password })).error))}
      onVerifyOtp={(email, code, type: OtpType) =>
        guarded(async () => answer((await auth.verifyOtp({ email, token: code, type })).error))
      }
      onResendCode={(email, type: OtpType) =>
        guarded(async () =>
          answer(
            type === "signup"
              ? (await auth.resend({ type: "signup", email })).error
              : (await auth.resetPasswordForEmail(email)).error,
          ),
        )
      }
      onResetPassword={(email) =>
        guarded(async () => {
          onRecoveryStart?.();
          return answer((await auth.resetPasswordForEmail(email)).error);
        })
      }
      onUpdatePassword={(password) =>
        guarded(async () => {
          const { error } = await auth.updateUser({ password });
          if (!error) onRecoveryComplete?.();
          return answer(error);
        })
      }
      onOAuthLogin={onOAuthLogin}
      onOAuthCancel={() => oauthWait.current?.abort()}
    />
  );
}
