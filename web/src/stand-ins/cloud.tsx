// Stand-ins for the cloud account services until that subsystem exists: no session,
// no uploads, no onboarding, no bug report form.
import type { ReactNode } from "react";
import { useTranslation } from "../i18n/react";

export function AuthProvider({ children }: { children: ReactNode }) {
  return <>{children}</>;
}

export function UploadProvider({ children }: { children: ReactNode }) {
  return <>{children}</>;
}

export function useAuth(): { session: null; profile: null } {
  return { session: null, profile: null };
}

export type UploadStatus = "idle" | "uploading" | "done" | "error";

export function useUploadStatus(): { status: UploadStatus; progress: { current: number; total: number } | null } {
  return { status: "idle", progress: null };
}

export function OnboardingModal() {
  return null;
}

export function BugReportModal(_props: { open: boolean; onClose: () => void }) {
  return null;
}

export function AccountPage() {
  const { t } = useTranslation();
  return <h1 className="text-xl font-semibold">{t("sidebar.nav_account")}</h1>;
}
