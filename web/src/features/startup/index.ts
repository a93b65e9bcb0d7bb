// From launch to a ready run configuration: the start-up dialogs and the local-storage backup.
export { Loader } from "./Loader";
export { useStorageBackup } from "./storageBackup";
