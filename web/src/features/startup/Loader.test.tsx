import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { native } from "../../native/__mocks__/bridge";
import { Loader } from "./Loader";

vi.mock("../../native/bridge");

const CONFIG = { steam_id: "111", profile: "profile1" };
const customConfig = (path: string) => ({ steam_id: "", profile: "", custom_history_path: path });

function start(initialize: unknown) {
  native.reset();
  if (initialize instanceof Error) native.fail("initialize", initialize.message);
  else native.answer("initialize", initialize);
  native.answer("save_user_config", (args: { steamId: string; profile: string }) => ({
    steam_id: args.steamId,
    profile: args.profile,
  }));
  const onReady = vi.fn();
  render(<Loader onReady={onReady} />);
  return { onReady, user: userEvent.setup() };
}

test("a ready answer hands the configuration on and keeps the loading view", async () => {
  const { onReady } = start({ status: "ready", config: CONFIG });
  await waitFor(() => expect(onReady).toHaveBeenCalledWith(CONFIG));
  expect(screen.getByText("Initializing...")).toBeInTheDocument();
  expect(native.names()).toEqual(["initialize"]);
});

test("a failing initialize shows its text in the error view, without a way back", async () => {
  start(new Error("APPDATA environment variable not found"));
  expect(await screen.findByText("Initialization Error")).toBeInTheDocument();
  expect(screen.getByText("APPDATA environment variable not found")).toBeInTheDocument();
  expect(screen.queryByRole("button")).toBeNull();
});

describe("choosing a Steam account", () => {
  test.each([
    { profiles: ["profile1"], saved: "profile1", error: null },
    { profiles: [], saved: null, error: "No profiles found for Steam ID 222." },
    { profiles: new Error("Failed to read profiles dir: denied"), saved: null, error: "Failed to read profiles dir: denied" },
  ])("profiles $profiles", async ({ profiles, saved, error }) => {
    const { onReady, user } = start({ status: "choose_steam_id", steam_ids: ["111", "222"] });
    if (profiles instanceof Error) native.fail("get_profiles", profiles.message);
    else native.answer("get_profiles", profiles);

    expect(await screen.findByText("Select Steam Account")).toBeInTheDocument();
    expect(screen.getAllByRole("button").map((b) => b.textContent)).toEqual(["Steam ID111", "Steam ID222"]);
    await user.click(screen.getByRole("button", { name: /222/ }));

    expect(native.argsOf("get_profiles")).toEqual([{ steamId: "222" }]);
    if (saved) {
      await waitFor(() => expect(onReady).toHaveBeenCalledWith({ steam_id: "222", profile: saved }));
      expect(native.argsOf("save_user_config")).toEqual([{ steamId: "222", profile: saved }]);
      expect(screen.queryByText("Select Profile")).toBeNull();
    } else {
      expect(await screen.findByText("Initialization Error")).toBeInTheDocument();
      expect(screen.getByText(error!)).toBeInTheDocument();
      expect(onReady).not.toHaveBeenCalled();
    }
  });

  test("several profiles lead to the profile choice, then to a save", async () => {
    const { onReady, user } = start({ status: "choose_steam_id", steam_ids: ["111"] });
    native.answer("get_profiles", ["profile1", "profile2"]);
    await user.click(await screen.findByRole("button", { name: /111/ }));
    expect(await screen.findByText("Select Profile")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "profile2" }));
    await waitFor(() => expect(onReady).toHaveBeenCalledWith({ steam_id: "111", profile: "profile2" }));
  });
});

test("a profile choice from initialize saves that account; a refused save shows the error view", async () => {
  const { onReady, user } = start({ status: "choose_profile", steam_id: "333", profiles: ["profile1", "profile2"] });
  native.fail("save_user_config", "History directory not found: /x");
  await user.click(await screen.findByRole("button", { name: "profile1" }));
  expect(await screen.findByText("History directory not found: /x")).toBeInTheDocument();
  expect(native.argsOf("save_user_config")).toEqual([{ steamId: "333", profile: "profile1" }]);
  expect(onReady).not.toHaveBeenCalled();
});

describe("no Steam installation: the folder picker", () => {
  const browse = () => screen.findByRole("button", { name: "Browse for .run folder..." });

  test("a refused folder shows its error under the body; cancelling keeps it; a good folder ends it", async () => {
    const { onReady, user } = start({ status: "no_steam_ids" });
    native.answer("plugin:dialog|open", "/runs/bad");
    native.answer("save_custom_path", (args: { path: string }) => {
      if (args.path === "/runs/bad") throw new Error("No .run files found in: /runs/bad");
      return customConfig(args.path);
    });

    await user.click(await browse());
    expect(await screen.findByText("No .run files found in: /runs/bad")).toBeInTheDocument();
    expect(screen.getByText("No Steam Installation Found")).toBeInTheDocument();
    expect(native.argsOf("plugin:dialog|open")[0]).toEqual({
      options: { directory: true, multiple: false, title: "Select folder containing .run files" },
    });

    native.answer("plugin:dialog|open", null);
    await user.click(await browse());
    expect(screen.getByText("No .run files found in: /runs/bad")).toBeInTheDocument();
    expect(native.argsOf("save_custom_path")).toHaveLength(1);

    native.answer("plugin:dialog|open", "/runs/good");
    await user.click(await browse());
    await waitFor(() => expect(onReady).toHaveBeenCalledWith(customConfig("/runs/good")));
  });

  test("a failing picker returns to the view with its text", async () => {
    const { onReady, user } = start({ status: "no_steam_ids" });
    native.fail("plugin:dialog|open", "Command plugin:dialog|open not allowed for window main");
    await user.click(await browse());
    expect(await screen.findByText("Command plugin:dialog|open not allowed for window main")).toBeInTheDocument();
    expect(await browse()).toBeInTheDocument();
    expect(onReady).not.toHaveBeenCalled();
  });
});
