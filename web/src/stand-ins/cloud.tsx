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
