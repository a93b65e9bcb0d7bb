// Entity drawings bound to the application: the built-in catalogue, the game-text stores and
// the translated labels.
import { lazy } from "react";

export { EntitiesProvider, BUILT_IN_ENTITY_CATALOGUE, entityCatalogueOf } from "./binding";
export {
  CARD_TYPE_LABEL_KEYS,
  CardTooltip,
  CardTooltipContent,
  MonsterTooltip,
  PotionTooltip,
  RelicTooltip,
  useMonsterLabels,
} from "./tooltips";

/** The gallery of every entity drawing: compiled into test builds only (null otherwise). */
export const GalleryPage = import.meta.env.VITE_VARN_TEST_BUILD === "1" ? lazy(() => import("./Gallery")) : null;
