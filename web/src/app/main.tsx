// Boot order: the persistent log, the cloud client, translation, the global error
// handlers, then the React root. Modules evaluate in the order imported: the logger reads
// the stored log and the cloud client is made before translation reads the language.
import { installGlobalErrorHandlers } from "../features/diagnostics";
import "../features/cloud";
import { i18n } from "../i18n/react";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { I18nextProvider } from "react-i18next";
import { TranslatedErrorBoundary } from "./ErrorBoundary";
import "../index.css";

installGlobalErrorHandlers();

// The window opens on the entry document itself; the routes start at "/".
if (window.location.pathname === "/index.html") {
  window.history.replaceState(window.history.state, "", "/" + window.location.search + window.location.hash);
}

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <I18nextProvider i18n={i18n}>
      <TranslatedErrorBoundary />
    </I18nextProvider>
  </StrictMode>,
);
