// The JSON records the native side answers with, as the interface reads them. Keys are
// snake_case as sent; integers arrive as JSON numbers. A `result` is always one of
// "win", "loss" or "abandon".

/** A JSON value carried through unchanged (potions of a player, event variables, raw run files). */
export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

export type RunResult = "win" | "loss" | "abandon";

// ---- configuration and start-up ----

export interface AppConfig {
  steam_id: string;
  profile: string;
  /** Present only for a folder the user chose. */
  custom_history_path?: string;
}

export type InitStatus =
  | { status: "ready"; config: AppConfig }
  | { status: "choose_steam_id"; steam_ids: string[] }
  | { status: "choose_profile"; steam_id: string; profiles: string[] }
  | { status: "no_steam_ids" };

/** Each key is left out when not set. */
export interface UpdatePrefs {
  dismissed_version?: string;
  close_behavior?: string;
}

export interface LocalDataExport {
  config: AppConfig | null;
  update_prefs: UpdatePrefs;
}

export interface RunDirectoryInfo {
  path: string;
  file_count: number;
}

export type AppEnvironment = "portable" | "installed";

// ---- runs ----

export interface RunSummary {
  /** The run id: the run file's name, also read as the run's time in seconds since 1970. */
  timestamp: number;
  character: string;
  characters: string[];
  player_count: number;
  ascension: number;
  game_mode: string;
  modifiers: string[];
  result: RunResult;
  killed_by: string;
  killed_by_type: string;
  acts: string[];
  acts_reached: number;
  last_act: string;
  final_hp: number;
  final_max_hp: number;
  final_gold: number;
  total_gold_gained: number;
  /** Seconds, as the run file gives it. */
  run_time: number;
  seed: string;
  build_id: string;
  win: boolean;
  /** Present, and true, only on the oldest win of each character and ascension in a runs page. */
  first_ascension_clear?: true;
}

export interface Enchantment {
  id: string;
  amount: number;
}

/** A card of a deck, and a card named in a choice, reward or removal. */
export interface DeckCard {
  id: string;
  floor_added_to_deck: number | null;
  current_upgrade_level: number | null;
  enchantment: Enchantment | null;
}
export type CardRef = DeckCard;

export interface PlayerRelic {
  id: string;
  floor_added_to_deck: number | null;
}

export interface Player {
  character: string;
  deck: DeckCard[];
  id: number;
  max_potion_slot_count: number;
  /** The run file's own values: a potion id, or an object with an `id`. */
  potions: JsonValue[];
  relics: PlayerRelic[];
}

export interface LocalizedText {
  key: string;
  table: string;
}

export interface CardChoice {
  card: CardRef;
  was_picked: boolean;
}

export interface RelicChoice {
  choice: string;
  was_picked: boolean;
}
export type PotionChoice = RelicChoice;

export interface AncientChoice {
  TextKey: string;
  title: LocalizedText | null;
  was_chosen: boolean;
}

export interface EventChoice {
  title: LocalizedText | null;
  variables: JsonValue | null;
}

export interface PlayerStats {
  player_id: number;
  current_hp: number;
  max_hp: number;
  current_gold: number;
  damage_taken: number;
  hp_healed: number;
  gold_gained: number;
  gold_spent: number;
  gold_lost: number;
  gold_stolen: number;
  max_hp_gained: number;
  max_hp_lost: number;
  card_choices: CardChoice[];
  cards_gained: CardRef[];
  relic_choices: RelicChoice[];
  ancient_choice: AncientChoice[];
  event_choices: EventChoice[];
  rest_site_choices: string[];
  potion_choices: PotionChoice[];
  potion_used: string[];
  upgraded_cards: string[];
  cards_removed: CardRef[];
}

export interface Room {
  model_id: string | null;
  monster_ids: string[];
  room_type: string;
  turns_taken: number;
}

export interface MapPoint {
  map_point_type: string;
  /** The local player's entry only, or empty. */
  player_stats: PlayerStats[];
  rooms: Room[];
}

export interface RunDetail {
  /** Never carries `first_ascension_clear`. */
  summary: Omit<RunSummary, "first_ascension_clear">;
  /** The local player only; empty when the run has no players. */
  players: Player[];
  /** One list of map points per act. */
  map_point_history: MapPoint[][];
}

export interface FilterOptions {
  characters: string[];
  ascensions: number[];
  acts: string[];
  /** Newest first. */
  build_versions: string[];
}

export interface RunsPage {
  /** The runs that pass the filter, newest first. */
  runs: RunSummary[];
  /** All cached runs, whatever the filter. */
  total: number;
  filter_options: FilterOptions;
}

/** The run filter: an absent key, null or an empty list sets no condition. */
export interface StatsFilter {
  characters?: string[];
  ascension_min?: number | null;
  ascension_max?: number | null;
  game_mode?: string[];
  /** "solo", "multi"; any other text sets no condition. */
  player_count?: string | null;
  results?: RunResult[];
  date_from?: number | null;
  date_to?: number | null;
  /** One act id; empty text sets no condition. */
  last_act?: string | null;
  build_versions?: string[];
}

// ---- statistics ----

export interface CharacterStat {
  character: string;
  total: number;
  wins: number;
  losses: number;
  abandons: number;
  /** Percent. */
  winrate: number;
}

export interface AscensionStat {
  ascension: number;
  total: number;
  wins: number;
  winrate: number;
}

export interface CharacterAscensionStat {
  character: string;
  ascension: number;
  total: number;
  wins: number;
  winrate: number;
}

export interface PeriodStat {
  /** YYYY-MM-DD, GGGG-Www or YYYY-MM, in UTC. */
  period: string;
  total: number;
  wins: number;
  losses: number;
  abandons: number;
}

export interface KillerStat {
  name: string;
  encounter_type: string;
  count: number;
  character: string;
  last_act: string;
}

export interface EncounterDamageStat {
  name: string;
  encounter_type: string;
  avg_damage: number;
  total_damage: number;
  encounter_count: number;
  monster_ids: string[];
}

export interface ActDeathStat {
  act: string;
  encounter_type: string;
  count: number;
}

export interface DeathHpPoint {
  /** The maximum HP at the run's end, not the HP. */
  final_max_hp: number;
  result: RunResult;
}

export interface CardPickStat {
  card_id: string;
  character: string;
  upgraded: boolean;
  offered: number;
  picked: number;
  pick_rate: number;
}

export interface DeckSizePoint {
  size: number;
  result: RunResult;
}

export interface DeckCardStat {
  card_id: string;
  character: string;
  upgraded: boolean;
  in_wins: number;
  in_losses: number;
  total_wins: number;
  total_losses: number;
}

export interface RelicStat {
  relic_id: string;
  character: string;
  count: number;
  runs_with: number;
  wins_with: number;
}

export interface PotionStat {
  potion_id: string;
  obtained: number;
  used: number;
}

export interface ActHpStat {
  /** Counted from 0. */
  act_index: number;
  result: RunResult;
  avg_hp: number;
  run_count: number;
}

export interface ActGoldStat {
  act_index: number;
  result: RunResult;
  avg_gained: number;
  avg_spent: number;
  avg_lost: number;
  avg_stolen: number;
}

export interface RunDurationPoint {
  /** Seconds, despite the name. */
  run_time_ms: number;
  result: RunResult;
}

export interface StatsSummary {
  total_runs: number;
  total_wins: number;
  total_losses: number;
  total_abandons: number;
  /** Percent; a float written null by the native side when not finite. */
  winrate: number;
  /** Seconds, despite the name. */
  avg_run_time_ms: number;
  max_ascension: number;
  most_played_character: string;
  current_win_streak: number;
  best_win_streak: number;
  by_character: CharacterStat[];
  by_ascension: AscensionStat[];
  by_character_ascension: CharacterAscensionStat[];
  by_day: PeriodStat[];
  by_week: PeriodStat[];
  by_month: PeriodStat[];
  top_killed_by: KillerStat[];
  damage_taken_by_encounter: EncounterDamageStat[];
  deaths_by_act: ActDeathStat[];
  death_hp: DeathHpPoint[];
  card_picks: CardPickStat[];
  deck_sizes: DeckSizePoint[];
  deck_cards: DeckCardStat[];
  relic_stats: RelicStat[];
  potion_stats: PotionStat[];
  hp_by_act: ActHpStat[];
  gold_by_act: ActGoldStat[];
  run_durations: RunDurationPoint[];
}
