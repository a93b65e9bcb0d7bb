import { fireEvent, render, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { i18n } from "../../i18n/react";
import { EntitiesProvider } from "../entities";
import type { CardPickStat, RelicStat } from "../../native";
import type { CardPickRateRow, RelicStatsRow } from "../community";
import { SignatureCardsBlock, SignatureCardsPanel, SignatureRelicsBlock, signatureCards, signatureRelics } from "./signature";

const t = i18n.t.bind(i18n);
const lookup = (id: string) => ({ name: `name of ${id}`, type: id.endsWith("NOTYPE") ? null : "attack" });

const mine = (id: string, offered: number, picked: number, upgraded = false, character = "CHARACTER.IRONCLAD"): CardPickStat => ({
  card_id: id,
  character,
  upgraded,
  offered,
  picked,
  pick_rate: 0,
});
const theirs = (id: string, offered: number, picked: number, upgraded = false): CardPickRateRow => ({
  card_id: id,
  is_upgraded: upgraded,
  times_offered: offered,
  times_picked: picked,
});

beforeEach(() => i18n.changeLanguage("en"));

describe("signature cards", () => {
  test("upgraded entries are skipped on both sides; base entries are summed per card over characters", () => {
    const result = signatureCards(
      [mine("A", 2, 1), mine("A", 2, 2, false, "CHARACTER.SILENT"), mine("A", 50, 0, true), mine("UP_ONLY", 9, 9, true)],
      [theirs("A", 5, 1), theirs("A", 5, 4), theirs("A", 90, 90, true), theirs("UP_ONLY", 9, 0, true)],
      {},
      lookup,
    );
    expect(result).toEqual({
      signature: [{ card_id: "A", name: "name of A", personalRate: 75, communityRate: 50, delta: 25 }],
      ignored: [],
    });
  });

  test.each([
    ["three offers on both sides qualify", 3, 3, 1],
    ["two personal offers do not", 2, 3, 0],
    ["two community offers do not", 3, 2, 0],
  ])("%s", (_name, personalOffers, communityOffers, listed) => {
    const result = signatureCards([mine("A", personalOffers, personalOffers)], [theirs("A", communityOffers, 0)], {}, lookup);
    expect(result?.signature.length ?? 0).toBe(listed);
  });

  test("a card the catalogue has no type for is left out; the stored name wins over the catalogue's", () => {
    const result = signatureCards(
      [mine("X_NOTYPE", 10, 10), mine("B", 10, 10)],
      [theirs("X_NOTYPE", 10, 0), theirs("B", 10, 0)],
      { B: "Bee" },
      lookup,
    );
    expect(result?.signature.map((e) => e.name)).toEqual(["Bee"]);
  });

  test("the five largest positive deltas; the five most negative, lowest first; a delta of 0 in neither", () => {
    // Personal pick rates 0..100 by tens against a community at 50 %: deltas −50 … +50.
    const ids = Array.from({ length: 11 }, (_, i) => `C${i}`);
    const result = signatureCards(
      ids.map((id, i) => mine(id, 10, i)),
      ids.map((id) => theirs(id, 10, 5)),
      {},
      lookup,
    );
    expect(result?.signature.map((e) => [e.card_id, Math.round(e.delta)])).toEqual([
      ["C10", 50],
      ["C9", 40],
      ["C8", 30],
      ["C7", 20],
      ["C6", 10],
    ]);
    expect(result?.ignored.map((e) => e.card_id)).toEqual(["C0", "C1", "C2", "C3", "C4"]);
    const twelve = signatureCards(
      [...ids.map((id) => mine(id, 10, 6)), mine("C11", 10, 9)],
      [...ids.map((id) => theirs(id, 10, 5)), theirs("C11", 10, 5)],
      {},
      lookup,
    );
    // Equal deltas keep the personal order.
    expect(twelve?.signature.map((e) => e.card_id)).toEqual(["C11", "C0", "C1", "C2", "C3"]);
  });

  test.each([
    ["every delta 0", [mine("A", 4, 2)], [theirs("A", 10, 5)]],
    ["no personal picks", [], [theirs("A", 10, 5)]],
    ["a failed community fetch (empty list)", [mine("A", 4, 2)], []],
    ["no community data", [mine("A", 4, 2)], null],
  ])("null with %s", (_name, personal, community) => {
    expect(signatureCards(personal, community, {}, lookup)).toBeNull();
  });
});

test("signature relics: runs summed over characters, three runs on both sides, no catalogue test", () => {
  const relic = (id: string, runs: number, wins: number, character = "CHARACTER.IRONCLAD"): RelicStat => ({
    relic_id: id,
    character,
    count: runs,
    runs_with: runs,
    wins_with: wins,
  });
  const row = (id: string, runs: number, wins: number): RelicStatsRow => ({ relic_id: id, runs_with: runs, wins_with: wins, losses_with: runs - wins });
  const result = signatureRelics(
    [relic("R.A", 2, 2), relic("R.A", 2, 1, "CHARACTER.SILENT"), relic("R.FEW", 2, 0), relic("R.LOW", 5, 0)],
    [row("R.A", 10, 5), row("R.FEW", 50, 40), row("R.LOW", 10, 5)],
    {},
    (id) => ({ name: id.toLowerCase() }),
  );
  expect(result).toEqual({
    signature: [{ relic_id: "R.A", name: "r.a", personalRate: 75, communityRate: 50, delta: 25 }],
    ignored: [{ relic_id: "R.LOW", name: "r.low", personalRate: 0, communityRate: 50, delta: -50 }],
  });
});

const wrap = (node: ReactNode) => render(<EntitiesProvider>{node}</EntitiesProvider>);

test("a row reads the two rates and the signed difference; only the panels with entries show", () => {
  wrap(
    <SignatureCardsPanel
      summary={{ signature: [{ card_id: "CARD.FX_STRIKE", name: "A", personalRate: 75, communityRate: 50, delta: 25 }], ignored: [] }}
      t={t}
    />,
  );
  expect(screen.getByText("Your signature picks")).toBeInTheDocument();
  expect(screen.queryByText("Your ignored cards")).toBeNull();
  expect(screen.getByText("You: 75.0%")).toHaveClass("text-gray-400");
  expect(screen.getByText("Community: 50.0%")).toHaveClass("text-blue-400");
  expect(screen.getByText("↑ +25.0%")).toHaveClass("text-emerald-400");
});

describe("signature blocks in the tabs", () => {
  const options = [
    { value: "CHARACTER.IRONCLAD", label: "Ironclad", color: "#f00", icon: null },
    { value: "CHARACTER.SILENT", label: "Silent", color: "#0f0", icon: null },
  ];
  const base = {
    t,
    compareCommunity: true,
    personal: [mine("CARD.FX_STRIKE", 4, 3)],
    communityLoading: false,
    tabLoading: false,
    names: {},
    characterOptions: options,
    setCharacters: () => {},
  };

  test("comparison on without community data: the picker, and a pick selects exactly that character", () => {
    const setCharacters = vi.fn();
    wrap(<SignatureCardsBlock {...base} community={null} setCharacters={setCharacters} />);
    expect(screen.getByText("Select a character to compare your card picks and correlations to the community.")).toBeInTheDocument();
    fireEvent.click(screen.getByTitle("Silent"));
    expect(setCharacters).toHaveBeenCalledWith(["CHARACTER.SILENT"]);
  });

  test.each([
    ["loading: the two skeleton panels", { community: null, tabLoading: true }, 2, null],
    ["data: the panel", { community: [theirs("CARD.FX_STRIKE", 10, 5)] }, 0, "Your signature picks"],
    ["an empty answer: nothing", { community: [] }, 0, null],
    ["comparison off: nothing", { community: null, compareCommunity: false }, 0, null],
  ])("%s", (_name, props, skeletons, title) => {
    const { container } = wrap(<SignatureCardsBlock {...base} {...props} />);
    expect(screen.queryAllByTestId("signature-skeleton")).toHaveLength(skeletons);
    if (title) expect(screen.getByText(title)).toBeInTheDocument();
    else if (skeletons === 0) expect(container).toBeEmptyDOMElement();
  });

  test("the relics block asks with its own text", () => {
    wrap(<SignatureRelicsBlock {...base} personal={[]} community={null} />);
    expect(screen.getByText("Select a character to compare your relic performance to the community.")).toBeInTheDocument();
  });
});
