import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import type { Editor } from "@tiptap/react";
import { buildCatalogue, FIXTURE_MONSTER_DATA, FIXTURE_TABLES } from "../catalogue";
import { entityCatalogueOf } from "../entities";
import { EntityCatalogueProvider } from "../../ui";
import { MENTION_HINT_KEY, RunNotesEditor } from "./RunNotesEditor";
import { buildMentionCatalogue, searchMentions } from "./mentionCatalogue";

const CATALOGUE = entityCatalogueOf(buildCatalogue(FIXTURE_TABLES, JSON.stringify(FIXTURE_MONSTER_DATA)), "");

function mount(initialValue = "", onSave = vi.fn(async (_notes: string | null) => undefined)) {
  const utils = render(
    <EntityCatalogueProvider catalogue={CATALOGUE}>
      <RunNotesEditor initialValue={initialValue} onSave={onSave} onCancel={() => undefined} />
    </EntityCatalogueProvider>,
  );
  const dom = utils.container.querySelector("[data-notes-editor]") as HTMLElement & { editor: Editor };
  const save = () => utils.container.querySelector("[data-notes-save]") as HTMLButtonElement;
  const counter = () => utils.container.querySelector("[data-notes-counter]")!;
  return { ...utils, editor: dom.editor, save, counter, onSave };
}

async function savedWith(initial: string) {
  const view = mount(initial);
  fireEvent.click(view.save());
  await waitFor(() => expect(view.onSave).toHaveBeenCalled());
  return { view, saved: view.onSave.mock.calls[0]![0] };
}

beforeEach(() => localStorage.clear());

describe("RunNotesEditor round trips", () => {
  test("a relic mention shows as a chip with its label and is saved back unchanged", async () => {
    const notes = "Found @[My Cup](relic:RELIC.FX_KINGS_CUP) on floor 3.";
    const { view, saved } = await savedWith(notes);
    const chip = view.container.querySelector('[data-mention-chip="relic"]');
    expect(chip).toHaveTextContent("My Cup");
    expect(saved).toBe(notes);
  });

  test('& < > " in a label survive', async () => {
    const notes = 'A @[a & <b> "q"](card:CARD.FX_SPARK) here';
    const { view, saved } = await savedWith(notes);
    expect(view.container.querySelector('[data-mention-chip="card"]')).toHaveTextContent('a & <b> "q"');
    expect(saved).toBe(notes);
  });

  test.each([
    ["an odd-shaped id", "See @[x](card:card.lower) now", "See @x now"],
    ["an unknown type", "See @[x](spell:CARD.FX_SPARK) now", "See @x now"],
    ["a raw span with a bad id", 'See <span data-entity-type="card" data-entity-id="bad id">[x]</span> now', "See \\[x\\] now"],
  ])("%s opens as text, not as a mention, and is saved as that text", async (_name, notes, stored) => {
    const { view, saved } = await savedWith(notes);
    expect(view.container.querySelector("[data-mention-chip]")).toBeNull();
    expect(view.editor.getText()).toContain("x");
    expect(saved).toBe(stored);
  });

  test("an emptied editor saves null", async () => {
    const view = mount("Some **notes**");
    act(() => void view.editor.commands.clearContent(true));
    fireEvent.click(view.save());
    await waitFor(() => expect(view.onSave).toHaveBeenCalledWith(null));
  });
});

describe("RunNotesEditor limit", () => {
  test("5001 units disable Save and deleting one enables it; the counter counts UTF-16 units", () => {
    const view = mount("é".repeat(4999) + "😀");
    expect(view.counter()).toHaveTextContent("5001 / 5000");
    expect(view.counter()).toHaveClass("text-red-400");
    expect(view.save()).toBeDisabled();
    act(() => {
      const end = view.editor.state.doc.content.size - 1;
      view.editor.commands.deleteRange({ from: end - 2, to: end });
    });
    expect(view.counter()).toHaveTextContent("4999 / 5000");
    expect(view.save()).toBeEnabled();
  });
});

describe("mention hint", () => {
  test("a stored dismissal hides it; closing writes the dismissal", () => {
    const first = mount();
    expect(first.container.querySelector("[data-mention-hint]")).not.toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(first.container.querySelector("[data-mention-hint]")).toBeNull();
    expect(localStorage.getItem(MENTION_HINT_KEY)).toBe("1");
    first.unmount();
    expect(mount().container.querySelector("[data-mention-hint]")).toBeNull();
  });
});

describe("mention catalogue", () => {
  test("cards, relics, monsters, potions in that order, beta entries first in their kind", () => {
    const entries = buildMentionCatalogue();
    const kinds = entries.map((e) => e.entityType).filter((kind, i, all) => all[i - 1] !== kind);
    expect(kinds).toEqual(["card", "relic", "monster", "potion"]);
    expect(entries.find((e) => e.entityType === "monster")?.id).toMatch(/^MONSTER\./);
    expect(new Set(entries.map((e) => `${e.entityType}:${e.id}`)).size).toBe(entries.length);
  });

  test("an empty query lists the first entries; a query finds by name", () => {
    expect(searchMentions("")).toEqual(buildMentionCatalogue().slice(0, 15));
    expect(searchMentions("Spark")[0]).toMatchObject({ id: "CARD.FX_SPARK", entityType: "card" });
    expect(searchMentions("zzzzqqq")).toEqual([]);
  });
});

describe("mention picker", () => {
  beforeAll(() => {
    // jsdom lays nothing out; the popup only needs a caret box.
    const box = () => ({ left: 10, top: 10, right: 10, bottom: 20, width: 0, height: 10, x: 10, y: 10, toJSON: () => ({}) });
    Range.prototype.getClientRects = () => [box()] as unknown as DOMRectList;
    Range.prototype.getBoundingClientRect = () => box() as DOMRect;
  });
  afterEach(() => document.querySelectorAll("[data-mention-popup]").forEach((popup) => popup.remove()));

  const typed = (view: ReturnType<typeof mount>, text: string) => act(() => void view.editor.chain().focus().insertContent(text).run());
  const key = (view: ReturnType<typeof mount>, name: string) =>
    act(() => void view.editor.view.dom.dispatchEvent(new KeyboardEvent("keydown", { key: name, bubbles: true, cancelable: true })));
  const options = () => [...document.querySelectorAll("[data-mention-list] [role=option]")];

  test("typing @ and letters lists matches with kind headers; Enter inserts the mention and a blank", async () => {
    const view = mount();
    typed(view, "Take @Spa");
    await waitFor(() => expect(options().length).toBeGreaterThan(0));
    expect(options().length).toBeLessThanOrEqual(15);
    expect(document.querySelector("[data-mention-group]")).toHaveTextContent("Card");
    key(view, "Enter");
    await waitFor(() => expect(view.container.querySelector('[data-mention-chip="card"]')).toHaveTextContent("Fixture Spark!"));
    typed(view, "x");
    fireEvent.click(view.save());
    await waitFor(() => expect(view.onSave).toHaveBeenCalledWith("Take @[Fixture Spark!](card:CARD.FX_SPARK) x"));
  });

  test("@ after a letter opens nothing; Escape closes the picker and keeps the text", async () => {
    const view = mount();
    typed(view, "mail@Spa");
    await act(async () => undefined);
    expect(document.querySelector("[data-mention-list]")).toBeNull();
    typed(view, " @Spa");
    await waitFor(() => expect(options().length).toBeGreaterThan(0));
    key(view, "Escape");
    await waitFor(() => expect(document.querySelector("[data-mention-list]")).toBeNull());
    expect(view.editor.getText()).toBe("mail@Spa @Spa");
  });
});
