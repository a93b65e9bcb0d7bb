import { useEffect, useState, type Dispatch, type SetStateAction } from "react";

/**
 * State kept as JSON under a local-storage key. Read once at mount (missing, unreadable or
 * rejected by the normaliser gives the default), written after every change. The key must
 * not change while the component lives.
 */
export function useLocalStorageState<T>(
  key: string,
  defaultValue: T,
  normalize?: (value: T) => T,
): [T, Dispatch<SetStateAction<T>>] {
  const [value, setValue] = useState<T>(() => {
    try {
      const stored = localStorage.getItem(key);
      const value = stored === null ? defaultValue : (JSON.parse(stored) as T);
      return normalize ? normalize(value) : value;
    } catch {
      return defaultValue;
    }
  });

  useEffect(() => {
    try {
      localStorage.setItem(key, JSON.stringify(value));
    } catch {
      // a refused write (full quota) is dropped
    }
  }, [key, value]);

  return [value, setValue];
}
