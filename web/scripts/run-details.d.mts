// Types of the generated run details for the run detail page's walk.
import type { RunDetail } from "../src/native/records";

export function probePath(env?: Record<string, string | undefined>): string | null;
export function probeExists(path: string | null): path is string;
export function generatedDetails(dataFolder: string, probe: string, args: string[]): { file: string; detail: RunDetail }[];
