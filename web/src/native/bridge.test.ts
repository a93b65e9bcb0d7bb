import { invoke, listen } from "./bridge";
import type { CommandName } from "./commands";

afterEach(() => {
  delete (window as { __VARN__?: unknown }).__VARN__;
});

function install(bridge: object) {
  Object.defineProperty(window, "__VARN__", { value: bridge, configurable: true });
}

test("invoke passes the name and an argument object and resolves to the answer", async () => {
  const native = vi.fn(async () => ({ status: "no_steam_ids" }));
  install({ invoke: native, listen: vi.fn() });
  await expect(invoke("initialize")).resolves.toEqual({ status: "no_steam_ids" });
  await invoke("get_profiles", { steamId: "1" });
  expect(native.mock.calls).toEqual([
    ["initialize", {}],
    ["get_profiles", { steamId: "1" }],
  ]);
});

test.each([
  ["an Error", new Error("Command nope not found")],
  ["a plain text", "Command nope not found"],
])("a rejection with %s becomes an Error carrying the text", async (_, reason) => {
  install({ invoke: () => Promise.reject(reason), listen: vi.fn() });
  const failure = await invoke("nope" as CommandName).catch((e: unknown) => e);
  expect(failure).toBeInstanceOf(Error);
  expect((failure as Error).message).toBe("Command nope not found");
});

test("without the native bridge every call rejects instead of throwing", async () => {
  await expect(invoke("initialize")).rejects.toThrow("The native bridge is not available");
  await expect(listen("runs-updated", () => {})).rejects.toThrow("The native bridge is not available");
});

test("listen hands the handler over and resolves to the function that ends it", async () => {
  const unlisten = vi.fn();
  let registered: ((event: { payload: unknown }) => void) | undefined;
  install({
    invoke: vi.fn(),
    listen: async (_: string, handler: (event: { payload: unknown }) => void) => {
      registered = handler;
      return unlisten;
    },
  });
  const handler = vi.fn();
  const stop = await listen("oauth-callback", handler);
  registered!({ payload: "code" });
  expect(handler).toHaveBeenCalledWith({ payload: "code" });
  stop();
  expect(unlisten).toHaveBeenCalledOnce();
});
