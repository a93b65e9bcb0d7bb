// The cloud account: the client, the session and profile, the sign-in form, onboarding, the
// account page, run uploads with the automatic sync, and the bug report.
export { supabase, createCloudClient, type CloudClient } from "./client";
export { AuthContext, AuthProvider, useAuth, type AuthContextValue } from "./AuthProvider";
export type { ProfileRow, UploadMode } from "./profile";
export { LoginPanel, OTP_LENGTH, type LoginPanelProps } from "./LoginPanel";
export { useAuthLabels, type AuthLabels } from "./useAuthLabels";
export { OAUTH_WAIT_MS, signInWithBrowser, type OAuthProvider } from "./oauth";
export { REMEMBER_EMAIL_KEY } from "./rememberEmail";
export { UploadProvider, useUploadStatus, type UploadStatus } from "./UploadProvider";
export { clearUploadedRuns, uploadAllRuns, UPLOADED_RUNS_KEY, type SyncResult } from "./upload";
export { OnboardingModal } from "./OnboardingModal";
export { AccountPage } from "./AccountPage";
export { BugReportModal } from "./BugReportModal";
