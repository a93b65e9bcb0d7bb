import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { ChartCard, RangeFilter, ScrollArea, ToggleChipRow } from ".";

beforeAll(() => {
  // Radix measures its thumbs; jsdom has no layout.
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
});

describe("RangeFilter", () => {
  function Range({ values, min = null, max = null }: { values: number[]; min?: string | null; max?: string | null }) {
    const [range, setRange] = useState({ min, max });
    return (
      <RangeFilter
        label="Ascension"
        values={values}
        {...range}
        onChange={(min, max) => {
          reported.push([min, max]);
          setRange({ min, max });
        }}
      />
    );
  }
  let reported: [string | null, string | null][];
  beforeEach(() => (reported = []));

  const thumbs = () => screen.getAllByRole("slider");

  test("steps by one between the ends, reports commits, and the full span as no filter", async () => {
    const user = userEvent.setup();
    render(<Range values={[0, 5, 10]} />);
    expect(thumbs().map((t) => t.getAttribute("aria-valuenow"))).toEqual(["0", "10"]);
    thumbs()[1]!.focus();
    await user.keyboard("{ArrowLeft}{ArrowLeft}{ArrowLeft}");
    expect(reported.at(-1)).toEqual(["0", "7"]);
    expect(thumbs()[1]).toHaveAttribute("aria-valuenow", "7");
    await user.keyboard("{End}");
    expect(reported.at(-1)).toEqual([null, null]);
  });

  test("given bounds place the thumbs; the thumbs may meet", async () => {
    const user = userEvent.setup();
    render(<Range values={[1, 4, 9]} min="3" />);
    expect(thumbs().map((t) => t.getAttribute("aria-valuenow"))).toEqual(["3", "9"]);
    thumbs()[0]!.focus();
    await user.keyboard("{PageUp}");
    expect(reported.at(-1)).toEqual(["9", "9"]);
  });

  test("a single value cannot move and reports nothing", async () => {
    const user = userEvent.setup();
    render(<Range values={[4]} />);
    expect(thumbs().map((t) => t.getAttribute("aria-valuenow"))).toEqual(["4", "4"]);
    thumbs()[0]!.focus();
    await user.keyboard("{ArrowRight}{End}");
    expect(reported).toEqual([]);
  });
});

test("ToggleChipRow: an empty selection is all active; clicks toggle and append", async () => {
  const user = userEvent.setup();
  const changes: string[][] = [];
  function Row() {
    const [selected, setSelected] = useState<string[]>([]);
    const options = ["A", "B", "C"].map((v) => ({ value: v, label: v, color: "#112233" }));
    return <ToggleChipRow options={options} selected={selected} onChange={(s) => (changes.push(s), setSelected(s))} />;
  }
  render(<Row />);
  const active = () => screen.getAllByRole("button").filter((b) => b.getAttribute("aria-pressed") === "true").map((b) => b.textContent);
  expect(active()).toEqual(["A", "B", "C"]);
  await user.click(screen.getByText("B"));
  expect(active()).toEqual(["B"]);
  expect(screen.getByText("A")).toHaveStyle({ color: "#6b7280" });
  expect(screen.getByText("B")).toHaveStyle({ color: "#112233" });
  await user.click(screen.getByText("B"));
  expect(active()).toEqual(["A", "B", "C"]);
  await user.click(screen.getByText("A"));
  await user.click(screen.getByText("C"));
  expect(changes).toEqual([["B"], [], ["A"], ["A", "C"]]);
});

describe("ChartCard", () => {
  test.each([
    { props: { loading: true }, skeletons: 1, table: false, actions: false },
    { props: { loading: true, raw: true }, skeletons: 55, table: true, actions: false },
    { props: { raw: true }, skeletons: 0, table: false, actions: true },
  ])("$props", ({ props, skeletons, table, actions }) => {
    const { container } = render(
      <ChartCard title="Win rate" actions={<button>switch</button>} {...props}>
        <p>content</p>
      </ChartCard>,
    );
    expect(screen.getByText("Win rate")).toBeInTheDocument();
    expect(screen.queryByText("switch") !== null).toBe(actions);
    expect(container.querySelectorAll("[data-skeleton]")).toHaveLength(skeletons);
    expect(screen.queryByTestId("table-skeleton") !== null).toBe(table);
  });

  test.each([
    [506, "506px", true],
    [300, "", false],
    [undefined, "", false],
  ])("raw with height %s is %s high", (height, css, column) => {
    const { container } = render(
      <ChartCard raw height={height}>
        <p>content</p>
      </ChartCard>,
    );
    const box = container.firstElementChild as HTMLElement;
    expect(box.style.height).toBe(css);
    expect(box.classList.contains("flex-col")).toBe(column);
  });
});

test("ScrollArea: one style sheet however many mount; properties reach the element", async () => {
  const onClick = vi.fn((e: { stopPropagation(): void }) => e.stopPropagation());
  const outer = vi.fn();
  const before = document.head.querySelectorAll("style").length;
  render(
    <div onClick={outer}>
      <ScrollArea className="overflow-y-auto" data-testid="a" onClick={onClick}>
        x
      </ScrollArea>
      <ScrollArea />
      <ScrollArea />
    </div>,
  );
  const styles = [...document.head.querySelectorAll("style")].slice(before);
  expect(styles).toHaveLength(1);
  expect(styles[0]!.textContent).toContain(".varn-scroll::-webkit-scrollbar{width:6px;height:6px}");
  expect(screen.getByTestId("a")).toHaveClass("varn-scroll", "overflow-y-auto");
  await userEvent.setup().click(screen.getByText("x"));
  expect(onClick).toHaveBeenCalledOnce();
  expect(outer).not.toHaveBeenCalled();
});
