// Binds the entity components to a catalogue: the built-in one for the application, any
// other (the hand-made fixture) where a page asks for it.
import type { ReactNode } from "react";
import { CATALOGUE, createLookups, IMAGE_SITE_ROOT, type Catalogue } from "../catalogue";
import { EntityCatalogueProvider, type EntityCatalogue } from "../../ui";

export function entityCatalogueOf(cat: Catalogue, imageSiteRoot: string): EntityCatalogue {
  const lookups = createLookups(cat, { imageSiteRoot });
  const power = (key: string) => (Object.hasOwn(cat.POWER_DATA, key) ? cat.POWER_DATA[key] : undefined);
  return {
    ...lookups,
    powerType: (key) => power(key)?.type ?? null,
    powerImageUrl: (key) => {
      const path = power(key)?.image_url;
      return imageSiteRoot && path ? imageSiteRoot + path : null;
    },
    isBetaEntity: (section, id) => {
      const table = (cat.BETA_DATA as Record<string, Record<string, unknown> | undefined>)[section];
      return Boolean(table && id && Object.hasOwn(table, id));
    },
    DESCRIPTION_KEYWORDS: cat.DESCRIPTION_KEYWORDS,
  };
}

export const BUILT_IN_ENTITY_CATALOGUE: EntityCatalogue = entityCatalogueOf(CATALOGUE, IMAGE_SITE_ROOT);

/** The built-in catalogue for every entity component below it. */
export function EntitiesProvider({ children }: { children: ReactNode }) {
  return <EntityCatalogueProvider catalogue={BUILT_IN_ENTITY_CATALOGUE}>{children}</EntityCatalogueProvider>;
}
