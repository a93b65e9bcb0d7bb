// The cloud account: the client, the session and profile, and the sign-in form.
export { supabase, createCloudClient, type CloudClient } from "./client";
export { AuthContext, AuthProvider, useAuth, type AuthContextValue } from "./AuthProvider";
export type { ProfileRow, UploadMode } from "./profile";
export { LoginPanel, OTP_LENGTH, type LoginPanelProps } from "./LoginPanel";
export { useAuthLabels, type AuthLabels } from "./useAuthLabels";
export { OAUTH_WAIT_MS, signInWithBrowser, type OAuthProvider } from "./oauth";
export { REMEMBER_EMAIL_KEY } from "./rememberEmail";
