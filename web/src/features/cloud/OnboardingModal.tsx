// The dialog every new account passes once: a public handle, then the upload mode.
import { useState } from "react";
import { useTranslation } from "../../i18n/react";
import { Button } from "../../ui";
import { supabase, type CloudClient } from "./client";
import { useAuth } from "./AuthProvider";
import { HANDLE_MAX_LENGTH, isValidHandle, setHandle, useHandleAvailability } from "./account";
import { HandleStatus } from "./HandleStatus";
import { UploadModeSelector } from "./UploadModeSelector";
import { uploadAllRuns } from "./upload";
import type { UploadMode } from "./profile";

export function OnboardingModal({ client = supabase }: { client?: CloudClient | null }) {
  const { session, profile } = useAuth();
  const show = Boolean(client && session && profile && (!profile.handle || !profile.onboarding_completed));
  if (!show || !client || !session || !profile) return null;
  return <Onboarding key={session.user.id} client={client} userId={session.user.id} startAtHandle={!profile.handle} />;
}

function Onboarding({ client, userId, startAtHandle }: { client: CloudClient; userId: string; startAtHandle: boolean }) {
  const { t } = useTranslation();
  const { profile, setProfile } = useAuth();
  const [step, setStep] = useState<"handle" | "mode">(startAtHandle ? "handle" : "mode");
  const [text, setText] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [mode, setMode] = useState<UploadMode>("public");
  const available = useHandleAvailability(text, client);

  const saveHandle = async () => {
    if (!profile) return;
    setBusy(true);
    const answer = await setHandle(client, text).catch((e: unknown) => ({ error: e instanceof Error ? e.message : String(e) }));
    setBusy(false);
    if ("error" in answer) {
      setError(answer.error);
      return;
    }
    if (profile.onboarding_completed) setProfile({ ...profile, handle: answer.handle, onboarding_completed: true });
    else {
      setProfile({ ...profile, handle: answer.handle });
      setStep("mode");
    }
  };

  const confirm = async () => {
    if (!profile) return;
    setBusy(true);
    const { error: failed } = await client
      .from("profiles")
      .update({ upload_mode: mode, onboarding_completed: true })
      .eq("id", userId)
      .then(
        (r) => r,
        (e: unknown) => ({ error: e }),
      );
    setBusy(false);
    if (failed) return;
    setProfile({ ...profile, upload_mode: mode, onboarding_completed: true });
    if (mode !== "private") {
      uploadAllRuns(userId, null, mode, client).catch((e: unknown) => console.warn("[varn] Onboarding upload failed:", e));
    }
  };

  return (
    <div role="dialog" aria-modal="true" data-testid="onboarding" className="fixed inset-0 z-[90] flex items-center justify-center bg-black/80">
      <div className="mx-4 w-full max-w-md space-y-4 rounded-lg border border-gray-700 bg-gray-800 p-6 text-gray-100 shadow-xl">
        {step === "handle" ? (
          <form
            className="space-y-3"
            onSubmit={(event) => {
              event.preventDefault();
              if (isValidHandle(text) && available === true && !busy) void saveHandle();
            }}
          >
            <h2 className="text-lg font-semibold">{t("onboarding.handle_title")}</h2>
            <p className="text-sm text-gray-400">{t("onboarding.handle_description")}</p>
            <input
              autoFocus
              value={text}
              maxLength={HANDLE_MAX_LENGTH}
              placeholder={t("onboarding.handle_placeholder")}
              onChange={(event) => {
                setText(event.target.value);
                setError(null);
              }}
              className="w-full rounded border border-gray-600 bg-gray-900 px-3 py-2 text-sm"
            />
            <HandleStatus text={text} available={available} error={error} />
            <Button type="submit" variant="primary" className="w-full" disabled={busy || !isValidHandle(text) || available !== true}>
              {busy ? "..." : t("onboarding.next")}
            </Button>
          </form>
        ) : (
          <div className="space-y-3">
            <h2 className="text-lg font-semibold">{t("onboarding.title")}</h2>
            <p className="text-sm text-gray-400">{t("onboarding.description")}</p>
            <UploadModeSelector value={mode} onChange={setMode} />
            <p className="text-xs text-gray-500">{t("onboarding.disclaimer")}</p>
            <Button variant="primary" className="w-full" disabled={busy} onClick={() => void confirm()}>
              {busy ? "..." : t("onboarding.confirm")}
            </Button>
          </div>
        )}
      </div>
    </div>
  );
}
