// Uploading local runs to the cloud table `runs`: one run, every pending run, and the set
// of runs this installation has already uploaded.
import { invoke, type JsonValue, type RunDetail } from "../../native";
import { supabase, cloudLog, type CloudClient } from "./client";
import type { UploadMode } from "./profile";

/** Run ids this installation uploaded (or found present); kept per installation, not per account. */
export const UPLOADED_RUNS_KEY = "varn_uploaded_runs";

export function getUploadedRuns(): Set<number> {
  try {
    const stored: unknown = JSON.parse(localStorage.getItem(UPLOADED_RUNS_KEY) ?? "[]");
    return new Set(Array.isArray(stored) ? stored.filter((id): id is number => typeof id === "number") : []);
  } catch {
    // A corrupt value means every run is tried again; the table absorbs the duplicates.
    return new Set();
  }
}

export function markRunUploaded(runId: number): void {
  const ids = getUploadedRuns();
  ids.add(runId);
  localStorage.setItem(UPLOADED_RUNS_KEY, JSON.stringify([...ids]));
}

export function clearUploadedRuns(): void {
  localStorage.removeItem(UPLOADED_RUNS_KEY);
}

export interface RunRow {
  user_id: string;
  seed: string;
  character: string;
  characters: string[];
  player_count: number;
  ascension: number;
  game_mode: string;
  result: string;
  killed_by: string;
  killed_by_type: string;
  last_act: string;
  acts_reached: number;
  final_hp: number;
  final_max_hp: number;
  final_gold: number;
  total_gold_gained: number;
  run_time: number;
  build_id: string;
  start_time: number;
  visibility: UploadMode;
}

export interface UploadResult {
  success: boolean;
  error?: string;
}

export interface SyncResult {
  uploaded: number;
  failed: number;
  total: number;
  alreadySynced: number;
}

export type ProgressCallback = (done: number, total: number) => void;

export function toRunRow(detail: RunDetail, userId: string, visibility: UploadMode = "public"): RunRow {
  const s = detail.summary;
  return {
    user_id: userId,
    seed: s.seed,
    character: s.character,
    characters: s.characters,
    player_count: s.player_count,
    ascension: s.ascension,
    game_mode: s.game_mode,
    result: s.result,
    killed_by: s.killed_by ?? "",
    killed_by_type: s.killed_by_type,
    last_act: s.last_act,
    acts_reached: s.acts_reached,
    final_hp: s.final_hp,
    final_max_hp: s.final_max_hp,
    final_gold: s.final_gold,
    total_gold_gained: s.total_gold_gained,
    run_time: s.run_time,
    build_id: s.build_id,
    start_time: s.timestamp,
    visibility,
  };
}

const message = (error: unknown) => (error instanceof Error ? error.message : String(error));

export async function uploadSingleRun(
  runId: number,
  userId: string,
  visibility: UploadMode = "public",
  client: CloudClient | null = supabase,
): Promise<UploadResult> {
  if (!client) return { success: false, error: "Supabase not configured" };
  try {
    const [detail, raw] = await Promise.all([
      invoke("get_run_detail", { timestamp: runId }),
      invoke("get_raw_run_data", { timestamp: runId }),
    ]);
    const { data, error } = await client
      .from("runs")
      .upsert(toRunRow(detail, userId, visibility), { onConflict: "seed,character,start_time", ignoreDuplicates: true })
      .select("id");
    if (error) {
      cloudLog.error("uploadSingleRun failed:", error.message);
      return { success: false, error: error.message };
    }
    const row = (data as { id: string }[] | null)?.[0];
    // Only the upload that created the row sends the raw document.
    if (row) {
      const processed = await client.rpc("process_run_upload", { p_run_id: row.id, p_raw_data: raw as JsonValue });
      if (processed.error) cloudLog.error("process_run_upload RPC failed:", processed.error.message);
    }
    markRunUploaded(runId);
    return { success: true };
  } catch (error) {
    return { success: false, error: message(error) };
  }
}

export async function uploadAllRuns(
  userId: string,
  onProgress: ProgressCallback | null,
  visibility: UploadMode = "public",
  client: CloudClient | null = supabase,
): Promise<SyncResult> {
  const runs = await invoke("get_all_runs");
  const done = getUploadedRuns();
  const pending = runs.map((run) => run.timestamp).filter((id) => !done.has(id));
  const alreadySynced = runs.length - pending.length;
  let uploaded = 0;
  let failed = 0;
  // One run at a time keeps at most one upload in flight.
  for (const runId of pending) {
    const result = await uploadSingleRun(runId, userId, visibility, client);
    if (result.success) uploaded += 1;
    else {
      failed += 1;
      console.warn(`[varn] Failed to upload run ${runId}:`, result.error);
    }
    onProgress?.(uploaded + failed, pending.length);
  }
  return { uploaded, failed, total: pending.length, alreadySynced };
}
