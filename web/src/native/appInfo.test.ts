import { native } from "./__mocks__/bridge";
import { createAppInfo } from "./appInfo";

vi.mock("./bridge");

beforeEach(() => native.reset());

test("an answer is asked once and shared; a failed ask is made again next time", async () => {
  const info = createAppInfo();
  native.fail("plugin:app|version", "gone");
  await expect(info.version()).rejects.toThrow("gone");
  native.answer("plugin:app|version", "0.63.0");
  const [first, second] = await Promise.all([info.version(), info.version()]);
  expect([first, second, await info.version()]).toEqual(["0.63.0", "0.63.0", "0.63.0"]);
  expect(native.argsOf("plugin:app|version")).toHaveLength(2);
  expect(native.names()).toEqual(["plugin:app|version", "plugin:app|version"]);
});
