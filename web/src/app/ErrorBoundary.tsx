import { Component, type ErrorInfo, type ReactNode } from "react";
import type { TFunction } from "i18next";
import { asError } from "../common/errors";
import { Button } from "../ui";
import { useTranslation } from "../i18n/react";
import { createLogger, exportLogs, type ExportOutcome } from "../features/diagnostics";
import { App } from "./App";

const log = createLogger("ErrorBoundary");

const ENGLISH = {
  "error_boundary.title": "Something went wrong",
  "error_boundary.description":
    "An unexpected error occurred. Export the logs below before restarting to help diagnose the issue.",
  "error_boundary.export_logs": "Export logs",
  "error_boundary.restart": "Restart",
  "settings.export_logs_success": "Logs exported successfully",
  "settings.export_logs_error": "Failed to export logs",
  "settings.export_logs_empty": "No logs to export",
} as const;

type ScreenKey = keyof typeof ENGLISH;

const STATUS_KEY: Record<ExportOutcome, ScreenKey> = {
  success: "settings.export_logs_success",
  error: "settings.export_logs_error",
  empty: "settings.export_logs_empty",
};

interface Props {
  t?: TFunction;
  children?: ReactNode;
  /** How Restart reloads the page. */
  reload?: () => void;
}

interface State {
  hasError: boolean;
  error: Error | null;
  exportStatus: ExportOutcome | null;
}

export class ErrorBoundary extends Component<Props, State> {
  state: State = { hasError: false, error: null, exportStatus: null };

  static getDerivedStateFromError(error: unknown): Partial<State> {
    return { hasError: true, error: asError(error) };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    const caught = asError(error);
    log.error(caught.message, caught.stack ?? "", info.componentStack ?? "");
  }

  private text(key: ScreenKey): string {
    const translated = this.props.t?.(key);
    return typeof translated === "string" && translated !== "" && translated !== key ? translated : ENGLISH[key];
  }

  private exportLogs = async () => {
    const outcome = await exportLogs();
    if (outcome) this.setState({ exportStatus: outcome });
  };

  private restart = () => {
    this.setState({ hasError: false, error: null });
    (this.props.reload ?? (() => window.location.reload()))();
  };

  render() {
    if (!this.state.hasError) return this.props.children;
    const { error, exportStatus } = this.state;
    return (
      <div className="flex h-screen flex-col items-center justify-center gap-4 bg-gray-900 p-8 text-gray-100">
        <h1 className="text-2xl font-semibold">{this.text("error_boundary.title")}</h1>
        <p className="max-w-lg text-center text-sm text-gray-400">{this.text("error_boundary.description")}</p>
        <pre className="max-h-48 max-w-2xl overflow-auto rounded bg-gray-950 p-3 font-mono text-xs text-red-300">
          {error?.message}
        </pre>
        <div className="flex gap-3">
          <Button size="lg" onClick={() => void this.exportLogs()}>
            {this.text("error_boundary.export_logs")}
          </Button>
          <Button variant="primary" size="lg" onClick={this.restart}>
            {this.text("error_boundary.restart")}
          </Button>
        </div>
        {exportStatus && <p className="text-sm text-gray-400">{this.text(STATUS_KEY[exportStatus])}</p>}
      </div>
    );
  }
}

export function TranslatedErrorBoundary() {
  const { t } = useTranslation();
  return (
    <ErrorBoundary t={t}>
      <App />
    </ErrorBoundary>
  );
}
