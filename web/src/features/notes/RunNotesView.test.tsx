import { fireEvent, render } from "@testing-library/react";
import { buildCatalogue, FIXTURE_MONSTER_DATA, FIXTURE_TABLES } from "../catalogue";
import { entityCatalogueOf } from "../entities";
import { EntityCatalogueProvider, RunNotesView, toMentionTokens } from "../../ui";

const CATALOGUE = entityCatalogueOf(buildCatalogue(FIXTURE_TABLES, JSON.stringify(FIXTURE_MONSTER_DATA)), "");

function view(notes: string | null, onOpenLink = vi.fn(), bare = false) {
  const { container } = render(
    <EntityCatalogueProvider catalogue={CATALOGUE}>
      <RunNotesView notes={notes} bare={bare} onOpenLink={onOpenLink} />
    </EntityCatalogueProvider>,
  );
  return container;
}

describe("RunNotesView sanitiser", () => {
  test.each([
    { name: "script block", notes: "<script>alert(1)</script>\n\nafter", html: "<p>after</p>" },
    { name: "onerror image tag", notes: 'x <img src=x onerror="alert(1)"> y', html: "<p>x  y</p>" },
    { name: "raw bold", notes: "a <b>bold</b> c", html: "<p>a bold c</p>" },
    { name: "h4", notes: "#### Four", html: "Four" },
    { name: "image", notes: "![alt](https://example.org/a.png)", html: "<p></p>" },
    { name: "mention in code", notes: "`@[Any](card:CARD.FX_SPARK)`", html: "<p><code>{{card:CARD.FX_SPARK}}</code></p>" },
    { name: "lower-case mention id", notes: "@[Bash](card:card.bash)", html: '<p>@<a class="text-blue-400 no-underline hover:underline">Bash</a></p>' },
  ])("$name", ({ notes, html }) => {
    const body = view(notes).querySelector("[data-notes-view]")!;
    expect(body.innerHTML.trim()).toBe(html);
    expect(body.innerHTML).not.toMatch(/script|onerror|<img|<b>|<h4/);
  });

  test.each(["javascript:alert(1)", "mailto:a@example.org", "//evil.example", "relative/page", "/root"])(
    "a link to %s keeps its text and loses the address",
    (href) => {
      const open = vi.fn();
      const link = view(`[text](${href})`, open).querySelector("a")!;
      expect(link).toHaveTextContent("text");
      expect(link).not.toHaveAttribute("href");
      fireEvent.click(link);
      expect(open).not.toHaveBeenCalled();
    },
  );

  test("an https link keeps its address and opens through the callback only", () => {
    const open = vi.fn();
    const link = view("[site](https://example.org)", open).querySelector("a")!;
    expect(link).toHaveAttribute("href", "https://example.org/");
    expect(link).toHaveAttribute("target", "_blank");
    expect(link).toHaveAttribute("rel", "noopener noreferrer");
    const click = new MouseEvent("click", { bubbles: true, cancelable: true });
    link.dispatchEvent(click);
    expect(click.defaultPrevented).toBe(true);
    expect(open).toHaveBeenCalledExactlyOnceWith("https://example.org/");
  });
});

describe("RunNotesView mentions", () => {
  test("a written mention shows the catalogue's name, not its label, in a chip", () => {
    const body = view("Take @[whatever](card:CARD.FX_SPARK) early and {{relic:RELIC.FX_KINGS_CUP}}.");
    const chips = [...body.querySelectorAll("[data-entity-chip]")];
    expect(chips.map((chip) => [chip.getAttribute("data-entity-chip"), chip.textContent])).toEqual([
      ["card", "Fixture Spark!"],
      ["relic", "Fixture King's Cup"],
    ]);
    expect(body.textContent).toBe("Take Fixture Spark! early and Fixture King's Cup.");
    expect(body.textContent).not.toContain("whatever");
  });

  test("the rewrite drops labels and leaves odd types and ids alone", () => {
    expect(toMentionTokens("@[A](card:CARD.A_1) @[B](spell:CARD.B) @[C](card:lower) @[](card:CARD.C)")).toBe(
      "{{card:CARD.A_1}} @[B](spell:CARD.B) @[C](card:lower) @[](card:CARD.C)",
    );
  });

  test.each([null, ""])("%j renders nothing, framed or bare", (notes) => {
    expect(view(notes).innerHTML).toBe("");
    expect(view(notes, vi.fn(), true).innerHTML).toBe("");
  });

  test("the allowed blocks survive with their structure", () => {
    const body = view("# One\n\n- a\n- **b** *c*\n\n> q\n\n```\ncode\n```\n\n---\n\nend  \nline");
    expect([...body.querySelector("[data-notes-view]")!.children].map((e) => e.tagName)).toEqual(["H1", "UL", "BLOCKQUOTE", "PRE", "P"]);
    expect(body.querySelector("strong")).toHaveTextContent("b");
    expect(body.querySelector("br, hr")).toBeNull();
  });
});
