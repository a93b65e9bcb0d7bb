// The command map is checked by the compiler: these lines fail the type check when a
// call with a wrong name, a missing or misspelt argument, or a wrong answer type slips in.
import { invoke, listen } from "./bridge";
import type { RunsPage, StatsSummary } from "./records";

vi.mock("./bridge");

test("calls are checked against the command map", () => {
  expectTypeOf(invoke("get_runs_page", { filter: null })).resolves.toEqualTypeOf<RunsPage>();
  expectTypeOf(invoke("get_stats_summary", { filter: { characters: ["CHARACTER.IRONCLAD"] } })).resolves.toEqualTypeOf<StatsSummary>();
  expectTypeOf(invoke("initialize")).resolves.toHaveProperty("status");
  expectTypeOf(invoke("plugin:dialog|open", { options: { directory: true } })).resolves.toEqualTypeOf<string | null>();
  expectTypeOf(listen("oauth-callback", ({ payload }) => expectTypeOf(payload).toBeString())).resolves.toBeFunction();

  // @ts-expect-error: not a command
  void invoke("get_run");
  // @ts-expect-error: the filter is required
  void invoke("get_runs_page");
  // @ts-expect-error: arguments are camelCase
  void invoke("get_profiles", { steam_id: "1" });
  // @ts-expect-error: the run id is a number
  void invoke("get_run_detail", { timestamp: "1" });
  // @ts-expect-error: a list of results, not one
  void invoke("get_stats_summary", { filter: { results: "win" } });
});
