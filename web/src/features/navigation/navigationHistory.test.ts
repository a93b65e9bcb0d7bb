import i18next, { type TFunction } from "i18next";
import { crumbsFor, runDateLabel } from "./crumbs";
import { createKeyHandler, isTypingTarget, KEY_LOCK_MS } from "./keyboardNavigation";
import { navigationHistoryStore, resetNavigationHistory } from "./navigationHistoryStore";
import { runOrderStore } from "./runOrderStore";

const history = () => navigationHistoryStore.getState();
type Step = ["push" | "replace", string] | ["back" | "forward"];

function play(steps: Step[]) {
  for (const [op, entry] of steps) {
    if (op === "push") history().push(entry!);
    else if (op === "replace") history().replace(entry!);
    else if (op === "back") history().goBack();
    else history().goForward();
  }
  return { stack: history().stack, cursor: history().cursor };
}

beforeEach(() => {
  resetNavigationHistory();
  runOrderStore.getState().setTimestamps([300, 200, 100]);
});

describe("the history store", () => {
  test.each<[string, Step[], string[], number]>([
    ["starts at the root", [], ["/"], 0],
    ["pushing the entry at the cursor changes nothing", [["push", "/stats"], ["push", "/stats"]], ["/", "/stats"], 1],
    ["an entry equal to an older one is appended again", [["push", "/stats"], ["push", "/"]], ["/", "/stats", "/"], 2],
    [
      "a push after going back drops the forward entries",
      [["push", "/stats"], ["push", "/settings"], ["back"], ["back"], ["push", "/account"]],
      ["/", "/account"],
      1,
    ],
    ["back and forward stop at the ends", [["back"], ["push", "/stats"], ["forward"], ["back"], ["back"]], ["/", "/stats"], 0],
    ["forward after back returns", [["push", "/stats"], ["back"], ["forward"]], ["/", "/stats"], 1],
    ["replace overwrites the entry at the cursor only", [["push", "/stats"], ["back"], ["replace", "/settings"]], ["/settings", "/stats"], 0],
  ])("%s", (_name, steps, stack, cursor) => {
    expect(play(steps)).toEqual({ stack, cursor });
  });
});

describe("the arrow keys", () => {
  function setup(pathname = "/") {
    let clock = 1000;
    const navigate = vi.fn();
    const handler = createKeyHandler({ pathname: () => pathname, navigate, now: () => clock });
    const press = (key: string) => {
      const event = new KeyboardEvent("keydown", { key, cancelable: true });
      handler(event);
      return event.defaultPrevented;
    };
    return { press, navigate, advance: (ms: number) => (clock += ms) };
  }

  test("left and right move the cursor; a handled key locks the next 150 ms", () => {
    play([["push", "/stats"], ["push", "/settings"]]);
    const { press, advance } = setup();
    expect(press("ArrowLeft")).toBe(true);
    expect(press("ArrowLeft")).toBe(false);
    expect(history().cursor).toBe(1);
    advance(KEY_LOCK_MS - 1);
    expect(press("ArrowLeft")).toBe(false);
    advance(1);
    expect(press("ArrowLeft")).toBe(true);
    expect(history().cursor).toBe(0);
    advance(KEY_LOCK_MS);
    expect(press("ArrowRight")).toBe(true);
    expect(history().cursor).toBe(1);
  });

  test("a key with nothing to do keeps its default and starts no lock", () => {
    play([["push", "/stats"]]);
    const { press } = setup();
    expect(press("ArrowRight")).toBe(false);
    expect(press("Enter")).toBe(false);
    expect(press("ArrowLeft")).toBe(true);
    expect(history().cursor).toBe(0);
  });

  test.each([
    ["/run/200", "ArrowUp", "/run/300"],
    ["/run/200", "ArrowDown", "/run/100"],
    ["/run/300", "ArrowUp", null],
    ["/run/100", "ArrowDown", null],
    ["/run/999", "ArrowUp", null],
    ["/stats", "ArrowDown", null],
  ])("on %s, %s opens %s", (pathname, key, target) => {
    const { press, navigate } = setup(pathname);
    expect(press(key)).toBe(target !== null);
    expect(navigate.mock.calls).toEqual(target ? [[target]] : []);
  });

  test.each([
    ["input", () => document.createElement("input"), true],
    ["textarea", () => document.createElement("textarea"), true],
    ["select", () => document.createElement("select"), true],
    ["editable content", () => Object.assign(document.createElement("div"), { contentEditable: "true", tabIndex: 0 }), true],
    ["button", () => document.createElement("button"), false],
  ])("focus in a %s", (_name, make, typing) => {
    const element = make();
    document.body.append(element);
    element.focus();
    // jsdom does not compute isContentEditable
    if (element.contentEditable === "true") Object.defineProperty(element, "isContentEditable", { value: true });
    play([["push", "/stats"]]);
    const { press } = setup();
    expect(isTypingTarget(document.activeElement)).toBe(typing);
    expect(press("ArrowLeft")).toBe(!typing);
    element.remove();
  });
});

describe("the crumbs", () => {
  let t: TFunction;
  beforeAll(async () => {
    const instance = i18next.createInstance();
    await instance.init({
      lng: "en",
      resources: {
        en: {
          translation: {
            sidebar: {
              nav_history: "History",
              nav_my_statistics: "My Statistics",
              nav_global_statistics: "Global Statistics",
              nav_achievements: "Achievements",
              nav_account: "Account",
              nav_settings: "Settings",
            },
            stats_page: { tab_run: "Run", tab_cards: "Cards", tab_relics: "Relics" },
          },
        },
      },
    });
    t = instance.t;
  });

  const names = { "CHARACTER.IRONCLAD": "The Ironclad", "CHARACTER.SILENT": "" };

  test.each([
    ["/stats", "", ["My Statistics"]],
    ["/stats", "?tab=overview", ["My Statistics"]],
    ["/stats", "?tab=cards", ["My Statistics", "Cards"]],
    ["/global-stats", "?tab=runs", ["Global Statistics", "Run"]],
    ["/global-stats", "?tab=graphs", ["Global Statistics", "graphs"]],
    ["/global-stats/ironclad", "", ["Global Statistics", "The Ironclad"]],
    ["/global-stats/silent", "", ["Global Statistics", "Silent"]],
    ["/achievements", "", ["Achievements"]],
    ["/account", "", ["Account"]],
    ["/settings", "", ["Settings"]],
    ["/privacy", "", ["Privacy Policy"]],
    ["/", "", ["History"]],
    ["/elsewhere", "", ["History"]],
  ])("%s%s", (pathname, search, expected) => {
    expect(crumbsFor(pathname, search, t, "en", names)).toEqual(expected);
  });

  test("a run page names the run's local date in the interface language", () => {
    const crumbs = crumbsFor("/run/1767225600", "", t, "fr", names);
    expect(crumbs).toEqual(["History", runDateLabel("1767225600", "fr")]);
    expect(crumbs[1]).toMatch(/2026/);
    expect(runDateLabel("1767225600", "fr")).not.toBe(runDateLabel("1767225600", "ja"));
  });
});
