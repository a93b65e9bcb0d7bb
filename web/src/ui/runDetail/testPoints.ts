// Small builders of map points for the run detail tests: only the fields a case names.
import type { MapPoint, PlayerStats, Room } from "../../native";

export function stats(fields: Partial<PlayerStats> = {}): PlayerStats {
  return {
    player_id: 1,
    current_hp: 50,
    max_hp: 80,
    current_gold: 100,
    damage_taken: 0,
    hp_healed: 0,
    gold_gained: 0,
    gold_spent: 0,
    gold_lost: 0,
    gold_stolen: 0,
    max_hp_gained: 0,
    max_hp_lost: 0,
    card_choices: [],
    cards_gained: [],
    cards_removed: [],
    relic_choices: [],
    ancient_choice: [],
    event_choices: [],
    rest_site_choices: [],
    potion_choices: [],
    potion_used: [],
    upgraded_cards: [],
    ...fields,
  } as PlayerStats;
}

export function room(fields: Partial<Room> = {}): Room {
  return { model_id: null, monster_ids: [], room_type: "monster", turns_taken: 0, ...fields };
}

/** A point; `null` stats gives a point without the local player's entry. */
export function point(type: string, fields: Partial<PlayerStats> | null = {}, rooms: Partial<Room>[] = [{}]): MapPoint {
  return { map_point_type: type, player_stats: fields === null ? [] : [stats(fields)], rooms: rooms.map(room) };
}

export const card = (id: string, fields: { floor?: number | null; upgrade?: number | null; enchantment?: string } = {}) => ({
  id,
  floor_added_to_deck: fields.floor === undefined ? 1 : fields.floor,
  current_upgrade_level: fields.upgrade ?? null,
  enchantment: fields.enchantment ? { id: fields.enchantment, amount: 1 } : null,
});
