// The native side as the interface sees it: the typed command bridge, the shell's
// plugin calls and the records the commands answer with.
export { invoke, listen, setRejectionSink, subscribe, type EventHandler, type NativeEvent, type Unlisten } from "./bridge";
export { appVersion, currentWindow, openFolderDialog, openRunFolderDialog, saveFileDialog } from "./plugins";
export { createAppInfo, type AppInfo } from "./appInfo";
export type * from "./commands";
export type * from "./records";
