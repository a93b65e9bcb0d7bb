#!/usr/bin/env python3
"""Writes seeded, realistic .run files for tests and benchmarks.

The files look like the game's own: two-space indented JSON without a final line feed, one
file per run named <run id>.run, where the run id is the run's start as a Unix timestamp.
Ids are synthetic unless --gamedata names a folder with the extracted game data, which is
read at generation time and never copied into the project.

Example:
  gen_runs.py --out /tmp/runs --count 200 --seed 7 --multiplayer-share 0.2 --malformed-share 0.1
  gen_runs.py --out /tmp/appdata --count 1000 --seed 1 --layout appdata --steam-id 76561198000000001
"""
import argparse
import json
import operator
import os
import random
import re
import sys

STEAM_BASE = 76561197960265728  # every 17-digit Steam id of an individual account starts here


# ---------------------------------------------------------------------------------------------
# Id catalogue

class Catalogue:
    """Game entity ids grouped the way a run draws them."""

    def __init__(self):
        self.characters = []  # dicts: id, hp, gold, deck, relic, pool
        self.colorless = []
        self.curses = []
        self.relics = []
        self.shop_relics = []
        self.potions = []
        self.enchantments = []
        self.acts = [[], [], []]  # per act position: dicts id, weak, normal, elite, boss
        self.events = []  # (event id, [option keys])
        self.ancients = []  # (ancient key, [relic name parts], act positions or None)
        self.modifiers = []


def upper_snake(name):
    return re.sub(r"(?<=[a-z0-9])(?=[A-Z])", "_", name).upper()


ADJECTIVES = """ASHEN BRASS CINDER DUSK EMBER FERAL GILDED HOLLOW IRON JADE KEEN LUNAR MOLTEN
NETHER OPAL PALE QUIET RUSTED SABLE THORN UMBRAL VEILED WILD ZEPHYR AMBER BRIGHT COLD DEEP
FROST GRIM HEAVY LOST""".split()
NOUNS = """AEGIS BLADE CHORUS DRAKE EDGE FANG GLYPH HARBOR IDOL JEST KNOT LANCE MANTLE NOVA ORB
PYRE QUILL RAMPART SIGIL TALON URN VOW WARD YOKE ANCHOR BELL CROWN DAGGER EMBLEM FEATHER GEAR
HORN""".split()


def synthetic_catalogue():
    rng = random.Random(20240101)  # fixed: the pools never depend on a run's seed
    names = [f"{a}_{n}" for a in ADJECTIVES for n in NOUNS]
    rng.shuffle(names)
    taken = iter(names)
    cat = Catalogue()
    for name, hp in (("WARDEN", 80), ("TINKER", 75), ("HEXBLADE", 70), ("CARTOGRAPHER", 66),
                     ("PENITENT", 75)):
        pool = [f"CARD.{next(taken)}" for _ in range(60)]
        deck = [f"CARD.STRIKE_{name}"] * 5 + [f"CARD.DEFEND_{name}"] * 4 + [pool[0]]
        cat.characters.append({"id": f"CHARACTER.{name}", "hp": hp, "gold": 99, "deck": deck,
                               "relic": f"RELIC.{next(taken)}", "pool": pool})
    cat.colorless = [f"CARD.{next(taken)}" for _ in range(30)]
    cat.curses = [f"CARD.{n}" for n in ("REGRET", "DOUBT", "SHAME", "INJURY", "CLUMSY")]
    cat.relics = [f"RELIC.{next(taken)}" for _ in range(120)]
    cat.shop_relics = [f"RELIC.{next(taken)}" for _ in range(20)]
    cat.potions = [f"POTION.{next(taken)}" for _ in range(40)]
    cat.enchantments = [f"ENCHANTMENT.{next(taken)}" for _ in range(8)]
    monsters = [f"MONSTER.{next(taken)}" for _ in range(90)]
    for position, act_names in enumerate((("MIREWOOD", "SUNKEN_DOCKS"), ("BROOD_HOLLOWS",),
                                          ("IVORY_CROWN",))):
        for act in act_names:
            def encounters(kind, count, size):
                return [(f"ENCOUNTER.{next(taken)}_{kind}",
                         [rng.choice(monsters) for _ in range(rng.randint(*size))])
                        for _ in range(count)]
            cat.acts[position].append({
                "id": f"ACT.{act}",
                "weak": encounters("WEAK", 4, (1, 2)),
                "normal": encounters("NORMAL", 9, (1, 4)),
                "elite": encounters("ELITE", 3, (1, 3)),
                "boss": encounters("BOSS", 3, (1, 2)),
            })
    for _ in range(36):
        cat.events.append((f"EVENT.{next(taken)}",
                           [next(taken) for _ in range(rng.randint(2, 4))]))
    for position, ancient in enumerate(("ORRIN", "VESSA", "QUILLON", "MARROW", "THALE", "IZUN")):
        acts = None if position == 0 else [1 + position % 2]
        cat.ancients.append((ancient, [next(taken) for _ in range(8)], acts))
    cat.modifiers = [f"MODIFIER.{n}" for n in ("DRAFT", "SEALED_DECK", "HOARDER", "INSANITY",
                                               "SHINY", "SPECIALIZED", "ALL_STAR", "FLIGHT")]
    return cat


def gamedata_catalogue(folder):
    """Reads ids from the extracted game data (the sts2-wiki data files)."""
    base = os.path.join(folder, "sts2-wiki-v0.99.1")
    if not os.path.isdir(base):
        base = folder

    def load(name):
        with open(os.path.join(base, name + ".json"), encoding="utf-8") as f:
            return json.load(f)

    cards = load("cards")
    card_id = {c["class_name"]: "CARD." + c["loc_key"] for c in cards}
    relics = load("relics")
    relic_id = {r["class_name"]: "RELIC." + r["loc_key"] for r in relics}
    cat = Catalogue()
    playable = ("Common", "Uncommon", "Rare")
    for ch in load("characters"):
        pool = [card_id[c["class_name"]] for c in cards
                if c.get("character") == ch["class_name"] and c.get("rarity") in playable]
        cat.characters.append({
            "id": "CHARACTER." + ch["loc_key"], "hp": ch["starting_hp"],
            "gold": ch["starting_gold"],
            "deck": [card_id.get(c, "CARD." + upper_snake(c)) for c in ch["starting_deck"]],
            "relic": relic_id.get(ch["starting_relic"], "RELIC." + upper_snake(ch["starting_relic"])),
            "pool": pool})
    cat.colorless = [card_id[c["class_name"]] for c in cards
                     if c.get("character") == "Colorless" and c.get("rarity") in playable]
    cat.curses = [card_id[c["class_name"]] for c in cards if c.get("type") == "Curse"]
    cat.relics = [relic_id[r["class_name"]] for r in relics
                  if r.get("rarity") in ("Common", "Uncommon", "Rare")]
    cat.shop_relics = [relic_id[r["class_name"]] for r in relics if r.get("rarity") == "Shop"]
    # Placeholders the game keeps for removed content ("DEPRECATED_POTION") never show in runs.
    def current(records):
        return [r for r in records if not r["loc_key"].startswith("DEPRECATED_")]

    cat.potions = ["POTION." + p["loc_key"] for p in current(load("potions"))]
    enchant_file = os.path.join(folder, "spire-archive", "enchantments.json")
    if os.path.exists(enchant_file):
        with open(enchant_file, encoding="utf-8") as f:
            data = json.load(f)
        items = data.values() if isinstance(data, dict) else data
        cat.enchantments = ["ENCHANTMENT." + upper_snake(str(e.get("id", e.get("name", ""))))
                            for e in items if isinstance(e, dict)]
    cat.enchantments = [e for e in cat.enchantments if e != "ENCHANTMENT."] or ["ENCHANTMENT.SHARP"]
    # Encounters name monsters by class; only classes with a monster record have a known id.
    monster_id = {m["class_name"]: "MONSTER." + m["loc_key"] for m in load("monsters")}
    encounters = {e["class_name"]: e for e in current(load("encounters"))
                  if e["monsters"] and all(m in monster_id for m in e["monsters"])}
    acts = sorted(load("acts"), key=lambda a: -a["base_number_of_rooms"])
    sizes = sorted({a["base_number_of_rooms"] for a in acts}, reverse=True)
    for act in acts:
        position = min(sizes.index(act["base_number_of_rooms"]), 2)
        entry = {"id": "ACT." + act["loc_key"], "weak": [], "normal": [], "elite": [], "boss": []}
        for name in act["encounters"]:
            e = encounters.get(name)
            if not e:
                continue
            kind = {"Elite": "elite", "Boss": "boss"}.get(e["room_type"],
                                                         "weak" if e["is_weak"] else "normal")
            entry[kind].append(("ENCOUNTER." + e["loc_key"],
                                [monster_id[m] for m in e["monsters"]]))
        if not entry["weak"]:
            entry["weak"] = entry["normal"]
        cat.acts[position].append(entry)
    for ev in current(load("events")):
        options = [upper_snake(re.sub(r"[^A-Za-z0-9]+", " ", o["title"]).title().replace(" ", ""))
                   for o in ev.get("options", []) if o.get("title")]
        cat.events.append(("EVENT." + ev["loc_key"], options or ["LEAVE"]))
    act_position = {a["class_name"]: min(sizes.index(a["base_number_of_rooms"]), 2) for a in acts}
    for anc in load("ancients"):
        parts = [o["image"].upper() for o in anc["relic_offerings"] if o.get("image")]
        if not parts:
            continue
        positions = None if "All Acts" in anc["acts"] else sorted(
            {act_position[a] for a in anc["acts"] if a in act_position})
        cat.ancients.append((anc["loc_key"], parts, positions))
    cat.modifiers = synthetic_catalogue().modifiers
    return cat


# ---------------------------------------------------------------------------------------------
# JSON text as the game writes it

class DupKey:
    """A key written a second time in one object (the dict needs distinct keys)."""

    def __init__(self, name):
        self.name = name


class Inline(str):
    """Text written as it is, for values too deep to indent."""


FIRST = operator.itemgetter(0)
TEXT = json.encoder.encode_basestring  # what json.dumps(text, ensure_ascii=False) writes


def key_name(k):
    return k.name if isinstance(k, DupKey) else k


def encode(value):
    out = []
    write(value, out, "")
    return "".join(out)


def write(v, out, indent):
    if isinstance(v, Inline):
        out.append(v)
    elif isinstance(v, str):
        out.append(TEXT(v))
    elif v is True:
        out.append("true")
    elif v is False:
        out.append("false")
    elif v is None:
        out.append("null")
    elif isinstance(v, int):
        out.append(str(v))
    elif isinstance(v, float):
        out.append(repr(v))
    elif isinstance(v, (dict, list)):
        is_object = isinstance(v, dict)
        opening, closing = "{}" if is_object else "[]"
        if not v:
            out.append(opening + closing)
            return
        inner = indent + "  "
        out.append(opening + "\n")
        # The game writes every object's keys in alphabetical order (a repeated key stays
        # right after its first instance: the sort is stable).
        if is_object:
            try:
                items = sorted(v.items(), key=FIRST)
            except TypeError:  # a DupKey among the keys
                items = sorted(v.items(), key=lambda kv: key_name(kv[0]))
        else:
            items = ((None, x) for x in v)
        for i, (k, x) in enumerate(items):
            if i:
                out.append(",\n")
            out.append(inner)
            if is_object:
                out.append(TEXT(key_name(k)))
                out.append(": ")
            write(x, out, inner)
        out.append("\n" + indent + closing)
    else:
        raise TypeError(type(v))


# ---------------------------------------------------------------------------------------------
# One run

def build_id(run_id):
    """A new game version every six weeks or so, from v0.98 on."""
    n = max(0, run_id - 1735000000) // (45 * 86400)
    return f"v0.{98 + n}.{n % 3}"


REST_CHOICES = ["HEAL", "SMITH", "SMITH", "HEAL", "DIG", "LIFT", "COOK", "MEND"]


class PlayerState:
    def __init__(self, rng, cat, pid, character):
        self.rng = rng
        self.cat = cat
        self.id = pid
        self.character = character
        self.max_hp = character["hp"]
        self.hp = self.max_hp
        self.gold = character["gold"]
        self.deck = [{"id": c, "floor_added_to_deck": 1} for c in character["deck"]]
        self.relics = [{"id": character["relic"], "floor_added_to_deck": 1}]
        self.slots = 3
        self.potions = []

    def card_ref(self, floor, pool=None):
        rng = self.rng
        ref = {"id": rng.choice(pool or self.character["pool"]), "floor_added_to_deck": floor}
        if rng.random() < 0.12:
            ref["current_upgrade_level"] = 1
        if rng.random() < 0.04:
            ref["enchantment"] = {"id": rng.choice(self.cat.enchantments),
                                  "amount": rng.randint(1, 4)}
        return ref

    def add_card(self, ref):
        self.deck.append(dict(ref))

    def remove_card(self):
        card = self.deck.pop(self.rng.randrange(len(self.deck)))
        return card

    def upgrade_card(self):
        candidates = [c for c in self.deck if not c.get("current_upgrade_level")]
        if not candidates:
            return None
        card = self.rng.choice(candidates)
        card["current_upgrade_level"] = 1
        return card["id"]

    def record(self):
        return {
            "character": self.character["id"],
            "deck": self.deck,
            "id": self.id,
            "max_potion_slot_count": self.slots,
            "potions": [{"id": p, "slot_index": i} for i, p in enumerate(self.potions)],
            "relics": self.relics,
        }


def empty_stats(p):
    return {"player_id": p.id, "current_hp": 0, "max_hp": 0, "current_gold": 0,
            "damage_taken": 0, "hp_healed": 0, "gold_gained": 0, "gold_spent": 0,
            "gold_lost": 0, "gold_stolen": 0, "max_hp_gained": 0, "max_hp_lost": 0}


def close_stats(s, p):
    s["current_hp"] = p.hp
    s["max_hp"] = p.max_hp
    s["current_gold"] = p.gold
    # Every key is written, empty lists included.
    order = ["player_id", "current_hp", "max_hp", "current_gold", "damage_taken", "hp_healed",
             "gold_gained", "gold_spent", "gold_lost", "gold_stolen", "max_hp_gained",
             "max_hp_lost", "card_choices", "cards_gained", "relic_choices", "ancient_choice",
             "event_choices", "rest_site_choices", "potion_choices", "potion_used",
             "upgraded_cards", "cards_removed"]
    return {k: s.get(k, []) for k in order}


def act_layout(rng, length):
    kinds = ["ancient", "monster", "monster"]
    while len(kinds) < length - 2:
        kinds.append(rng.choices(["monster", "unknown", "elite", "rest_site", "shop"],
                                 [45, 24, 10, 11, 10])[0])
    kinds[length // 2] = "treasure"
    return kinds + ["rest_site", "boss"]


class RunBuilder:
    def __init__(self, rng, cat, options, run_id, players_ids):
        self.rng = rng
        self.cat = cat
        self.opt = options
        self.run_id = run_id
        self.player_ids = players_ids

    def build(self):
        rng, cat = self.rng, self.cat
        acts = [rng.choice(position) for position in cat.acts]
        mode = rng.choices(["standard", "daily", "custom"], [88, 7, 5])[0]
        modifiers = []
        if mode != "standard" or rng.random() < 0.05:
            modifiers = [{"id": m} for m in rng.sample(cat.modifiers, rng.randint(1, 3))]
            if rng.random() < 0.3:
                modifiers[0]["stacks"] = rng.randint(1, 3)
        outcome = rng.choices(["win", "loss", "abandon"], [30, 60, 10])[0]
        if outcome == "win":
            end_act = 2
        else:
            end_act = rng.choices([0, 1, 2], [45, 33, 22])[0]
        characters = [rng.choice(cat.characters) for _ in self.player_ids]
        self.players = [PlayerState(rng, cat, pid, ch)
                        for pid, ch in zip(self.player_ids, characters)]
        ascension = min(10, int(rng.expovariate(0.35)))
        if ascension >= 4:
            for p in self.players:
                p.slots = 2 if rng.random() < 0.5 else 3
        self.floor = 0
        self.killed_by_encounter = "NONE.NONE"
        self.killed_by_event = "NONE.NONE"
        history = []
        finished = False
        for position in range(3):
            layout = act_layout(rng, rng.randint(15, 18))
            stop = None
            if position == end_act and outcome != "win":
                lethal = ("monster", "elite", "boss", "unknown") if outcome == "loss" else None
                stop = rng.choice([i for i, k in enumerate(layout)
                                   if i >= (5 if position == 0 else 1)
                                   and (lethal is None or k in lethal)])
            points = []
            for index, kind in enumerate(layout):
                self.floor += 1
                dying = outcome == "loss" and stop == index
                points.append(self.map_point(acts[position], position, kind, dying))
                if stop == index:
                    finished = True
                    break
            history.append(points)
            if finished:
                break
        run_time = sum(len(a) for a in history) * rng.randint(40, 110) + rng.randint(0, 300)
        run = {
            "acts": [a["id"] for a in acts],
            "ascension": ascension,
            "build_id": build_id(self.run_id),
            "game_mode": mode,
            "killed_by_encounter": self.killed_by_encounter,
            "killed_by_event": self.killed_by_event,
            "map_point_history": history,
            "modifiers": modifiers,
            "platform_type": "steam",
            "players": [p.record() for p in self.players],
            "run_time": run_time,
            "schema_version": 8,
            "seed": "".join(rng.choice("ABCDEFGHJKLMNPQRSTUVWXYZ0123456789") for _ in range(10)),
            "start_time": self.run_id,
            "was_abandoned": outcome == "abandon",
            "win": outcome == "win",
        }
        return run

    def map_point(self, act, position, kind, dying):
        rng = self.rng
        room_type = kind
        if kind == "unknown":
            room_type = rng.choices(["event", "monster", "shop", "treasure"], [62, 25, 8, 5])[0]
        if dying and room_type not in ("monster", "elite", "boss", "event"):
            room_type = "monster"
        rooms = []
        encounter = None
        if room_type in ("monster", "elite", "boss"):
            pool = act["weak"] if (room_type == "monster" and self.floor < 4) else act[
                {"monster": "normal"}.get(room_type, room_type)]
            encounter = rng.choice(pool)
            rooms.append({"model_id": encounter[0], "monster_ids": list(encounter[1]),
                          "room_type": room_type, "turns_taken": rng.randint(2, 9)})
            if room_type == "boss" and rng.random() < 0.1:  # a second boss in a row
                second = rng.choice(act["boss"])
                rooms.append({"model_id": second[0], "monster_ids": list(second[1]),
                              "room_type": "boss", "turns_taken": rng.randint(4, 12)})
        elif room_type == "event" or kind == "ancient":
            if kind == "ancient":
                ancient = self.pick_ancient(position)
                rooms.append({"model_id": "EVENT." + ancient[0], "monster_ids": [],
                              "room_type": "event", "turns_taken": 0})
            else:
                event = rng.choice(self.cat.events)
                rooms.append({"model_id": event[0], "monster_ids": [], "room_type": "event",
                              "turns_taken": 0})
        else:
            rooms.append({"model_id": None, "monster_ids": [], "room_type": room_type,
                          "turns_taken": 0})
        stats = []
        for p in self.players:
            s = empty_stats(p)
            if kind == "ancient":
                self.ancient(p, s, ancient, position)
            elif room_type in ("monster", "elite", "boss"):
                self.combat(p, s, room_type, dying)
            elif room_type == "event":
                self.event(p, s, rooms[0]["model_id"], dying)
            elif room_type == "rest_site":
                self.rest(p, s)
            elif room_type == "shop":
                self.shop(p, s)
            elif room_type == "treasure":
                self.treasure(p, s)
            stats.append(close_stats(s, p))
        if dying:
            if room_type == "event":
                self.killed_by_event = rooms[0]["model_id"]
            else:
                self.killed_by_encounter = encounter[0]
        point = {"map_point_type": kind, "player_stats": stats, "rooms": rooms}
        if self.opt.unknown_keys:
            point["map_coord"] = {"col": rng.randint(0, 6), "row": self.floor}
        return point

    def pick_ancient(self, position):
        choices = [a for a in self.cat.ancients
                   if (a[2] is None) == (position == 0) and (a[2] is None or position in a[2])]
        return self.rng.choice(choices or self.cat.ancients)

    def take_damage(self, p, s, amount, dying):
        amount = p.hp if dying else min(amount, p.hp - 1)
        p.hp -= amount
        s["damage_taken"] += amount

    def heal(self, p, s, amount):
        amount = min(amount, p.max_hp - p.hp)
        p.hp += amount
        s["hp_healed"] += amount

    def gain_gold(self, p, s, amount):
        p.gold += amount
        s["gold_gained"] += amount

    def combat(self, p, s, room_type, dying):
        rng = self.rng
        scale = {"monster": 1, "elite": 2, "boss": 3}[room_type]
        self.take_damage(p, s, int(rng.expovariate(1 / (6 * scale))), dying)
        if p.potions and rng.random() < 0.3 * scale:
            s["potion_used"] = [p.potions.pop(rng.randrange(len(p.potions)))]
        if rng.random() < 0.03 and p.gold > 20:
            stolen = rng.randint(10, min(p.gold, 40))
            p.gold -= stolen
            s["gold_stolen"] = stolen
        if dying:
            return
        if p.character["id"].endswith(("WARDEN", "IRONCLAD")):
            self.heal(p, s, 6)  # starter relic heals after combat
        self.gain_gold(p, s, {"monster": rng.randint(10, 20), "elite": rng.randint(25, 35),
                              "boss": rng.randint(95, 105)}[room_type])
        offered = [p.card_ref(self.floor) for _ in range(3)]
        pick = rng.randrange(4)  # 3: skipped
        for i, card in enumerate(offered):
            if i != pick:  # a card left behind never joined the deck
                card["floor_added_to_deck"] = 0
        s["card_choices"] = [{"card": c, "was_picked": i == pick} for i, c in enumerate(offered)]
        if pick < 3:
            s["cards_gained"] = [offered[pick]]
            p.add_card(offered[pick])
        if room_type == "elite" or (room_type == "boss" and rng.random() < 0.5):
            count = 1 if room_type == "elite" else 3
            relics = rng.sample(self.cat.relics, count)
            chosen = rng.randrange(count)
            s["relic_choices"] = [{"choice": r, "was_picked": i == chosen}
                                  for i, r in enumerate(relics)]
            p.relics.append({"id": relics[chosen], "floor_added_to_deck": self.floor})
        if rng.random() < 0.4:
            potion = rng.choice(self.cat.potions)
            taken = len(p.potions) < p.slots
            s["potion_choices"] = [{"choice": potion, "was_picked": taken}]
            if taken:
                p.potions.append(potion)

    def ancient(self, p, s, ancient, position):
        rng = self.rng
        if position > 0:
            self.heal(p, s, p.max_hp)
        options = rng.sample(ancient[1], min(3, len(ancient[1])))
        chosen = rng.randrange(len(options))
        s["ancient_choice"] = [{
            "TextKey": o,
            "title": {"key": f"{ancient[0]}.pages.INITIAL.options.{o}.title",
                      "table": "ancients"},
            "was_chosen": i == chosen,
        } for i, o in enumerate(options)]
        p.relics.append({"id": "RELIC." + options[chosen], "floor_added_to_deck": self.floor})
        if position == 0 and rng.random() < 0.3:
            s["max_hp_gained"] = 10
            p.max_hp += 10
            p.hp += 10

    def event(self, p, s, event_id, dying):
        rng = self.rng
        options = dict(self.cat.events)[event_id]
        name = event_id.split(".", 1)[1]
        choices = []
        for page in (["INITIAL"] if rng.random() < 0.75 else ["INITIAL", "RESULT"]):
            option = rng.choice(options)
            variables = self.event_variables(event_id)
            choice = {"title": {"key": f"{name}.pages.{page}.options.{option}.title",
                                "table": "events"}}
            if variables is not None or rng.random() < 0.5:
                choice["variables"] = variables
            choices.append(choice)
        s["event_choices"] = choices
        effect = rng.randrange(7)
        if dying or effect == 0:
            self.take_damage(p, s, rng.randint(3, 12), dying)
        elif effect == 1:
            self.gain_gold(p, s, rng.randint(30, 120))
        elif effect == 2 and p.gold >= 50:
            s["gold_spent"] = 50
            p.gold -= 50
            s["cards_removed"] = [p.remove_card()]
        elif effect == 3:
            card = p.card_ref(self.floor, self.cat.colorless or None)
            s["cards_gained"] = [card]
            p.add_card(card)
        elif effect == 4:
            s["max_hp_lost"] = 3
            p.max_hp -= 3
            p.hp = min(p.hp, p.max_hp)
            upgraded = [u for u in (p.upgrade_card(), p.upgrade_card()) if u]
            if upgraded:
                s["upgraded_cards"] = upgraded
        elif effect == 5:
            lost = min(p.gold, rng.randint(20, 60))
            s["gold_lost"] = lost
            p.gold -= lost
            curse = {"id": rng.choice(self.cat.curses), "floor_added_to_deck": self.floor}
            s["cards_gained"] = [curse]
            p.add_card(curse)
        else:
            s["max_hp_gained"] = 5
            p.max_hp += 5
            p.hp += 5

    def event_variables(self, event_id):
        rng = self.rng
        shape = rng.randrange(10)
        if shape == 0:
            return None
        if shape == 1:
            return {}
        variables = {}
        for name in rng.sample(["Gold", "Damage", "HpLoss", "MaxHp", "Cards", "Heal", "Turns"],
                               rng.randint(1, 3)):
            variables[name] = rng.randint(1, 150)
        if shape == 2:
            variables["Percent"] = rng.choice([0.25, 0.5, 0.1, 1.5])
        if shape == 3:
            variables["Card"] = {"id": rng.choice(self.cat.colorless or self.cat.curses),
                                 "upgraded": rng.random() < 0.5}
        if shape == 4:
            variables["Event"] = event_id
        return variables

    def rest(self, p, s):
        rng = self.rng
        choice = rng.choice(REST_CHOICES)
        if p.hp < p.max_hp * 0.45:
            choice = "HEAL"
        s["rest_site_choices"] = [choice]
        if choice == "HEAL":
            self.heal(p, s, int(p.max_hp * 0.3))
        elif choice == "SMITH":
            upgraded = p.upgrade_card()
            if upgraded:
                s["upgraded_cards"] = [upgraded]
        elif choice == "LIFT":
            s["max_hp_gained"] = 2
            p.max_hp += 2
            p.hp += 2

    def shop(self, p, s):
        rng = self.rng
        bought = []
        spent = 0
        for _ in range(rng.randint(0, 3)):
            price = rng.randint(45, 160)
            if price + spent > p.gold:
                break
            spent += price
            bought.append(p.card_ref(self.floor))
        if bought:
            s["cards_gained"] = bought
            for c in bought:
                p.add_card(c)
        if p.gold - spent >= 75 and rng.random() < 0.5:
            spent += 75
            s["cards_removed"] = [p.remove_card()]
        if p.gold - spent >= 150 and rng.random() < 0.4:
            relic = rng.choice(self.cat.shop_relics or self.cat.relics)
            spent += 150
            s["relic_choices"] = [{"choice": relic, "was_picked": True}]
            p.relics.append({"id": relic, "floor_added_to_deck": self.floor})
        if p.gold - spent >= 50 and len(p.potions) < p.slots and rng.random() < 0.4:
            potion = rng.choice(self.cat.potions)
            spent += 50
            s["potion_choices"] = [{"choice": potion, "was_picked": True}]
            p.potions.append(potion)
        p.gold -= spent
        s["gold_spent"] = spent

    def treasure(self, p, s):
        rng = self.rng
        relic = rng.choice(self.cat.relics)
        s["relic_choices"] = [{"choice": relic, "was_picked": True}]
        p.relics.append({"id": relic, "floor_added_to_deck": self.floor})
        if rng.random() < 0.5:
            self.gain_gold(p, s, rng.randint(20, 45))


# ---------------------------------------------------------------------------------------------
# Unknown keys, deep nesting and faults

def add_unknown_keys(rng, run):
    run["dlc_flags"] = {"early_access": True, "owned": ["BASE"], "score": 1.25e-3}
    run["telemetry"] = [{"k": "fps", "v": [60, 59.5, None, "caf\u00e9 \"q\""]}, [], {}]
    run["telemetry_2"] = "second unknown key \\ with escapes \u2603"
    run[DupKey("telemetry_2")] = {"repeated": True}  # an unknown key may repeat
    for player in run["players"]:
        player["unlock_progress"] = {"epochs": [rng.randint(0, 9) for _ in range(5)],
                                     "nested": {"a": {"b": [{"c": -12}]}}}
        for card in player["deck"][:3]:
            card["props"] = {"color": "red", "tags": ["x", "y"]}
    for act in run["map_point_history"]:
        for point in act:
            for s in point["player_stats"]:
                s["future_counter"] = rng.randint(0, 5)
            for room in point["rooms"]:
                room["seed_offset"] = -rng.randint(1, 10 ** 12)


def deep_value(depth):
    return Inline("[" * depth + "]" * depth)


def random_point_stats(rng, run):
    points = [p for act in run["map_point_history"] for p in act if p["player_stats"]]
    return rng.choice(points)["player_stats"][0] if points else None


def make_malformed(rng, run, text_of):
    """Breaks one run; returns (text, kind)."""
    kind = rng.choice(["truncated", "wrong_type", "duplicate_key", "missing_field"])
    if kind == "truncated":
        text = text_of(run)
        return text[:rng.randrange(1, len(text) - 1)], kind
    if kind == "wrong_type":
        fault = rng.randrange(5)
        stats = random_point_stats(rng, run)
        if fault == 0:
            run["ascension"] = str(run["ascension"])
        elif fault == 1:
            run["win"] = 1
        elif fault == 2 or stats is None:
            run["players"] = None
        elif fault == 3:
            stats["current_hp"] = float(stats["current_hp"]) + 0.5
        else:
            stats["player_id"] = -1
    elif kind == "duplicate_key":
        if rng.random() < 0.5:
            run[DupKey("seed")] = run["seed"]
        else:
            card = rng.choice(run["players"][0]["deck"])
            card[DupKey("id")] = card["id"]
    else:
        deck = run["players"][0]["deck"]
        card = rng.choice(deck)
        deck[deck.index(card)] = {k: v for k, v in card.items() if k != "id"}
    return text_of(run), kind


# ---------------------------------------------------------------------------------------------

def steam_id(rng):
    return STEAM_BASE + 40000000 + rng.randrange(10 ** 9)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True, help="folder to write into (created when missing)")
    ap.add_argument("--count", type=int, default=100)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--multiplayer-share", type=float, default=0.1)
    ap.add_argument("--malformed-share", type=float, default=0.0)
    ap.add_argument("--unknown-keys", action="store_true",
                    help="add keys the reader does not know, at every level")
    ap.add_argument("--deep-nesting", type=int, default=0, metavar="N",
                    help="add N nested arrays under an unknown key of each run")
    ap.add_argument("--layout", choices=["flat", "appdata"], default="flat",
                    help="appdata: write into SlayTheSpire2/steam/<id>/<profile>/saves/history")
    ap.add_argument("--steam-id", default=None,
                    help="the local player's Steam id (appdata layout and multiplayer runs)")
    ap.add_argument("--profile", default="profile1")
    ap.add_argument("--gamedata", default=None,
                    help="folder of extracted game data to take ids from")
    ap.add_argument("--manifest", default=None,
                    help="write one line per run here: file name, 'ok' or the fault's kind, "
                         "and the counts of players, map points and the first player's cards")
    ap.add_argument("--start", type=int, default=1735700000,
                    help="Unix time of the first run")
    args = ap.parse_args(argv)

    cat = gamedata_catalogue(args.gamedata) if args.gamedata else synthetic_catalogue()
    rng = random.Random(args.seed)
    local_id = int(args.steam_id) if args.steam_id else steam_id(rng)
    folder = args.out
    if args.layout == "appdata":
        folder = os.path.join(args.out, "SlayTheSpire2", "steam", str(local_id), args.profile,
                              "saves", "history")
    os.makedirs(folder, exist_ok=True)

    def text_of(run):
        return encode(run)

    run_id = args.start + rng.randrange(86400)
    total = 0
    malformed = 0
    manifest = []
    for i in range(args.count):
        run_rng = random.Random(args.seed * 1000003 + i)
        # Runs come in sessions: mostly an hour or two apart, sometimes days.
        run_id += (run_rng.randint(1800, 3 * 3600) if run_rng.random() < 0.85
                   else run_rng.randint(12 * 3600, 2 * 86400))
        if run_rng.random() < args.multiplayer_share:
            others = [steam_id(run_rng) for _ in range(run_rng.randint(1, 3))]
            ids = others[:]
            ids.insert(run_rng.randint(0, len(others)), local_id)
        else:
            ids = [1]
        run = RunBuilder(run_rng, cat, args, run_id, ids).build()
        if args.unknown_keys:
            add_unknown_keys(run_rng, run)
        if args.deep_nesting > 0:
            run["debug_trace"] = deep_value(args.deep_nesting)
            run["players"][0]["debug_trace"] = deep_value(args.deep_nesting)
        facts = (len(run["players"]), sum(len(act) for act in run["map_point_history"]),
                 len(run["players"][0]["deck"]))
        kind = "ok"
        if run_rng.random() < args.malformed_share:
            text, kind = make_malformed(run_rng, run, text_of)
            malformed += 1
        else:
            text = text_of(run)
        data = text.encode("utf-8")
        name = f"{run_id}.run"
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        total += len(data)
        manifest.append(f"{name} {kind} {facts[0]} {facts[1]} {facts[2]}\n")
    if args.manifest:
        with open(args.manifest, "w", encoding="utf-8") as f:
            f.writelines(manifest)
    print(f"wrote {args.count} runs ({malformed} malformed), {total} bytes, to {folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
