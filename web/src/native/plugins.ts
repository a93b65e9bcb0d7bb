// Plugin commands of the application shell that the interface uses: the current
// window's operations, the file dialogs and the application's version.
import { invoke, listen, type Unlisten } from "./bridge";

const windowCommand = <T = null>(command: string, args: Record<string, unknown> = {}) =>
  invoke<T>(`plugin:window|${command}`, args);

export const currentWindow = {
  hide: () => windowCommand("hide"),
  minimize: () => windowCommand("minimize"),
  toggleMaximize: () => windowCommand("toggle_maximize"),
  isMaximized: () => windowCommand<boolean>("is_maximized"),
  startDragging: () => windowCommand("start_dragging"),
  close: () => windowCommand("close"),
  setTitle: (title: string) => windowCommand("set_title", { value: title }),
  onResized: (handler: () => void): Promise<Unlisten> => listen("varn://resize", handler),
};

export interface FileFilter {
  name: string;
  extensions: string[];
}

/** The folder picker: the chosen path, or null when the user cancels. */
export function openFolderDialog(title: string): Promise<string | null> {
  return invoke<string | null>("plugin:dialog|open", {
    options: { directory: true, multiple: false, title },
  });
}

/** The save dialog: the chosen path, or null when the user cancels. */
export function saveFileDialog(defaultPath: string, filters: FileFilter[]): Promise<string | null> {
  return invoke<string | null>("plugin:dialog|save", { options: { defaultPath, filters } });
}

export const appVersion = () => invoke<string>("plugin:app|version");
