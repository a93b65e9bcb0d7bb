// The catalogue lookups the run detail adapters use: the built-in catalogue, or another one
// (the real game data in the test that walks generated runs) given by a provider.
import { createContext, useContext, type ReactNode } from "react";
import { CATALOGUE, createLookups, IMAGE_SITE_ROOT, type Lookups } from "../catalogue";

const BUILT_IN: Lookups = createLookups(CATALOGUE, { imageSiteRoot: IMAGE_SITE_ROOT });
const LookupsContext = createContext<Lookups>(BUILT_IN);

export function RunDetailLookupsProvider({ lookups, children }: { lookups: Lookups; children: ReactNode }) {
  return <LookupsContext.Provider value={lookups}>{children}</LookupsContext.Provider>;
}

export const useRunDetailLookups = (): Lookups => useContext(LookupsContext);
