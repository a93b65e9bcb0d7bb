// Types of the probe session helper for the web tests.
export const PROBE: string;
export const probeBuilt: boolean;

export class ProbeSession {
  constructor(appdata: string);
  call(name: string, args?: Record<string, unknown>): Promise<unknown>;
  close(): void;
}

export function openProbeOnRuns(options: { count: number; seed: number; multiplayerShare?: number }): Promise<{
  session: ProbeSession;
  close(): void;
}>;
