// The signed-in user's row of `profiles`.
import type { CloudClient } from "./client";
import { cloudLog } from "./client";

export type UploadMode = "public" | "anonymous" | "private";

export interface ProfileRow {
  id: string;
  handle: string | null;
  upload_mode: UploadMode | null;
  onboarding_completed: boolean;
  /** Further columns are only carried along (the data export copies them). */
  [column: string]: unknown;
}

/** The error code of a single-row read that found no row. */
const NO_ROW = "PGRST116";

export type ProfileLoad = { kind: "row"; row: ProfileRow } | { kind: "missing" } | { kind: "failed" };

/**
 * Reads the row of one user. Only a read that reached the server and found no row counts
 * as missing; a server error or a network failure is a failure that leaves the account alone.
 */
export async function loadProfile(client: CloudClient, userId: string): Promise<ProfileLoad> {
  try {
    const { data, error } = await client.from("profiles").select("*").eq("id", userId).single();
    if (error) {
      if (error.code === NO_ROW) return { kind: "missing" };
      cloudLog.error("loadProfile failed:", error.message);
      return { kind: "failed" };
    }
    return data ? { kind: "row", row: data as ProfileRow } : { kind: "missing" };
  } catch (error) {
    cloudLog.error("loadProfile failed:", error instanceof Error ? error.message : String(error));
    return { kind: "failed" };
  }
}
