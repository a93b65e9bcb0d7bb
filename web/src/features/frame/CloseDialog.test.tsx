import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { native } from "../../native/__mocks__/bridge";
import { CloseDialog } from "./CloseDialog";
import { handleCloseRequest } from "./closeFlow";
import { getLogEntries, loadLogEntries } from "../diagnostics";

vi.mock("../../native/bridge");

beforeEach(() => {
  native.reset();
  localStorage.clear();
  loadLogEntries();
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => vi.restoreAllMocks());

describe("a close request", () => {
  test.each([
    { stored: "minimize", failing: null, then: ["plugin:window|hide"], dialog: false },
    { stored: "quit", failing: null, then: ["force_quit"], dialog: false },
    { stored: null, failing: null, then: [], dialog: true },
    { stored: "ask", failing: null, then: [], dialog: true },
    { stored: "minimize", failing: "ack_close_request", then: [], dialog: true },
    { stored: "quit", failing: "get_close_behavior", then: [], dialog: true },
    { stored: "minimize", failing: "plugin:window|hide", then: ["plugin:window|hide"], dialog: true },
    { stored: "quit", failing: "force_quit", then: ["force_quit"], dialog: true },
  ])("stored $stored, failing $failing", async ({ stored, failing, then, dialog }) => {
    native.answer("get_close_behavior", stored);
    if (failing) native.fail(failing, "failed");
    const showDialog = vi.fn();
    await handleCloseRequest(showDialog);
    const steps = ["ack_close_request", "get_close_behavior", ...then];
    expect(native.names()).toEqual(failing === "ack_close_request" ? ["ack_close_request"] : steps);
    expect(showDialog).toHaveBeenCalledTimes(dialog ? 1 : 0);
  });
});

describe("the close dialog", () => {
  function open() {
    const onClose = vi.fn();
    render(<CloseDialog onClose={onClose} />);
    return { onClose, user: userEvent.setup() };
  }

  test.each([
    { button: "Minimize to tray", remember: false, calls: ["plugin:window|hide"], closes: true },
    { button: "Minimize to tray", remember: true, calls: ["set_close_behavior", "plugin:window|hide"], closes: true },
    { button: "Quit", remember: false, calls: ["force_quit"], closes: false },
    { button: "Quit", remember: true, calls: ["set_close_behavior", "force_quit"], closes: false },
  ])("$button, remember $remember", async ({ button, remember, calls, closes }) => {
    const { onClose, user } = open();
    if (remember) await user.click(screen.getByLabelText("Remember my choice"));
    await user.click(screen.getByRole("button", { name: button }));
    await waitFor(() => expect(native.names()).toEqual(calls));
    if (remember) {
      expect(native.argsOf("set_close_behavior")).toEqual([{ behavior: button === "Quit" ? "quit" : "minimize" }]);
    }
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(closes ? 1 : 0));
  });

  test.each([
    ["set_close_behavior", ["set_close_behavior"]],
    ["plugin:window|hide", ["set_close_behavior", "plugin:window|hide"]],
  ])("a failing %s stops the steps, keeps the dialog and logs the rejection", async (failing, calls) => {
    const { onClose, user } = open();
    native.fail(failing, "Failed to write update prefs: denied");
    await user.click(screen.getByLabelText("Remember my choice"));
    await user.click(screen.getByRole("button", { name: "Minimize to tray" }));
    await waitFor(() =>
      expect(getLogEntries().map((e) => e.message)).toEqual([
        expect.stringMatching(/^Unhandled promise rejection: Failed to write update prefs: denied /),
      ]),
    );
    expect(native.names()).toEqual(calls);
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole("dialog")).toBeInTheDocument();
  });

  test("takes the focus, keeps Tab and Shift+Tab inside and gives the focus back when gone", async () => {
    const user = userEvent.setup();
    const onPageKey = vi.fn();
    const frame = (dialog: boolean) => (
      <div onKeyDown={onPageKey}>
        <button type="button">page</button>
        {dialog && <CloseDialog onClose={() => {}} />}
      </div>
    );
    const { rerender } = render(frame(false));
    const page = screen.getByRole("button", { name: "page" });
    page.focus();
    rerender(frame(true));
    const minimize = screen.getByRole("button", { name: "Minimize to tray" });
    const quit = screen.getByRole("button", { name: "Quit" });
    const remember = screen.getByLabelText("Remember my choice");
    expect(minimize).toHaveFocus();
    const seen: (Element | null)[] = [];
    for (let i = 0; i < 4; i++) {
      await user.tab();
      seen.push(document.activeElement);
    }
    expect(seen).toEqual([quit, remember, minimize, quit]);
    await user.tab({ shift: true });
    await user.tab({ shift: true });
    expect(remember).toHaveFocus();
    // Focus sent elsewhere comes back inside; keys never reach the page behind.
    page.focus();
    expect(screen.getByRole("dialog")).toContainElement(document.activeElement as HTMLElement);
    await user.keyboard("{ArrowLeft}{Escape}");
    expect(onPageKey).not.toHaveBeenCalled();
    expect(screen.getByRole("dialog")).toBeInTheDocument();

    rerender(frame(false));
    await waitFor(() => expect(page).toHaveFocus());
  });

  test("Escape and clicks on the backdrop leave it open", async () => {
    const { onClose, user } = open();
    await user.keyboard("{Escape}");
    fireEvent.click(screen.getByRole("dialog").parentElement!);
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    expect(onClose).not.toHaveBeenCalled();
    expect(native.calls).toEqual([]);
  });
});
