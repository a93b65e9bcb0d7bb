// The ascension chart with its translated labels, names and the stored mode; rendered
// directly by the global page and through a lazy module by the personal one.
import { memo, useMemo } from "react";
import { useTranslation } from "../../../i18n/react";
import { useLocalStorageState } from "../../../common/useLocalStorageState";
import { ASCENSION_CHART_MODE_KEY } from "../../../common/storageKeys";
import { gameNamesStore } from "../../catalogue";
import {
  WinrateByAscensionLines,
  type AscensionChartMode,
  type CharacterAscensionRow,
  type CommunityAscensionRow,
} from "../../../ui/charts/WinrateByAscensionLines";

interface Props {
  byAscension: readonly { ascension: number }[];
  byCharacterAscension: readonly CharacterAscensionRow[];
  communityWinrates?: readonly CommunityAscensionRow[] | null;
}

const normalizeMode = (mode: AscensionChartMode): AscensionChartMode => (mode === "split" ? "split" : "merged");

function WinrateByAscensionChart({ byAscension, byCharacterAscension, communityWinrates }: Props) {
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const [mode, setMode] = useLocalStorageState<AscensionChartMode>(ASCENSION_CHART_MODE_KEY, "merged", normalizeMode);
  const labels = useMemo(
    () => ({
      title: t("overview.chart_by_ascension"),
      modeMerged: t("overview.ascension_merged"),
      modeSplit: t("overview.ascension_split"),
      tooltipAscension: (label: number | string) => t("overview.tooltip_ascension", { label }),
      tooltipRuns: (count: number) => t("overview.tooltip_runs", { count }),
      communityLabel: t("overview.community_label"),
    }),
    [t],
  );
  return (
    <WinrateByAscensionLines
      byAscension={byAscension}
      byCharacterAscension={byCharacterAscension}
      communityWinrates={communityWinrates}
      gameNames={gameNames}
      mode={mode}
      onModeChange={setMode}
      labels={labels}
    />
  );
}

export default memo(WinrateByAscensionChart);
