// The persistent diagnostic log and its export.
export {
  appendLogEntry,
  createLogger,
  exportLogs,
  formatLogsAsText,
  getLogEntries,
  installGlobalErrorHandlers,
  loadLogEntries,
  logUnhandledRejection,
  type ExportOutcome,
  type LogEntry,
  type Logger,
} from "./logger";
