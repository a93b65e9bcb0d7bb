// Account operations: the handle rule and its availability check, the visibility of the
// user's rows and the export of the user's data.
import { useEffect, useState } from "react";
import { invoke, saveFileDialog } from "../../native";
import { LANGUAGE_STORAGE_KEY, SEEN_NEW_ITEMS_KEY, SIDEBAR_COLLAPSED_KEY } from "../../common/storageKeys";
import { WEBSITE_URL } from "../../common/config";
import { supabase, cloudLog, type CloudClient } from "./client";
import type { UploadMode } from "./profile";
import { UPLOADED_RUNS_KEY } from "./upload";

export const HANDLE_PATTERN = /^[a-zA-Z0-9]{3,20}$/;
export const HANDLE_MAX_LENGTH = 20;
export const HANDLE_CHECK_DELAY_MS = 400;

export const isValidHandle = (text: string) => HANDLE_PATTERN.test(text);

/**
 * The backend's answer for the text, asked 400 ms after the last change; null while unknown.
 * `current` (the user's own handle) counts as available in any letter case without a call.
 */
export function useHandleAvailability(text: string, client: CloudClient | null, current: string | null = null): boolean | null {
  const [answer, setAnswer] = useState<{ text: string; available: boolean } | null>(null);
  const own = current !== null && text.toLowerCase() === current.toLowerCase();
  useEffect(() => {
    if (own || !client || !isValidHandle(text)) return;
    let live = true;
    const timer = setTimeout(() => {
      void Promise.resolve(client.rpc("check_handle_available", { desired_handle: text })).then(
        ({ data, error }) => {
          if (live && !error && typeof data === "boolean") setAnswer({ text, available: data });
        },
        () => undefined, // an error leaves the availability open
      );
    }, HANDLE_CHECK_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [text, client, own]);
  if (own) return true;
  return answer?.text === text ? answer.available : null;
}

/** `set_handle`: the stored handle, or the backend's words for a refusal. */
export async function setHandle(client: CloudClient, desired: string): Promise<{ handle: string } | { error: string }> {
  const { data, error } = await client.rpc("set_handle", { desired_handle: desired });
  if (error) return { error: error.message };
  const answer = data as { handle?: string; error?: string } | null;
  if (answer?.error) return { error: answer.error };
  return { handle: answer?.handle ?? desired };
}

/** The public player page; the site address is used without a trailing "/". */
export function profileUrl(handle: string, language: string | undefined, site = WEBSITE_URL): string {
  return `${site.replace(/\/+$/, "")}/${(language || "en").slice(0, 2)}/players/${handle}`;
}

export async function setAllRunsVisibility(userId: string, visibility: UploadMode, client: CloudClient | null = supabase): Promise<boolean> {
  if (!client) return false;
  const { error } = await client.from("runs").update({ visibility }).eq("user_id", userId);
  if (error) {
    cloudLog.error("setAllRunsVisibility failed:", error.message);
    return false;
  }
  return true;
}

const EXPORTED_KEYS = [LANGUAGE_STORAGE_KEY, SIDEBAR_COLLAPSED_KEY, UPLOADED_RUNS_KEY, SEEN_NEW_ITEMS_KEY];
const RUN_COLUMNS =
  "id,seed,character,characters,player_count,ascension,game_mode,result,killed_by,killed_by_type,last_act,acts_reached,final_hp,final_max_hp,final_gold,total_gold_gained,run_time,build_id,start_time,visibility,created_at";

/** Writes the user's local and cloud data to a file the user picks; false when the dialog was cancelled. */
export async function exportUserData(userId: string | null, client: CloudClient | null = supabase, now = new Date()): Promise<boolean> {
  const doc: Record<string, unknown> = { exported_at: now.toISOString(), format_version: 1 };
  try {
    doc.local_data = await invoke("export_local_data");
  } catch (error) {
    doc.local_data = { error: error instanceof Error ? error.message : String(error) };
  }
  const storage: Record<string, unknown> = {};
  for (const key of EXPORTED_KEYS) {
    const raw = localStorage.getItem(key);
    if (raw === null) continue;
    try {
      storage[key] = JSON.parse(raw);
    } catch {
      storage[key] = raw;
    }
  }
  doc.local_storage = storage;
  if (client && userId) {
    try {
      const profile = await client.from("profiles").select("*").eq("id", userId).single();
      doc.profile = profile.error ? null : profile.data;
    } catch {
      doc.profile = null;
    }
    try {
      const runs = await client.from("runs").select(RUN_COLUMNS).eq("user_id", userId).order("start_time", { ascending: false });
      doc.runs = runs.error ? null : runs.data;
      doc.runs_count = runs.data?.length ?? 0;
    } catch {
      doc.runs = null;
    }
  }
  const path = await saveFileDialog(`varn-data-export-${now.toISOString().slice(0, 10)}.json`, [{ name: "JSON", extensions: ["json"] }]);
  if (!path) return false;
  await invoke("write_export_file", { path, content: JSON.stringify(doc, null, 2) });
  return true;
}
