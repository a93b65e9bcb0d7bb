import { fireEvent, render, screen, within } from "@testing-library/react";
import type { ReactNode } from "react";
import { BUILT_IN_ENTITY_CATALOGUE } from "../../features/entities";
import { EntityCatalogueProvider } from "../entities/catalogueContext";
import type { Player, RunSummary } from "../../native";
import { computeRunStats, RunStatsPanel } from "./RunStatsPanel";
import { CombatsList, combatLines, damageThreshold, eventLines, EventsList, relicChoiceEntries, CampfireList, CardPicksList } from "./RunLists";
import { PotionsPanel, potionBelt } from "./PotionsPanel";
import { DeckList, groupDeck } from "./DeckList";
import { RelicList } from "./RelicList";
import { FloorTimeline } from "./FloorTimeline";
import { RunSummaryCard, SeedCopyButton } from "./RunSummaryCard";
import { eventChoiceLabel } from "./eventChoices";
import { card, point } from "./testPoints";

const show = (node: ReactNode) => render(<EntityCatalogueProvider catalogue={BUILT_IN_ENTITY_CATALOGUE}>{node}</EntityCatalogueProvider>);
const plainName = (id: string) => `name:${id}`;

function player(fields: Partial<Player> = {}): Player {
  return { character: "CHARACTER.IRONCLAD", deck: [], id: 1, max_potion_slot_count: 3, potions: [], relics: [], ...fields };
}

describe("computeRunStats", () => {
  test("gold: the last current gold plus everything spent, lost and stolen; points without stats add nothing", () => {
    const s = computeRunStats([
      [point("monster", { current_gold: 80, gold_spent: 100, gold_lost: 50 }), point("shop", null)],
      [point("shop", { current_gold: 120, gold_spent: 200, gold_stolen: 20 })],
    ]);
    expect(s.gold).toEqual({ finalGold: 120, spent: 300, lost: 50, stolen: 20, total: 490 });
  });

  test.each([
    ["HEAL", 1, 0],
    ["REST", 1, 0],
    ["SMITH", 0, 1],
    ["UPGRADE_CARD", 0, 1],
    ["RESTORE_SMITH", 1, 0], // rest is checked first
    ["LIFT", 0, 0],
  ])("rest-site choice %s counts %i rest and %i smith; the campfire counts anyway", (choice, rest, smith) => {
    const s = computeRunStats([[point("rest_site", { rest_site_choices: [choice] })]]);
    expect([s.rests, s.smiths, s.campfires]).toEqual([rest, smith, 1]);
  });

  test("cards added: gained cards plus picked choices; counts by type include points without stats", () => {
    const s = computeRunStats([
      [
        point("monster", {
          cards_gained: [card("CARD.FX_STRIKE")],
          card_choices: [
            { card: card("CARD.FX_SPARK"), was_picked: true },
            { card: card("CARD.FX_WOUND"), was_picked: false },
          ],
          upgraded_cards: ["CARD.FX_STRIKE"],
        }, [{ turns_taken: 3 }, { turns_taken: 2 }]),
        point("elite", null),
        point("boss", { damage_taken: 7, hp_healed: 4, potion_used: ["POTION.FX_TONIC"] }),
      ],
    ]);
    expect(s).toMatchObject({ cardsAdded: 2, cardsUpgraded: 1, normal: 1, elite: 1, boss: 1, totalTurns: 5, totalDamage: 7, totalHealed: 4, potionsUsed: 1 });
  });

  test("the panel shows the gold cell and its sub-line; no history renders nothing", () => {
    const history = [[point("shop", { current_gold: 120, gold_spent: 300, gold_lost: 50, gold_stolen: 20 })]];
    const { container, rerender } = render(<RunStatsPanel mapPointHistory={history} labels={{ goldSub: (s, l) => `spent ${s} lost ${l}` }} />);
    expect(container).toHaveTextContent("120 / 490");
    expect(container).toHaveTextContent("spent 300 lost 70");
    rerender(<RunStatsPanel mapPointHistory={null} />);
    expect(container).toBeEmptyDOMElement();
  });
});

describe("combats", () => {
  test.each([
    [[0, 0, 0, 12], [12]],
    [[5, 5, 5, 30], [30]],
    [[4, 4, 9], []],
  ])("damages %j highlight %j", (damages, highlighted) => {
    const history = [damages.map((d) => point("monster", { damage_taken: d }, [{ model_id: "ENCOUNTER.FX_SLIMES_NORMAL" }]))];
    const { container } = show(<CombatsList mapPointHistory={history} resolveName={plainName} />);
    const marked = [...container.querySelectorAll("[data-highlight] [data-damage]")].map((el) => -Number(el.textContent));
    expect(marked).toEqual(highlighted);
  });

  test("threshold is at least 10; a line names the model id, else the monsters, else the unknown text", () => {
    expect(damageThreshold([])).toBe(10);
    const lines = combatLines([
      [
        point("monster", {}, [{ model_id: "ENC.A", monster_ids: ["M.X"] }]),
        point("elite", {}, [{ monster_ids: ["M.X", "M.Y"] }]),
        point("boss", {}, []),
        point("shop", {}),
        point("monster", null),
      ],
    ]);
    expect(lines.map((l) => l.monsters)).toEqual([["ENC.A"], ["M.X", "M.Y"], []]);
    show(<CombatsList mapPointHistory={[[point("boss", {}, [])]]} resolveName={plainName} labels={{ unknown: "Nobody" }} />);
    expect(screen.getByText("Nobody")).toBeInTheDocument();
  });
});

describe("events", () => {
  test("only unknown points with choices; HP = healed − damage, gold = gained − spent − lost", () => {
    const choice = { title: { key: "FX_FOUNTAIN.pages.INITIAL.options.DRINK_DEEP.title", table: "events" }, variables: null };
    const history = [
      [
        point("unknown", { hp_healed: 10, damage_taken: 15, gold_gained: 50, gold_spent: 10, gold_lost: 5, gold_stolen: 99, event_choices: [choice] }, [{ model_id: "EVENT.FX_FOUNTAIN" }]),
        point("event", { event_choices: [choice] }),
        point("unknown", { event_choices: [] }),
      ],
    ];
    expect(eventLines(history).map((l) => [l.hpChange, l.goldChange])).toEqual([[-5, 35]]);
    const names = (id: string) => (id.startsWith("EVENT_OPTION.") ? "" : plainName(id));
    const { container } = render(<EventsList mapPointHistory={history} resolveName={names} labels={{ gold: (d) => `${d > 0 ? "+" : ""}${d} gold` }} />);
    expect(container.querySelector("[data-hp-change]")).toHaveTextContent("-5 HP");
    expect(container.querySelector("[data-hp-change]")).toHaveClass("text-red-400");
    expect(container.querySelector("[data-gold-change]")).toHaveTextContent("+35 gold");
    expect(container).toHaveTextContent("— Drink Deep");
  });

  test.each([
    ["no key", null, undefined, "?"],
    ["the option's own name", "FX_CAVE.pages.INITIAL.options.ENTER.title", "Go in", "Go in"],
    ["a name equal to the id falls back", "FX_CAVE.pages.INITIAL.options.ENTER.title", "EVENT_OPTION.FX_CAVE.ENTER", "Enter"],
    ["an empty name falls back", "FX_CAVE.pages.INITIAL.options.TAKE_ALL.title", "", "Take All"],
  ])("choice label: %s", (_what, key, name, expected) => {
    const choice = { title: key === null ? null : { key, table: "events" }, variables: null };
    expect(eventChoiceLabel(choice, () => name ?? "")).toBe(expected);
  });
});

describe("relic choices", () => {
  test("an Ancient's choice at the same point takes the place of the relic choices", () => {
    const entries = relicChoiceEntries([
      [
        point("ancient", {
          relic_choices: [{ choice: "RELIC.FX_CHARM", was_picked: true }],
          ancient_choice: [
            { TextKey: "FX_KINGS_CUP", title: null, was_chosen: true },
            { TextKey: "FX_JESTERS_HAT", title: null, was_chosen: false },
          ],
        }),
        point("treasure", { relic_choices: [{ choice: "RELIC.FX_CHARM", was_picked: false }, { choice: "RELIC.FX_OLD_CHARM", was_picked: true }] }),
      ],
    ]);
    expect(entries.map((e) => [e.node, e.ancient, e.picked, e.skipped])).toEqual([
      [1, true, ["RELIC.FX_KINGS_CUP"], ["RELIC.FX_JESTERS_HAT"]],
      [2, false, ["RELIC.FX_OLD_CHARM"], ["RELIC.FX_CHARM"]],
    ]);
  });
});

describe("potions", () => {
  test.each([
    ["2 slots with 3 potions", 2, ["POTION.A", { id: "POTION.B" }, "POTION.C"], ["POTION.A", "POTION.B"], "3/2 slots"],
    ["max 0 gives 3 slots", 0, ["POTION.A"], ["POTION.A", null, null], "1/3 slots"],
    ["missing max gives 3 slots", undefined, [], [null, null, null], "0/3 slots"],
  ])("%s", (_what, max, potions, slots, text) => {
    const p = player({ max_potion_slot_count: max as number, potions: potions as Player["potions"] });
    expect(potionBelt(p).slots).toEqual(slots);
    const { container } = show(
      <PotionsPanel players={[p]} mapPointHistory={[]} resolveName={plainName} labels={{ slots: (c, m) => `${c}/${m} slots` }} />,
    );
    expect(container).toHaveTextContent(text);
    expect(container.querySelectorAll("[data-potion-slot]")).toHaveLength(slots.length);
  });

  test("potions used list their position; with none held or used the no-potions text shows", () => {
    const history = [[point("monster", {}), point("elite", { potion_used: ["POTION.FX_TONIC"] }, [{ model_id: "ENCOUNTER.FX_TWIN" }])]];
    const { container, rerender } = show(
      <PotionsPanel players={[player()]} mapPointHistory={history} resolveName={plainName} labels={{ actFloor: (a, n) => `Act ${a}, F${n}` }} />,
    );
    expect(container.querySelector("[data-potion-use]")).toHaveTextContent("Act 1, F2");
    expect(container).not.toHaveTextContent("No potions");
    rerender(
      <EntityCatalogueProvider catalogue={BUILT_IN_ENTITY_CATALOGUE}>
        <PotionsPanel players={[player()]} mapPointHistory={[]} resolveName={plainName} />
      </EntityCatalogueProvider>,
    );
    expect(container).toHaveTextContent("No potions");
  });
});

describe("deck", () => {
  const types: Record<string, string> = { "CARD.A": "attack", "CARD.S": "skill", "CARD.P": "power" };
  test("grouped in type order, the unknown last, each sorted by floor with a missing floor first", () => {
    const deck = [card("CARD.S", { floor: 5 }), card("CARD.A", { floor: 9 }), card("CARD.X"), card("CARD.A", { floor: null }), card("CARD.A", { floor: 9, upgrade: 1 }), card("CARD.P", { floor: 2 })];
    const groups = groupDeck(deck, (id) => types[id] ?? null);
    expect(groups.map((g) => [g.type, g.cards.map((c) => c.index)])).toEqual([
      ["attack", [3, 1, 4]],
      ["skill", [0]],
      ["power", [5]],
      ["unknown", [2]],
    ]);
    const { container } = show(
      <DeckList players={[player({ deck })]} resolveName={plainName} resolveCardType={(id) => types[id] ?? null} labels={{ other: "Other", cardCount: (n) => `${n} cards` }} />,
    );
    expect(container).toHaveTextContent("6 cards");
    const attacks = container.querySelector("[data-deck-group=attack]")!;
    const rows = [...attacks.querySelectorAll("[data-deck-card]")];
    expect(rows[0]).not.toHaveTextContent(/F\d/);
    expect(rows[2]).toHaveTextContent("name:CARD.A+F9");
    const other = container.querySelector("[data-deck-group=unknown]")!;
    expect(other).toHaveTextContent("Other (1)");
    expect(other.querySelector("[data-deck-card] span")).toHaveStyle({ color: "#a0aec0" });
  });

  test("no relics: the empty text and a count of 0", () => {
    render(<RelicList players={[player()]} resolveName={plainName} labels={{ count: (n) => `${n} relics`, empty: "No relics found" }} />);
    expect(screen.getByText("No relics found")).toBeInTheDocument();
    expect(screen.getByText("0 relics")).toBeInTheDocument();
  });
});

describe("campfires and card picks", () => {
  test("SMITH shows the smith label in amber; an unknown choice shows its own text", () => {
    const { container } = render(
      <CampfireList mapPointHistory={[[point("rest_site", { rest_site_choices: ["SMITH", "PONDER"] })]]} resolveName={plainName} labels={{ choiceSmith: "Forge" }} />,
    );
    expect(within(container).getByText("Forge")).toHaveClass("text-amber-400");
    expect(within(container).getByText("PONDER")).toHaveClass("text-gray-300");
  });

  test("a reward with no pick shows the skipped text and every offered card struck through", () => {
    const choices = [{ card: card("CARD.FX_STRIKE"), was_picked: false }, { card: card("CARD.FX_SPARK"), was_picked: false }];
    const { container } = show(<CardPicksList mapPointHistory={[[point("monster", { card_choices: choices })]]} labels={{ skipped: "Skipped" }} />);
    expect(container).toHaveTextContent("Skipped");
    const skipped = container.querySelectorAll("[data-card-pick=skipped]");
    expect(skipped).toHaveLength(2);
    skipped.forEach((el) => expect(el).toHaveClass("line-through"));
  });
});

describe("FloorTimeline", () => {
  const history = [
    [point("monster", { card_choices: [{ card: card("CARD.FX_STRIKE"), was_picked: true }] }), point("shop", { cards_removed: [card("CARD.FX_WOUND")] })],
    [point("elite", {}), point("boss", { potion_used: ["POTION.FX_TONIC"] })],
  ];
  const renderTimeline = (result: string) =>
    render(<FloorTimeline mapPointHistory={history} result={result} resolveName={plainName} labels={{ expandAll: "Expand all", collapseAll: "Collapse all" }} />);

  test.each([
    ["loss", 1],
    ["win", 0],
  ])("a %s run has %i death marker, on the last point of the last act", (result, count) => {
    const { container } = renderTimeline(result);
    expect(container.querySelectorAll("[data-death-marker]")).toHaveLength(count);
    if (count) {
      const row = container.querySelector("[data-act='2'] [data-death-marker]")!.closest(".relative")!;
      expect(row.querySelector("[data-node]")).toHaveAttribute("data-node", "2");
    }
  });

  test("expand all opens every expandable point, then collapses them; one closed opens all again", () => {
    const { container } = renderTimeline("win");
    const details = () => container.querySelectorAll("[data-node-details]").length;
    fireEvent.click(screen.getByLabelText("Expand all"));
    expect(details()).toBe(3);
    fireEvent.click(screen.getByLabelText("Collapse all"));
    expect(details()).toBe(0);
    fireEvent.click(screen.getByLabelText("Expand all"));
    fireEvent.click(container.querySelector("[data-act='1'] [data-node='1']")!);
    expect(details()).toBe(2);
    fireEvent.click(screen.getByLabelText("Expand all"));
    expect(details()).toBe(3);
  });

  test("a shop with removed cards shows their names in red when expanded; a point without details does not expand", () => {
    const { container } = renderTimeline("win");
    fireEvent.click(container.querySelector("[data-act='2'] [data-node='1']")!);
    expect(container.querySelectorAll("[data-node-details]")).toHaveLength(0);
    fireEvent.click(container.querySelector("[data-act='1'] [data-node='2']")!);
    const removed = container.querySelector("[data-detail=removed]")!;
    expect(within(removed as HTMLElement).getByText("name:CARD.FX_WOUND")).toHaveClass("text-red-400");
  });
});

describe("RunSummaryCard", () => {
  const run = (fields: Partial<RunSummary> = {}): RunSummary => ({
    timestamp: 1735779684,
    character: "CHARACTER.IRONCLAD",
    characters: ["CHARACTER.IRONCLAD"],
    player_count: 1,
    ascension: 0,
    game_mode: "standard",
    modifiers: [],
    result: "loss",
    killed_by: "ENCOUNTER.FX_SLIMES_NORMAL",
    killed_by_type: "monster",
    acts: [],
    acts_reached: 1,
    last_act: "ACT.OVERGROWTH",
    final_hp: 0,
    final_max_hp: 80,
    final_gold: 10,
    total_gold_gained: 300,
    run_time: 3725,
    seed: "ABC123",
    build_id: "v0.99.1",
    win: false,
    ...fields,
  });

  test.each([
    ["a loss names its killer and act", {}, "Killed by", true],
    ["a win has no killed-by line", { result: "win" as const, killed_by: "" }, "Victory", false],
    ["NONE.NONE has no killed-by line", { killed_by: "NONE.NONE" }, "Defeat", false],
  ])("%s", (_what, fields, text, line) => {
    const { container } = show(<RunSummaryCard run={run(fields)} characterName="Ironclad" />);
    expect(container).toHaveTextContent(text);
    expect(container.querySelector("[data-killed-by]") !== null).toBe(line);
    if (line) expect(container.querySelector("[data-killed-by]")).toHaveTextContent("Killed byCombatFx Slimes·Overgrowth");
  });

  test("players text only for more than one player; the duration and the banner path", () => {
    const { container, rerender } = show(<RunSummaryCard run={run({ player_count: 3 })} characterName="A + B + C" labels={{ players: "3 players" }} />);
    expect(container.querySelector("[data-players]")).toHaveTextContent("3 players");
    expect(container).toHaveTextContent("1h 02m");
    expect(container.querySelector("[data-banner]")).toHaveAttribute("src", "/characters/banner_ironclad.png");
    rerender(
      <EntityCatalogueProvider catalogue={BUILT_IN_ENTITY_CATALOGUE}>
        <RunSummaryCard run={run()} characterName="Ironclad" labels={{ players: "1 players" }} />
      </EntityCatalogueProvider>,
    );
    expect(container.querySelector("[data-players]")).toBeNull();
  });

  test("the seed button shows a double check after a successful copy and nothing after a refused one", async () => {
    const writeText = vi.fn().mockResolvedValueOnce(undefined).mockRejectedValueOnce(new Error("denied"));
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    const { container, unmount } = render(<SeedCopyButton seed="XYZ" copyLabel="Copy seed" />);
    fireEvent.click(screen.getByLabelText("Copy seed"));
    expect(await screen.findByLabelText("Copy seed")).toBeInTheDocument();
    await vi.waitFor(() => expect(container.querySelector("[data-copied]")).not.toBeNull());
    unmount();
    const second = render(<SeedCopyButton seed="XYZ" copyLabel="Copy seed" />);
    fireEvent.click(second.getByLabelText("Copy seed"));
    await Promise.resolve();
    await Promise.resolve();
    expect(second.container.querySelector("[data-copied]")).toBeNull();
    expect(writeText).toHaveBeenCalledWith("XYZ");
  });
});
