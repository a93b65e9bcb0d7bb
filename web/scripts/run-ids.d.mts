export function generatedRunIds(
  dataFolder: string,
  options?: { count?: number; seed?: number },
): Record<string, string[]>;
export function folderExists(path: string): boolean;
