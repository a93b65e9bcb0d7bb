// Mirrors the "varn_" and "sb-" keys of local storage to the native backup file, and
// puts missing keys back at start (the start-up guard may have wiped the web view's data).
import { useEffect } from "react";
import { invoke } from "../../native";
import { BACKED_UP_PREFIXES } from "../../common/storageKeys";
import { logUnhandledRejection } from "../diagnostics";

export { BACKED_UP_PREFIXES };

export function isBackedUpKey(key: string): boolean {
  return BACKED_UP_PREFIXES.some((prefix) => key.startsWith(prefix));
}

export function collectBackedUpKeys(): Record<string, string> {
  const data: Record<string, string> = {};
  for (let i = 0; i < localStorage.length; i++) {
    const key = localStorage.key(i);
    if (!key || !isBackedUpKey(key)) continue;
    const value = localStorage.getItem(key);
    if (value !== null) data[key] = value;
  }
  return data;
}

export function flushStorageBackup(): void {
  invoke("save_local_storage", { data: collectBackedUpKeys() }).catch((error: unknown) => {
    console.warn("[storage-backup] flush failed:", error);
  });
}

/** Writes every backed-up key that local storage lacks; answers how many. */
export async function restoreStorageBackup(): Promise<number> {
  let restored = 0;
  try {
    const backup = await invoke("load_local_storage");
    for (const [key, value] of Object.entries(backup ?? {})) {
      if (value === null || localStorage.getItem(key) !== null) continue;
      localStorage.setItem(key, value);
      restored += 1;
    }
  } catch (error) {
    console.warn("[storage-backup] restore failed:", error);
    return 0;
  }
  if (restored > 0) console.log(`[storage-backup] Restored ${restored} keys from backup`);
  return restored;
}

let intercepting = false;

function interceptStorageWrites(): void {
  if (intercepting) return;
  intercepting = true;
  const proto = Storage.prototype;
  const setItem = proto.setItem;
  const removeItem = proto.removeItem;
  // Patched on the prototype so every holder of the storage object is covered; only
  // local storage is mirrored. A refused write throws before the flush.
  proto.setItem = function (this: Storage, key: string, value: string) {
    setItem.call(this, key, value);
    if (this === window.localStorage && isBackedUpKey(String(key))) flushStorageBackup();
  };
  proto.removeItem = function (this: Storage, key: string) {
    removeItem.call(this, key);
    if (this === window.localStorage && isBackedUpKey(String(key))) flushStorageBackup();
  };
}

let started: Promise<void> | null = null;

/** Restore, start report, full backup, interception, reload when a key came back; once per page load. */
export function startStorageBackup(reload: () => void = () => window.location.reload()): Promise<void> {
  started ??= (async () => {
    const restored = await restoreStorageBackup();
    invoke("mark_startup_success").catch(logUnhandledRejection);
    flushStorageBackup();
    interceptStorageWrites();
    if (restored > 0) reload();
  })();
  return started;
}

export function useStorageBackup(): void {
  useEffect(() => {
    void startStorageBackup();
  }, []);
}
