// The automatic sync of a signed-in, non-private account: once after each sign-in, on
// every window focus and on every change of the run library.
import { createContext, useContext, useEffect, useRef, useState, type ReactNode } from "react";
import { subscribe } from "../../native";
import { supabase, type CloudClient } from "./client";
import { useAuth } from "./AuthProvider";
import { uploadAllRuns } from "./upload";

export interface UploadStatus {
  status: "idle" | "uploading" | "done" | "error";
  progress: { current: number; total: number } | null;
}

const IDLE: UploadStatus = { status: "idle", progress: null };

export const UploadContext = createContext<UploadStatus>(IDLE);

export function useAutoSync(client: CloudClient | null = supabase): UploadStatus {
  const { session, profile } = useAuth();
  const userId = session?.user?.id ?? null;
  const mode = profile?.upload_mode ?? "private";
  const enabled = userId !== null && mode !== "private";
  const [state, setState] = useState<UploadStatus>(IDLE);
  // Set by the sign-in sync, cleared only by a sign-out: a mode change back and forth does not repeat it.
  const syncedOnce = useRef(false);

  useEffect(() => {
    if (session === null) syncedOnce.current = false;
  }, [session]);

  useEffect(() => {
    if (!enabled || !userId || syncedOnce.current) return;
    syncedOnce.current = true;
    setState({ status: "uploading", progress: null });
    uploadAllRuns(userId, (current, total) => setState({ status: "uploading", progress: { current, total } }), mode, client).then(
      () => setState({ status: "done", progress: null }),
      (error: unknown) => {
        console.error("[varn] Batch upload failed:", error);
        setState({ status: "error", progress: null });
      },
    );
  }, [enabled, userId, mode, client]);

  useEffect(() => {
    if (!enabled || !userId) return;
    const onFocus = () => {
      uploadAllRuns(userId, null, mode, client).catch((error: unknown) => console.warn("[varn] Focus sync failed:", error));
    };
    window.addEventListener("focus", onFocus);
    const unsubscribe = subscribe("runs-updated", () => {
      uploadAllRuns(userId, null, mode, client).catch((error: unknown) => console.warn("[varn] Watcher sync failed:", error));
    });
    return () => {
      window.removeEventListener("focus", onFocus);
      unsubscribe();
    };
  }, [enabled, userId, mode, client]);

  return state;
}

export function UploadProvider({ children, client = supabase }: { children: ReactNode; client?: CloudClient | null }) {
  const status = useAutoSync(client);
  return <UploadContext.Provider value={status}>{children}</UploadContext.Provider>;
}

export function useUploadStatus(): UploadStatus {
  return useContext(UploadContext);
}
