// Plugin commands of the application shell that the interface uses: the current
// window's operations, the file dialogs and the application's version.
import { invoke, subscribe, type Unlisten } from "./bridge";
import type { FileFilter } from "./commands";

export type { FileFilter };

export const currentWindow = {
  hide: () => invoke("plugin:window|hide"),
  minimize: () => invoke("plugin:window|minimize"),
  toggleMaximize: () => invoke("plugin:window|toggle_maximize"),
  isMaximized: () => invoke("plugin:window|is_maximized"),
  startDragging: () => invoke("plugin:window|start_dragging"),
  close: () => invoke("plugin:window|close"),
  setTitle: (title: string) => invoke("plugin:window|set_title", { value: title }),
  /** Answers the cleanup that ends the subscription. */
  onResized: (handler: () => void): Unlisten => subscribe("varn://resize", handler),
};

/** The folder picker: the chosen path, or null when the user cancels. */
export function openFolderDialog(title: string): Promise<string | null> {
  return invoke("plugin:dialog|open", { options: { directory: true, multiple: false, title } });
}

/** The folder picker for a history folder of run files (its title is English in every language). */
export const openRunFolderDialog = () => openFolderDialog("Select folder containing .run files");

/** The save dialog: the chosen path, or null when the user cancels. */
export function saveFileDialog(defaultPath: string, filters: FileFilter[]): Promise<string | null> {
  return invoke("plugin:dialog|save", { options: { defaultPath, filters } });
}

export const appVersion = () => invoke("plugin:app|version");
