import { act, fireEvent, render, screen, within } from "@testing-library/react";
import type { ReactNode } from "react";
import {
  buildCatalogue,
  cardDescriptionsStore,
  FIXTURE_MONSTER_DATA,
  FIXTURE_TABLES,
  gameNamesStore,
  type CatalogueTables,
} from "../catalogue";
import {
  BBCODE,
  CardDescription,
  CardPreview,
  EntityCatalogueProvider,
  EntityChip,
  HoverTooltip,
  HpBar,
  Monster,
  NodeTypeBadge,
  placeTooltip,
  PotionTooltipCard,
  RelicIcon,
  RelicTooltipCard,
  TOOLTIP_DELAY_MS,
} from "../../ui";
import { entityCatalogueOf } from "./binding";
import { CardTooltipContent } from "./tooltips";

const TABLES: CatalogueTables = {
  ...FIXTURE_TABLES,
  cardDetails: {
    ...FIXTURE_TABLES.cardDetails,
    "CARD.FX_ANY": {
      cost: "*",
      rarity: "common",
      description: "Fixture any.",
      description_raw: "Fixture any.",
      upgrade: { cost: 1 },
    },
    "CARD.FX_BURN": {
      cost: 1,
      rarity: "uncommon",
      description: "Deal 5 damage.",
      description_raw: "Deal {Damage:diff()} damage.",
      vars: { Damage: 5 },
      upgrade: { damage: "+2", remove_exhaust: true, add_innate: true } as never,
      keywords: ["Exhaust"],
    },
    "CARD.FX_FADE": {
      cost: 1,
      rarity: "common",
      description: "Fixture fade.",
      upgrade: { remove_ethereal: true } as never,
      keywords: ["Ethereal"],
    },
    "CARD.FX_PRISM": {
      cost: 1,
      rarity: "rare",
      description: "Fixture prism.",
      description_raw: "{T:choose(Attack|Skill|Power):Deal {Damage} damage.|Gain {Block} Block.|Grow.}",
      vars: { Damage: 6, Block: 5 },
    },
    "CARD.FX_HTML": { cost: 1, description: "<img src=x onerror=alert(1)>" },
  },
  CARD_META: {
    ...FIXTURE_TABLES.CARD_META,
    "CARD.FX_ANY": { type: "skill", color: "silent" },
    "CARD.FX_BURN": { type: "attack", color: "ironclad", name: "Fixture Burn" },
    "CARD.FX_FADE": { type: "skill", color: "defect" },
    "CARD.FX_HTML": { type: "skill", color: "defect" },
  },
};
const CATALOGUE = entityCatalogueOf(buildCatalogue(TABLES, JSON.stringify(FIXTURE_MONSTER_DATA)), "");
const WITH_IMAGES = entityCatalogueOf(buildCatalogue(TABLES, JSON.stringify(FIXTURE_MONSTER_DATA)), "https://img.test");

function show(node: ReactNode, catalogue = CATALOGUE) {
  return render(<EntityCatalogueProvider catalogue={catalogue}>{node}</EntityCatalogueProvider>);
}

const q = (c: HTMLElement, sel: string) => c.querySelector(sel);
const lines = (c: HTMLElement) => [...c.querySelectorAll("[data-card-description] > div")].map((d) => d.textContent);
const changed = (c: HTMLElement) => [...c.querySelectorAll('[data-paint="changed"]')].map((s) => s.textContent);

describe("CardPreview", () => {
  test.each([
    { id: "CARD.FX_ANY", level: 0, cost: "0", star: null },
    { id: "CARD.FX_ANY", level: 1, cost: "1", star: null },
    { id: "CARD.FX_STRIKE", level: 1, cost: "0", star: null },
    { id: "CARD.FX_STRIKE", level: 0, cost: "1", star: null },
    { id: "CARD.FX_SPARK", level: 0, cost: "X", star: "3" },
    { id: "CARD.FX_WOUND", level: 0, cost: null, star: null },
    { id: "CARD.FX_UNKNOWN", level: 0, cost: null, star: null },
  ])("$id at level $level: cost $cost, star $star", ({ id, level, cost, star }) => {
    const { container } = show(<CardPreview cardId={id} currentUpgradeLevel={level} />);
    expect(q(container, "[data-cost]")?.textContent ?? null).toBe(cost);
    expect(q(container, "[data-star-cost]")?.textContent ?? null).toBe(star);
  });

  test.each([
    { id: "CARD.FX_STRIKE", level: 1, lines: ["Retain.", "Deal 9 damage."], green: ["9"] },
    { id: "CARD.FX_BURN", level: 0, lines: ["Deal 5 damage.", "Exhaust."], green: [] },
    { id: "CARD.FX_BURN", level: 1, lines: ["Innate.", "Deal 7 damage."], green: ["Innate.", "7"] },
    { id: "CARD.FX_FADE", level: 0, lines: ["Ethereal.", "Fixture fade."], green: [] },
    { id: "CARD.FX_FADE", level: 1, lines: ["Fixture fade."], green: [] },
    { id: "CARD.FX_WOUND", level: 0, lines: ["Unplayable.", "Ethereal."], green: [] },
    { id: "CARD.FX_PRISM", level: 0, lines: ["Deal 6 damage."], green: [] },
    { id: "CARD.FX_UNKNOWN", level: 0, lines: [], green: [] },
  ])("$id at level $level reads $lines", ({ id, level, lines: expected, green }) => {
    const { container } = show(<CardPreview cardId={id} currentUpgradeLevel={level} />);
    expect(lines(container)).toEqual(expected);
    expect(changed(container)).toEqual(green);
  });

  test("name, upgrade mark, type line, variant art and the unknown card", () => {
    const { container } = show(
      <>
        <CardPreview cardId="CARD.FX_BURN" currentUpgradeLevel={2} typeLabel="Angriff" />
        <CardPreview cardId="CARD.FX_PRISM" />
        <CardPreview cardId="CARD.FX_UNKNOWN" />
      </>,
    );
    const [burn, prism, unknown] = [...container.querySelectorAll("[data-card-preview]")] as HTMLElement[];
    expect(q(burn!, "[data-card-name]")).toHaveTextContent(/^Fixture Burn\+$/);
    expect(q(burn!, "[data-card-name]")).toHaveAttribute("fill", "#34d399");
    expect(q(burn!, "[data-type-line]")).toHaveTextContent("Angriff");
    expect(q(burn!, "[data-frame]")).toHaveAttribute("stroke", "#e53e3e");
    expect(q(prism!, "[data-art]")).toHaveAttribute("data-art", "attack");
    expect(q(prism!, "[data-type-line]")).toHaveTextContent("attack");
    expect(q(unknown!, "[data-card-name]")).toHaveTextContent("Fx Unknown");
    expect(q(unknown!, "[data-type-line]")?.textContent).toBe("");
    expect(q(unknown!, "[data-frame]")).toHaveAttribute("stroke", "#a0aec0");
  });

  test("compact size has no description; gold keywords avoid changed text", () => {
    const { container } = show(
      <>
        <CardPreview cardId="CARD.FX_STRIKE" size="compact" />
        <CardPreview cardId="CARD.FX_STRIKE" />
      </>,
    );
    const [compact, normal] = [...container.querySelectorAll("[data-card-preview]")] as HTMLElement[];
    expect(q(compact!, "[data-card-description]")).toBeNull();
    expect(compact!.querySelector("svg")).toHaveAttribute("width", "150");
    expect([...normal!.querySelectorAll('[data-paint="keyword"]')].map((s) => s.textContent)).toEqual(["Retain"]);
  });

  test("two cards on one page share no element id", () => {
    const { container } = show(
      <>
        <CardPreview cardId="CARD.FX_STRIKE" />
        <CardPreview cardId="CARD.FX_STRIKE" />
      </>,
    );
    const ids = [...container.querySelectorAll("[id]")].map((e) => e.id);
    expect(ids.length).toBeGreaterThan(10);
    expect(new Set(ids).size).toBe(ids.length);
  });

  test("with a picture host the art is requested, and a failed load leaves the dark placeholder", () => {
    const { container } = show(<CardPreview cardId="CARD.FX_STRIKE" />, WITH_IMAGES);
    const art = () => container.querySelector("[data-art] image");
    expect(art()).toHaveAttribute("href", "https://img.test/static/images/cards/fx_strike.png");
    fireEvent.error(art()!);
    expect(art()).toBeNull();
    expect(container.querySelector('[data-art] g[fill="#1f2937"]')).not.toBeNull();
  });

  test("markup in a description is literal text", () => {
    const { container } = show(<CardPreview cardId="CARD.FX_HTML" />);
    expect(lines(container)).toEqual(["<img src=x onerror=alert(1)>"]);
    expect(container.querySelector("img")).toBeNull();
  });
});

describe("CardDescription", () => {
  test.each([
    { text: "Gain [energy:4].", ranges: [], shown: "Gain 4.", glyphs: 1, green: 0 },
    { text: "Gain [energy:3].", ranges: [], shown: "Gain .", glyphs: 3, green: 0 },
    { text: "Gain [star:2].", ranges: [{ start: 11, end: 12 }], shown: "Gain .", glyphs: 2, green: 2 },
    { text: "Blocking Block.\nRetain it", ranges: [], shown: "Blocking Block.Retain it", glyphs: 0, green: 0 },
  ])("$text", ({ text, ranges, shown, glyphs, green }) => {
    const { container } = show(
      <CardDescription description={text} changedRanges={ranges} goldKeywords={["Block"]} heroColor="#123456" />,
    );
    expect(container.textContent).toBe(shown);
    const icons = [...container.querySelectorAll("[data-glyph]")];
    expect(icons.length).toBe(glyphs);
    expect(icons.filter((g) => g.querySelector("[stroke='#4AE54A']")).length).toBe(green);
    expect(icons.filter((g) => g.querySelector("[stroke='#123456']")).length).toBe(glyphs - green);
  });

  test("whole words only, ranges over two lines, overlapping green united", () => {
    const { container } = show(
      <CardDescription
        description={"Blocking Block.\nRetain 12 now"}
        changedRanges={[
          { start: 23, end: 25 },
          { start: 24, end: 26 },
          { start: 9, end: 9 },
        ]}
        goldKeywords={["Block"]}
      />,
    );
    expect([...container.querySelectorAll("[data-paint=keyword]")].map((e) => e.textContent)).toEqual([
      "Block",
      "Retain",
    ]);
    expect([...container.querySelectorAll("[data-paint=changed]")].map((e) => e.textContent)).toEqual(["12 "]);
  });
});

describe("BBCODE", () => {
  const html = (text: string) => render(<div>{BBCODE(text)}</div>).container.firstElementChild as HTMLElement;

  test("colours, a blank between, and unknown tags vanishing", () => {
    const el = html("[blue]5[/blue] [gold]Gold[/gold] [shiny]x[/shiny]");
    expect(el.textContent).toBe("5 Gold x");
    expect(
      [...el.querySelectorAll("span[data-bbcode]")].map((s) => [s.textContent, (s as HTMLElement).style.color]),
    ).toEqual([
      ["5", "rgb(147, 197, 253)"],
      ["Gold", "rgb(240, 192, 64)"],
    ]);
  });

  test.each([
    ["[gold]Gain [energy:1][/gold]", "Gain [energy:1]", 0],
    ["[gold]a\nb[/gold]", "[gold]a\nb[/gold]", 0],
    ["[gold]open", "[gold]open", 0],
    ["Gain [energy:2].", "Gain .", 2],
    ["Gain [energy:4].", "Gain 4.", 1],
    ["<img src=x onerror=alert(1)>", "<img src=x onerror=alert(1)>", 0],
  ])("%j shows %j with %i icons", (text, shown, icons) => {
    const el = html(text);
    expect(el.textContent).toBe(shown);
    expect(el.querySelectorAll("[data-glyph]").length).toBe(icons);
    expect(el.querySelector("img")).toBeNull();
  });
  test("an empty text gives no pieces", () => expect(BBCODE("")).toEqual([]));
});

test.each([
  [0, 0, "bg-red-500", "0%", "text-red-400"],
  [31, 50, "bg-emerald-500", "62%", "text-gray-400"],
  [30, 50, "bg-yellow-500", "60%", "text-gray-400"],
  [16, 50, "bg-yellow-500", "32%", "text-gray-400"],
  [15, 50, "bg-red-500", "30%", "text-gray-400"],
  [60, 50, "bg-emerald-500", "120%", "text-gray-400"],
])("HpBar %i/%i: %s, width %s, %s", (current, max, bar, width, text) => {
  const { container } = render(<HpBar current={current} max={max} />);
  const fill = container.querySelector("[data-hp-fill]") as HTMLElement;
  expect(fill).toHaveClass(bar);
  expect(fill.style.width).toBe(width);
  expect(container.querySelector("[data-hp-text]")).toHaveClass(text);
  expect(container.querySelector("[data-hp-text]")).toHaveTextContent(`${current}/${max}`);
});

describe("HoverTooltip", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function hover() {
    const started = vi.fn();
    render(
      <HoverTooltip content={<b>tip</b>} onHoverStart={started}>
        <a href="#x">name</a>
      </HoverTooltip>,
    );
    return { started, target: screen.getByText("name") };
  }

  test("opens 150 ms after the pointer enters, not before; leaving at 149 ms never opens", () => {
    const { started, target } = hover();
    fireEvent.pointerEnter(target, { clientX: 500, clientY: 400 });
    expect(started).toHaveBeenCalledOnce();
    act(() => vi.advanceTimersByTime(TOOLTIP_DELAY_MS - 1));
    expect(screen.queryByText("tip")).toBeNull();
    fireEvent.pointerLeave(target);
    act(() => vi.advanceTimersByTime(1000));
    expect(screen.queryByText("tip")).toBeNull();

    fireEvent.pointerEnter(target, { clientX: 500, clientY: 400 });
    act(() => vi.advanceTimersByTime(TOOLTIP_DELAY_MS));
    expect(screen.getByText("tip").closest("[data-tooltip-layer]")?.parentElement).toBe(document.body);
    fireEvent.pointerLeave(target);
    expect(screen.queryByText("tip")).toBeNull();
  });
});

test.each([
  // pointer anchor: above-left of the pointer, clamped in the order left, right, top, bottom
  [{ kind: "pointer", x: 500, y: 400 }, 200, 100, 1000, 800, { left: 284, top: 284 }],
  [{ kind: "pointer", x: 990, y: 400 }, 200, 100, 1000, 800, { left: 774, top: 284 }],
  [{ kind: "pointer", x: 10, y: 10 }, 200, 100, 1000, 800, { left: 8, top: 8 }],
  [{ kind: "pointer", x: 990, y: 790 }, 1200, 900, 1000, 800, { left: -208, top: -108 }],
  [{ kind: "box", rect: { left: 100, top: 300, width: 50, height: 20 } }, 200, 100, 1000, 800, { left: 25, top: 192 }],
] as const)("placeTooltip %j", (anchor, w, h, W, H, place) => {
  expect(placeTooltip(anchor as never, w, h, W, H)).toEqual(place);
});

describe("Monster", () => {
  const card = (c: HTMLElement, key: string) => c.querySelector(`[data-monster="${key}"]`) as HTMLElement;

  test("HP lines: 9999 hides them, ascension 8 switches to the ascension range", () => {
    const { container, rerender } = show(<Monster monsterId="ENCOUNTER.FX_SLIMES_NORMAL" ascension={7} />);
    expect(card(container, "FX_SHADE").querySelector("[data-hp-range]")).toHaveTextContent(/^HP 20$/);
    expect(card(container, "FX_SLIME").querySelector("[data-hp-range]")).toHaveTextContent("HP 10–12");
    rerender(
      <EntityCatalogueProvider catalogue={CATALOGUE}>
        <Monster monsterId="ENCOUNTER.FX_SLIMES_NORMAL" ascension={8} labels={{ hp: "PV" }} />
      </EntityCatalogueProvider>,
    );
    expect(card(container, "FX_SHADE").querySelector("[data-hp-range]")).toHaveTextContent("PV 22A8+");
    expect(container.querySelectorAll("[data-monster]").length).toBe(2);
    const { container: wall } = show(<Monster monsterId="MONSTER.FX_WALL" />);
    expect(wall.querySelector("[data-hp-range]")).toBeNull();
    expect(within(wall).getByText("Elite")).toBeInTheDocument();
  });

  test("moves: damage with hits, block, heal, powers and the bare intent", () => {
    const monsters = {
      monsters: {
        FX_M: {
          name: "Fixture Mover",
          type: "boss",
          min_hp: 5,
          max_hp: 5,
          min_hp_ascension: null,
          max_hp_ascension: null,
          moves: [
            {
              id: "A",
              name: "Hits",
              intent: "Attack",
              damage: { normal: 6, ascension: 7, hit_count: 3 },
              block: 0,
              heal: 4,
              powers: null,
            },
            {
              id: "B",
              name: "Once",
              intent: "Attack",
              damage: { normal: 6, ascension: null, hit_count: 0 },
              block: null,
              heal: null,
              powers: null,
            },
            {
              id: "C",
              name: "Buffs",
              intent: "Buff",
              damage: null,
              block: null,
              heal: null,
              powers: [
                { power_id: "FX_MIGHT", amount: 2, target: "self" },
                { power_id: "FX_GLOOM", amount: -1, target: "player" },
                { power_id: "FX_NONE", amount: 0, target: "self" },
              ],
            },
            { id: "D", name: "Wait", intent: "Unknown", damage: null, block: null, heal: null, powers: null },
          ],
        },
      },
      encounters: {},
    };
    const cat = entityCatalogueOf(buildCatalogue(TABLES, JSON.stringify(monsters)), "");
    const { container } = show(<Monster monsterId="FX_M" powerNames={{ FX_MIGHT: "Macht" }} />, cat);
    const effects = [...container.querySelectorAll(".pl-2")].map((e) => e.textContent);
    expect(effects).toEqual(["6×30heal 4", "6", "+2Macht-1FX_GLOOM(you)0FX_NONE", "Unknown"]);
    expect(container.querySelector('[data-power="FX_MIGHT"]')).toHaveClass("text-emerald-400");
    expect(container.querySelector('[data-power="FX_NONE"]')).toHaveClass("text-orange-400");
  });

  test("an encounter without known monsters renders nothing", () => {
    const { container } = show(<Monster monsterId="ENCOUNTER.FX_EMPTY" />);
    expect(container.innerHTML).toBe("");
  });
});

describe("relic and potion cards", () => {
  test("the relic falls back from the character picture to the plain one, then to the icon", () => {
    const { container } = show(<RelicIcon relicId="RELIC.FX_CHARM" character="CHARACTER.IRONCLAD" />, WITH_IMAGES);
    const img = () => container.querySelector("img");
    expect(img()).toHaveAttribute("src", "https://img.test/static/images/relics/fx_charm_ironclad.png");
    fireEvent.error(img()!);
    expect(img()).toHaveAttribute("src", "https://img.test/static/images/relics/fx_charm.png");
    fireEvent.error(img()!);
    expect(img()).toBeNull();
    expect(container.querySelector('[data-fallback="relic"]')).not.toBeNull();
  });

  test("without a site root no picture is requested", () => {
    const { container } = show(<RelicTooltipCard relicId="RELIC.FX_CHARM" character="CHARACTER.IRONCLAD" />);
    expect(container.querySelector("img")).toBeNull();
    expect(container).toHaveTextContent("Fx CharmCommonGain 3 fixture points.");
  });

  test("potion pool labels: none for shared, the character's localized name in its colour otherwise", () => {
    const tables = {
      ...TABLES,
      POTION_DETAILS: {
        ...TABLES.POTION_DETAILS,
        "POTION.FX_RAGE": { description: "Gain [energy:2].", pool: "ironclad" },
      },
    };
    const cat = entityCatalogueOf(buildCatalogue(tables), "");
    const { container } = show(
      <>
        <PotionTooltipCard potionId="POTION.FX_TONIC" />
        <PotionTooltipCard potionId="POTION.FX_RAGE" gameNames={{ "CHARACTER.IRONCLAD": "Cuirassé" }} />
      </>,
      cat,
    );
    const [tonic, rage] = [...container.querySelectorAll('[data-tooltip-card="potion"]')] as HTMLElement[];
    expect(tonic!.querySelector("[data-pool]")).toBeNull();
    expect(rage!.querySelector("[data-pool]")).toHaveTextContent("Cuirassé");
    expect(rage!.querySelector("[data-pool]")).toHaveClass("text-red-400");
    expect(rage!.querySelectorAll('[data-glyph="energy"] circle')[0]).toHaveAttribute("stroke", "#e53e3e");
  });
});

describe("EntityChip", () => {
  test.each([
    ["card", "CARD.FX_SPARK", "Fixture Spark!", "text-amber-300", "card"],
    ["relic", "RELIC.FX_KINGS_CUP", "Fixture King's Cup", "text-amber-300", "relic"],
    ["potion", "POTION.FX_TONIC", "Fx Tonic", "text-gray-400", "potion"],
    ["monster", "FX_WALL", "Fx Wall", "text-amber-300", "skull"],
    ["monster", "FX_NOBODY", "Fx Nobody", "text-gray-400", "skull"],
    ["card", "CARD.FX_NOWHERE", "Fx Nowhere", "text-gray-400", "card"],
  ])("%s %s: %s in %s", (type, id, name, colour, picture) => {
    const { container } = show(<EntityChip entityType={type} entityId={id} />);
    const chip = container.querySelector("[data-entity-chip]") as HTMLElement;
    expect(chip).toHaveTextContent(name);
    expect(chip).toHaveClass(colour);
    const icon = chip.querySelector(`[data-fallback="${picture}"], [data-icon="${picture}"]`);
    expect(icon).not.toBeNull();
  });

  test("a beta card carries the inline marker", () => {
    const { container } = show(<EntityChip entityType="card" entityId="CARD.FX_BETA" />);
    expect(container.querySelector("[data-beta-badge]")).toHaveTextContent("Beta");
  });
});

test.each([
  ["monster", undefined, "Combat"],
  ["rest_site", undefined, "Rest"],
  ["boss", "Jefe", "Jefe"],
  ["", undefined, null],
  ["nowhere", undefined, null],
])("NodeTypeBadge %s", (type, label, text) => {
  const { container } = render(<NodeTypeBadge type={type} label={label} />);
  expect(container.querySelector("[data-node-badge]")?.textContent ?? null).toBe(text);
});

describe("CardTooltipContent", () => {
  test.each([
    ["CARD.FX_STRIKE", "Attack"],
    ["CARD.FX_SPARK", "Skill"],
    ["CARD.FX_PRISM", "Attack"], // the base type, though drawn as a variant
    ["CARD.FX_UNKNOWN", ""],
  ])("%s is labelled %j", async (cardId, label) => {
    const { default: i18n } = await import("../../i18n");
    await i18n.changeLanguage("en");
    const { container } = show(<CardTooltipContent cardId={cardId} />);
    expect(container.querySelector("[data-type-line]")?.textContent).toBe(label);
  });

  test("names and descriptions follow the game-text stores", async () => {
    await act(() => Promise.all([gameNamesStore.getState().load("fr"), cardDescriptionsStore.getState().load("fr")]));
    const { container } = show(<CardTooltipContent cardId="CARD.FX_STRIKE" />);
    expect(container.querySelector("[data-card-name]")).toHaveTextContent("Frappe de test");
    expect(lines(container)).toEqual(["Retain.", "Inflige 6 dégâts."]);
  });
});

describe("HoverTooltip in touch mode", () => {
  test("a first tap opens without following the link, a second closes and follows, a tap elsewhere closes", () => {
    const followed = vi.fn((e: Event) => e.preventDefault());
    render(
      <div>
        <HoverTooltip content={<b>tip</b>}>
          <a href="#x" onClick={(e) => followed(e.nativeEvent)}>
            name
          </a>
        </HoverTooltip>
        <p>elsewhere</p>
      </div>,
    );
    act(() => void fireEvent.pointerDown(window, { pointerType: "touch" }));
    const link = screen.getByText("name");
    fireEvent.click(link);
    expect(screen.getByText("tip")).toBeInTheDocument();
    expect(followed).not.toHaveBeenCalled();
    fireEvent.click(link);
    expect(screen.queryByText("tip")).toBeNull();
    expect(followed).toHaveBeenCalledOnce();

    fireEvent.click(link);
    expect(screen.getByText("tip")).toBeInTheDocument();
    fireEvent.pointerDown(screen.getByText("elsewhere"), { pointerType: "touch" });
    expect(screen.queryByText("tip")).toBeNull();

    // A mouse moving with no button pressed brings the mouse mode back.
    act(() => void fireEvent.pointerMove(window, { pointerType: "mouse", buttons: 0 }));
    fireEvent.click(link);
    expect(screen.queryByText("tip")).toBeNull();
  });
});
