// Stand-ins for the cloud services not built yet: no uploads, no onboarding, no bug report
// form; the account page only offers the sign-in form.
import type { ReactNode } from "react";
import { useTranslation } from "../i18n/react";
import { LoginPanel, supabase, useAuth } from "../features/cloud";

export function UploadProvider({ children }: { children: ReactNode }) {
  return <>{children}</>;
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
  const { session } = useAuth();
  return (
    <div className="flex flex-col gap-4">
      <h1 className="text-xl font-semibold">{t("sidebar.nav_account")}</h1>
      {supabase && session === null && <LoginPanel />}
      {session && <p data-testid="signed-in-as" className="text-sm text-gray-300">{session.user.email}</p>}
    </div>
  );
}

/** The community figures a statistics page reads; every field null until loaded. */
export interface CommunityData {
  overview?: { global_winrate?: string | number | null; avg_run_time_ms?: number | null; avg_ascension?: number | null } | null;
  streaks?: { avg?: number | null } | null;
  winrates?: { character?: string; ascension?: number; wins: number; total_runs?: number | null; total?: number | null }[] | null;
  dailyStats?: { day: string; wins: number; total_runs: number }[] | null;
  [field: string]: unknown;
}

export interface CommunityComparison {
  communityData: CommunityData | null;
  communityLoading: boolean;
  communityCardsLoading: boolean;
  communityRelicsLoading: boolean;
}

/** No community figures without the cloud. */
export function useCommunityComparison(_on: boolean, _filter: unknown, _tab: string): CommunityComparison {
  return { communityData: null, communityLoading: false, communityCardsLoading: false, communityRelicsLoading: false };
}
