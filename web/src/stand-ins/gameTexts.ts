// The game-text loaders now come from the catalogue.
export { useCardDescriptionsLoader, useGameNamesLoader } from "../features/catalogue";
