// The cards and relics tabs live in their own files; this entry keeps the page's import.
export { CardsTab } from "./CardsTab";
export { RelicsTab } from "./RelicsTab";
