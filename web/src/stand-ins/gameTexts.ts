// The game catalogue's text loaders; the catalogue is not built yet, so nothing loads.
export function useGameNamesLoader(): void {}

export function useCardDescriptionsLoader(): void {}
