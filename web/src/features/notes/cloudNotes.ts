// The cloud side of run notes: the run's own row (notes and share id) and the markers of
// every run of the user that carries notes.
import { useEffect, useState } from "react";
import { WEBSITE_URL } from "../../common/config";
import type { RunSummary } from "../../native";
import { supabase, useAuth, type CloudClient } from "../cloud";

export interface RunCloudRow {
  rowId: string;
  shareId: string;
  notes: string | null;
}

interface RowAnswer {
  id: string | number;
  short_id?: string | null;
  notes?: string | null;
}

/** "<web site>/runs/<share id>", the site address taken without its trailing "/". */
export function shareLink(shareId: string, site = WEBSITE_URL): string {
  return `${site.replace(/\/+$/, "")}/runs/${shareId}`;
}

export function rowOf(answer: RowAnswer): RunCloudRow {
  const id = String(answer.id);
  const shortId = typeof answer.short_id === "string" && answer.short_id !== "" ? answer.short_id : id;
  return { rowId: id, shareId: shortId, notes: answer.notes ?? null };
}

/** The signed-in user's cloud row of this run, if it was uploaded. */
export function useRunCloudRow(summary: RunSummary | null, client: CloudClient | null = supabase) {
  const userId = useAuth().session?.user?.id ?? null;
  // The row is kept with the run it belongs to, so another run never shows or saves it.
  const [found, setFound] = useState<{ run: RunSummary; row: RunCloudRow } | null>(null);
  const row = found !== null && found.run === summary ? found.row : null;

  useEffect(() => {
    if (!client || !summary || !userId) return;
    let current = true;
    void client
      .from("runs")
      .select("id, short_id, notes")
      .eq("user_id", userId)
      .eq("seed", summary.seed)
      .eq("start_time", summary.timestamp)
      .eq("character", summary.character)
      .maybeSingle()
      .then(({ data, error }) => {
        if (!current) return;
        if (error) {
          console.error("[varn] Run query failed:", error.message);
          return;
        }
        if (data) setFound({ run: summary, row: rowOf(data as RowAnswer) });
      });
    return () => {
      current = false;
    };
  }, [client, summary, userId]);

  /** Writes the notes of the row shown now; true once stored. */
  const saveNotes = async (notes: string | null): Promise<boolean> => {
    const target = row;
    const forRun = summary;
    if (!client || !target || !forRun) return false;
    const { error } = await client.from("runs").update({ notes }).eq("id", target.rowId);
    if (error) {
      console.error("[varn] Notes save failed:", error.message);
      return false;
    }
    setFound((now) => (now && now.run === forRun && now.row.rowId === target.rowId ? { run: now.run, row: { ...now.row, notes } } : now));
    return true;
  };

  return { row, saveNotes };
}

/** Notes of the user's runs by "<start_time>-<seed>-<character>"; kept until a later fetch succeeds. */
export function useNoteMarkers(runs: readonly RunSummary[] | null, client: CloudClient | null = supabase): ReadonlyMap<string, string> {
  const userId = useAuth().session?.user?.id ?? null;
  const [markers, setMarkers] = useState<ReadonlyMap<string, string>>(() => new Map());
  useEffect(() => {
    if (!client || !userId || !runs || runs.length === 0) return;
    void client
      .from("runs")
      .select("start_time, seed, character, notes")
      .eq("user_id", userId)
      .not("notes", "is", null)
      .neq("notes", "")
      .then(({ data, error }) => {
        if (error || !data) return;
        const rows = data as Array<{ start_time: unknown; seed: unknown; character: unknown; notes: string }>;
        setMarkers(new Map(rows.map((r) => [`${String(r.start_time)}-${String(r.seed)}-${String(r.character)}`, r.notes])));
      });
  }, [client, userId, runs]);
  return markers;
}
