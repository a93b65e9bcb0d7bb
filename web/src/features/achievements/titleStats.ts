// The two cloud procedures behind the page: the player's own iron will win and the community's
// unlock counts. Neither throws; the page shows what it has without them.
import type { CloudClient } from "../cloud";
import type { TitleGlobalStats } from "../../ui";

/** Whether the backend knows a won run of this handle without a campfire rest; false on any failure. */
export async function fetchHasIronWillWin(client: CloudClient, handle: string): Promise<boolean> {
  try {
    const { data, error } = await client.rpc("get_player_title_stats", { p_handle: handle });
    if (error || !data || typeof data !== "object") return false;
    return (data as { has_iron_will_win?: unknown }).has_iron_will_win === true;
  } catch {
    return false;
  }
}

/** The community record (the first element of a list answer), or null on an error. */
export async function fetchTitleGlobalStats(client: CloudClient): Promise<TitleGlobalStats | null> {
  try {
    const { data, error } = await client.rpc("get_title_global_stats");
    if (error) {
      console.warn("[achievements] global stats RPC error:", error.message);
      return null;
    }
    const record: unknown = Array.isArray(data) ? data[0] : data;
    return record && typeof record === "object" ? (record as TitleGlobalStats) : null;
  } catch (error) {
    console.warn("[achievements] global stats fetch failed:", error);
    return null;
  }
}
