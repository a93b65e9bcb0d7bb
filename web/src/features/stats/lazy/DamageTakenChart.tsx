// Damage taken by encounter with translated labels and localized names.
import { memo, useMemo } from "react";
import { useTranslation } from "../../../i18n/react";
import { gameNamesStore, powerNamesStore } from "../../catalogue";
import { useMonsterLabels } from "../../entities";
import { DamageTakenBars, type DamageTakenBarsProps } from "../../../ui/charts/DamageTakenBars";

type Props = Pick<DamageTakenBarsProps, "data" | "communityDamage">;

const ENCOUNTER_TYPES = ["boss", "elite", "combat", "normal", "event", "shop", "rest", "treasure", "ancient"] as const;

function DamageTakenChart({ data, communityDamage }: Props) {
  const { t } = useTranslation();
  const gameNames = gameNamesStore((state) => state.names);
  const powerNames = powerNamesStore((state) => state.names);
  const monsterLabels = useMonsterLabels();
  const labels = useMemo(
    () => ({
      title: t("stats_run.damage_taken_by_encounter"),
      encounterTypes: Object.fromEntries(ENCOUNTER_TYPES.map((type) => [type, t(`stats_run.label_${type}`)])),
      monsterLabels,
    }),
    // The monster labels are a new object each render but change only with the language.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [t],
  );
  return <DamageTakenBars data={data} communityDamage={communityDamage} gameNames={gameNames} powerNames={powerNames} labels={labels} />;
}

export default memo(DamageTakenChart);
