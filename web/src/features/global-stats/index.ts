// The community's statistics: the global page with its tabs and one page per character.
export { GlobalStatsPage, GLOBAL_STATS_TABS } from "./GlobalStatsPage";
export { CharacterStatsPage } from "./CharacterStatsPage";
export {
  CHAR_RPC_KEY,
  CHAR_STATS_KEY,
  COMMUNITY_SNAPSHOT_KEY,
  DECK_SIZE_BRUSH_KEY,
  readCommunitySnapshot,
  readKeyedCache,
  writeCommunitySnapshot,
  writeKeyedCache,
} from "./cache";
