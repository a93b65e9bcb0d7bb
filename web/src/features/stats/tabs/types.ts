import type { StatsSummary } from "../../../native";
import type { CommunityData } from "../../community";
import type { RunPredicate } from "../useDrillDown";
import type { ReactNode } from "react";

export interface CharacterOption {
  value: string;
  label: string;
  color: string;
  icon: ReactNode;
}

/** What every tab of the personal statistics page receives. */
export interface StatsTabProps {
  stats: StatsSummary | null;
  openDrillDown: (title: string, predicate: RunPredicate) => void;
  compareCommunity: boolean;
  communityData: CommunityData | null;
  communityLoading: boolean;
  communityCardsLoading: boolean;
  communityRelicsLoading: boolean;
  characterOptions: CharacterOption[];
  setCharacters: (characters: string[]) => void;
}
