import type { RunSummary } from "../../native";

/** A complete run record for tests; the run id is also its time in seconds. */
export function makeRun(fields: Partial<RunSummary> & { timestamp: number }): RunSummary {
  return {
    character: "CHARACTER.IRONCLAD",
    characters: [fields.character ?? "CHARACTER.IRONCLAD"],
    player_count: 1,
    ascension: 0,
    game_mode: "standard",
    modifiers: [],
    result: "loss",
    killed_by: "",
    killed_by_type: "",
    acts: ["ACT.ACT_I"],
    acts_reached: 1,
    last_act: "ACT.ACT_I",
    final_hp: 0,
    final_max_hp: 80,
    final_gold: 99,
    total_gold_gained: 250,
    run_time: 1200,
    seed: "SEED",
    build_id: "v0.99.1",
    win: fields.result === "win",
    ...fields,
  };
}
