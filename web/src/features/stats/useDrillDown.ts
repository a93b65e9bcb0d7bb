// The drill-down of a statistics page: the runs behind a clicked figure, taken from every
// cached run (fetched once, at the first drill-down, and kept).
import { useCallback, useRef, useState } from "react";
import { invoke, type RunSummary } from "../../native";

export interface DrillDownState {
  title: string;
  runs: RunSummary[] | null;
  variant: "runs";
}

export type RunPredicate = (run: RunSummary) => boolean;

export function useDrillDown() {
  const [drillDown, setDrillDown] = useState<DrillDownState | null>(null);
  const allRuns = useRef<RunSummary[] | null>(null);
  const opened = useRef(0);

  const openDrillDown = useCallback((title: string, predicate: RunPredicate) => {
    const id = ++opened.current;
    if (allRuns.current) {
      setDrillDown({ title, runs: allRuns.current.filter(predicate), variant: "runs" });
      return;
    }
    setDrillDown({ title, runs: null, variant: "runs" });
    invoke("get_all_runs", {}).then(
      (runs) => {
        allRuns.current = runs;
        if (id === opened.current) setDrillDown({ title, runs: runs.filter(predicate), variant: "runs" });
      },
      () => {
        if (id === opened.current) setDrillDown(null);
      },
    );
  }, []);

  const closeDrillDown = useCallback(() => {
    opened.current++;
    setDrillDown(null);
  }, []);

  return { drillDown, openDrillDown, closeDrillDown };
}

/** Killed-by ids as the drill-down compares them: blanks as "_", upper case. */
export function killedByKey(id: string): string {
  return id.replaceAll(" ", "_").toUpperCase();
}

export const byCharacter = (character: string): RunPredicate => (run) => run.character === character;

export const killedBy = (id: string): RunPredicate => {
  const key = killedByKey(id);
  return (run) => run.killed_by !== "" && run.killed_by.includes(key);
};

export const killedByNoneOf = (ids: readonly string[]): RunPredicate => (run) =>
  run.killed_by !== "" && !ids.some((id) => run.killed_by.includes(id));
