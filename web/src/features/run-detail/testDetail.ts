// A run detail for the page tests: one act with a fight, a shop and an event, a deck and relics.
import type { RunDetail } from "../../native";
import { makeRun } from "../history/testRuns";
import { card, point } from "../../ui/runDetail/testPoints";

export function makeDetail(timestamp: number, character = "CHARACTER.IRONCLAD"): RunDetail {
  const { first_ascension_clear: _, ...summary } = makeRun({ timestamp, character, killed_by: "ENCOUNTER.FX_SLIMES_NORMAL", killed_by_type: "monster", seed: `SEED${timestamp}` });
  return {
    summary,
    players: [
      {
        character,
        deck: [card("CARD.FX_STRIKE"), card("CARD.FX_SPARK", { floor: 2 })],
        id: 1,
        max_potion_slot_count: 3,
        potions: ["POTION.FX_TONIC"],
        relics: [{ id: "RELIC.FX_CHARM", floor_added_to_deck: 1 }],
      },
    ],
    map_point_history: [
      [
        point("monster", { damage_taken: 12, card_choices: [{ card: card("CARD.FX_SPARK"), was_picked: true }] }, [{ model_id: "ENCOUNTER.FX_SLIMES_NORMAL", turns_taken: 3 }]),
        point("rest_site", { rest_site_choices: ["HEAL"], hp_healed: 20 }),
        point("unknown", { event_choices: [{ title: { key: "FX_CAVE.pages.INITIAL.options.ENTER.title", table: "events" }, variables: null }] }, [{ model_id: "EVENT.FX_CAVE" }]),
        point("treasure", { relic_choices: [{ choice: "RELIC.FX_CHARM", was_picked: true }] }),
        point("boss", { potion_used: ["POTION.FX_TONIC"], current_hp: 0 }, [{ model_id: "ENCOUNTER.FX_SLIMES_NORMAL" }]),
      ],
    ],
  };
}
