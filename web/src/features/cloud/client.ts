// The one cloud client of the interface. It exists only when the build carries both the
// project address and the publishable key; every cloud feature checks for it first.
import { createClient, type SupabaseClient } from "@supabase/supabase-js";
import { CLOUD_PUBLISHABLE_KEY, CLOUD_URL } from "../../common/config";
import { createLogger } from "../diagnostics";

export type CloudClient = SupabaseClient;

export const cloudLog = createLogger("Supabase");

/**
 * A client for the project, or null without configuration. The library keeps the session
 * under "sb-<project ref>-auth-token", a key the storage backup mirrors.
 */
export function createCloudClient(url: string, key: string): CloudClient | null {
  if (!url || !key) return null;
  try {
    return createClient(url, key, { auth: { flowType: "pkce" } });
  } catch (error) {
    // A malformed address must not keep the local application from starting.
    cloudLog.error("createClient failed:", error instanceof Error ? error.message : String(error));
    return null;
  }
}

export const supabase: CloudClient | null = createCloudClient(CLOUD_URL, CLOUD_PUBLISHABLE_KEY);
