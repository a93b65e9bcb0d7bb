import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { native } from "../../native/__mocks__/bridge";
import { Layout } from "./Layout";
import { TitleBar } from "./TitleBar";
import { Toast } from "./Toast";

vi.mock("../../native/bridge");

beforeEach(() => native.reset());

test.each([
  ["portable", "Varn Beta - Portable"],
  ["installed", "Varn Beta"],
])("the %s installation titles the window %s", async (environment, title) => {
  native.answer("get_app_environment", environment);
  render(
    <MemoryRouter>
      <Routes>
        <Route element={<Layout />}>
          <Route index element={<p>page</p>} />
        </Route>
      </Routes>
    </MemoryRouter>,
  );
  expect(screen.getByText("page")).toBeInTheDocument();
  await waitFor(() => expect(native.argsOf("plugin:window|set_title")).toEqual([{ value: title }]));
  // once for the title, once for the sidebar's version text
  expect(native.argsOf("get_app_environment")).toHaveLength(2);
});

describe("the title bar", () => {
  let maximized = false;

  beforeEach(() => {
    maximized = false;
    native.answer("plugin:window|is_maximized", () => maximized);
  });

  test("double clicks on the free strip toggle maximised; the icon follows the window", async () => {
    render(<TitleBar />);
    await waitFor(() => expect(native.listenerCount("varn://resize")).toBe(1));
    expect(screen.getByTestId("icon-maximize")).toBeInTheDocument();

    const strip = screen.getByTestId("title-bar");
    const dragRegion = strip.querySelector("[data-drag-region]")!;
    fireEvent.mouseDown(dragRegion, { button: 0, detail: 1 });
    fireEvent.mouseDown(dragRegion, { button: 0, detail: 2 });
    fireEvent.mouseDown(strip, { button: 0, detail: 2 });
    expect(native.names().filter((n) => n !== "plugin:window|is_maximized")).toEqual([
      "plugin:window|start_dragging",
      "plugin:window|toggle_maximize",
      "plugin:window|toggle_maximize",
    ]);

    // maximised by the system: the resize event brings the new state
    maximized = true;
    act(() => native.emit("varn://resize", { width: 1, height: 1 }));
    expect(await screen.findByTestId("icon-restore")).toBeInTheDocument();
  });

  test("presses on the buttons never drag or toggle; each button does its one thing", () => {
    render(<TitleBar />);
    const minimize = screen.getByRole("button", { name: "Minimize" });
    fireEvent.mouseDown(minimize, { button: 0, detail: 2 });
    fireEvent.click(minimize);
    fireEvent.click(screen.getByRole("button", { name: "Maximize" }));
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(native.names().filter((n) => n !== "plugin:window|is_maximized")).toEqual([
      "plugin:window|minimize",
      "plugin:window|toggle_maximize",
      "plugin:window|close",
    ]);
    for (const button of screen.getAllByRole("button")) expect(button).toHaveAttribute("tabindex", "-1");
  });
});

describe("the toast", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  test("fades after its display time and is done 300 ms later; a new hand-over restarts the time", () => {
    const onDone = vi.fn();
    const { rerender } = render(<Toast message="New run detected!" stamp={1} onDone={onDone} />);
    const toast = screen.getByRole("status");
    act(() => vi.advanceTimersByTime(2000));
    rerender(<Toast message="New run detected!" stamp={2} onDone={onDone} />);
    act(() => vi.advanceTimersByTime(3999));
    expect(toast).toHaveClass("opacity-100");
    act(() => vi.advanceTimersByTime(1));
    expect(toast).toHaveClass("opacity-0");
    act(() => vi.advanceTimersByTime(299));
    expect(onDone).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(onDone).toHaveBeenCalledOnce();
  });
});
