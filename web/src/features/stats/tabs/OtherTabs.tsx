// The cards and relics tabs live in their own files; the page still reaches them here.
export { CardsTab } from "./CardsTab";
export { RelicsTab } from "./RelicsTab";
