// Every call the interface makes through the bridge, with its arguments (camelCase, as
// sent) and its answer: the application's own commands by bare name, the shell's
// plugin commands as "plugin:<module>|<command>". `invoke` and `listen` check calls
// against these maps.
import type {
  AppConfig,
  AppEnvironment,
  InitStatus,
  JsonValue,
  LocalDataExport,
  RunDetail,
  RunDirectoryInfo,
  RunsPage,
  RunSummary,
  StatsFilter,
  StatsSummary,
} from "./records";

/** A command without arguments. */
type NoArgs = Record<string, never>;

interface Command<Args, Answer> {
  args: Args;
  answer: Answer;
}

/** The stored close behaviour: what the close dialog and settings write. */
export type CloseBehavior = "minimize" | "quit";

export interface OwnCommands {
  // run library and run queries
  initialize: Command<NoArgs, InitStatus>;
  reset_to_auto_detect: Command<NoArgs, InitStatus>;
  get_profiles: Command<{ steamId: string }, string[]>;
  save_user_config: Command<{ steamId: string; profile: string }, AppConfig>;
  save_custom_path: Command<{ path: string }, AppConfig>;
  get_all_runs: Command<NoArgs, RunSummary[]>;
  get_runs_page: Command<{ filter: StatsFilter | null }, RunsPage>;
  get_run_detail: Command<{ timestamp: number }, RunDetail>;
  /** The run file's own document, object keys possibly reordered. */
  get_raw_run_data: Command<{ timestamp: number }, JsonValue>;
  get_stats_summary: Command<{ filter: StatsFilter | null }, StatsSummary>;
  get_runs_for_relic: Command<{ relicId: string }, RunSummary[]>;
  get_run_directory_info: Command<NoArgs, RunDirectoryInfo>;
  is_portable: Command<NoArgs, boolean>;
  get_app_environment: Command<NoArgs, AppEnvironment>;
  // window, tray and closing
  set_tray_label: Command<{ minimizeLabel: string; quitLabel: string }, null>;
  ack_close_request: Command<NoArgs, null>;
  force_quit: Command<NoArgs, null>;
  // preferences, start-up and local storage
  /** Any stored text, or null; only "minimize" and "quit" mean something. */
  get_close_behavior: Command<NoArgs, string | null>;
  set_close_behavior: Command<{ behavior: CloseBehavior | null }, null>;
  get_dismissed_version: Command<NoArgs, string | null>;
  set_dismissed_version: Command<{ version: string }, null>;
  clear_dismissed_version: Command<NoArgs, null>;
  mark_startup_success: Command<NoArgs, null>;
  load_local_storage: Command<NoArgs, Record<string, string>>;
  save_local_storage: Command<{ data: Record<string, string> }, null>;
  // export and sign-in
  export_local_data: Command<NoArgs, LocalDataExport>;
  write_export_file: Command<{ path: string; content: string }, null>;
  start_oauth_server: Command<NoArgs, number>;
}

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  directory?: boolean;
  multiple?: boolean;
  title?: string;
  defaultPath?: string;
}

export interface SaveDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: FileFilter[];
}

export interface MessageOptions {
  message: string;
  title?: string;
  kind?: "info" | "warning" | "error";
}

/** What the updater's check answers when an update exists. */
export interface FoundUpdate {
  rid: number;
  version: string;
  body?: string | null;
  date?: string | null;
  currentVersion?: string;
}

export interface PluginCommands {
  "plugin:window|start_dragging": Command<NoArgs, null>;
  "plugin:window|toggle_maximize": Command<NoArgs, null>;
  "plugin:window|minimize": Command<NoArgs, null>;
  "plugin:window|close": Command<NoArgs, null>;
  "plugin:window|hide": Command<NoArgs, null>;
  "plugin:window|is_maximized": Command<NoArgs, boolean>;
  "plugin:window|set_title": Command<{ value: string }, null>;
  "plugin:dialog|open": Command<{ options: OpenDialogOptions }, string | null>;
  "plugin:dialog|save": Command<{ options: SaveDialogOptions }, string | null>;
  "plugin:dialog|message": Command<MessageOptions, null>;
  "plugin:dialog|confirm": Command<MessageOptions, boolean>;
  "plugin:dialog|ask": Command<MessageOptions, boolean>;
  "plugin:app|version": Command<NoArgs, string>;
  "plugin:opener|open_url": Command<{ url: string }, null>;
  "plugin:process|restart": Command<NoArgs, null>;
  "plugin:process|exit": Command<{ code?: number }, null>;
  "plugin:updater|check": Command<NoArgs, FoundUpdate | null>;
  "plugin:updater|download_and_install": Command<{ rid: number }, null>;
}

export type Commands = OwnCommands & PluginCommands;
export type CommandName = keyof Commands;
export type CommandArgs<K extends CommandName> = Commands[K]["args"];
export type CommandAnswer<K extends CommandName> = Commands[K]["answer"];

/** The download's progress as the updater reports it. */
export type UpdateProgress =
  | { event: "Started"; data?: { contentLength?: number | null } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

/** Native events and their payloads. */
export interface Events {
  "runs-updated": null;
  "close-requested": null;
  /** The authorisation code, not percent-decoded. */
  "oauth-callback": string;
  "varn://resize": { width: number; height: number };
  "varn://update-progress": UpdateProgress;
}
export type EventName = keyof Events;
