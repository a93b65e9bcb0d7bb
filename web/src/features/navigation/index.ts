// Crumbs, back and forward through visited pages, and stepping between runs.
export { HistorySync, NavigationBar } from "./NavigationBar";
export { navigationHistoryStore, resetNavigationHistory } from "./navigationHistoryStore";
export { runOrderStore } from "./runOrderStore";
