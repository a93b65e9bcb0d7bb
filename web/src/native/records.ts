// Answers of the native commands the shell reads.
export interface AppConfig {
  steam_id: string;
  profile: string;
  custom_history_path?: string;
}

export type InitStatus =
  | { status: "ready"; config: AppConfig }
  | { status: "choose_steam_id"; steam_ids: string[] }
  | { status: "choose_profile"; steam_id: string; profiles: string[] }
  | { status: "no_steam_ids" };

export interface RunsPage {
  runs: { timestamp: number }[];
  total: number;
}
