export { default } from "../charts/WinrateByAscensionChart";
