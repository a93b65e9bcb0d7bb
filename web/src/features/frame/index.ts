// The window's chrome: layout route, title bar, sidebar, toasts and the close flow.
export { Layout } from "./Layout";
export { TitleBar } from "./TitleBar";
export { CloseDialog } from "./CloseDialog";
export { handleCloseRequest } from "./closeFlow";
export { Toast } from "./Toast";
