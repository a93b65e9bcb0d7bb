/** Interface tables: sections of keys to texts, two levels deep. */
export type UiTable = Record<string, Record<string, string>>;

/** Flat table of texts (achievements use single-brace placeholders). */
export type FlatTable = Record<string, string>;

export interface GameTable {
  card_type: FlatTable;
}

/** The three tables every language supplies. */
export interface LocaleTables {
  uiStrings: UiTable;
  achievementStrings: FlatTable;
  gameStrings: GameTable;
}
