import { act, fireEvent, render, screen } from "@testing-library/react";
import { Percent } from "lucide-react";
import { CharacterPicker, SearchInput, StatCard, Switch, ToggleButton } from ".";

afterEach(() => {
  vi.useRealTimers();
});

test("Switch pulses for 500 ms only when switching on, and a disabled one ignores clicks", () => {
  vi.useFakeTimers();
  const onChange = vi.fn();
  const { rerender } = render(<Switch checked={false} onChange={onChange} label="Compare" />);
  const button = screen.getByRole("switch");
  expect(button).toHaveAttribute("aria-checked", "false");
  fireEvent.click(button);
  expect(onChange).toHaveBeenLastCalledWith(true);
  expect(screen.getByTestId("switch-pulse")).toBeInTheDocument();
  act(() => vi.advanceTimersByTime(499));
  expect(screen.getByTestId("switch-pulse")).toBeInTheDocument();
  act(() => vi.advanceTimersByTime(1));
  expect(screen.queryByTestId("switch-pulse")).toBeNull();

  rerender(<Switch checked onChange={onChange} label="Compare" />);
  fireEvent.click(button);
  expect(onChange).toHaveBeenLastCalledWith(false);
  expect(screen.queryByTestId("switch-pulse")).toBeNull();

  rerender(<Switch checked={false} onChange={onChange} disabled loading label="Compare" />);
  fireEvent.click(button);
  expect(onChange).toHaveBeenCalledTimes(2);
  expect(screen.getByTestId("switch-spinner")).toBeInTheDocument();
});

test.each([
  // community value, community loading → icon/value shown, placeholder shown
  [0, false, "0", false],
  [12.5, true, "12.5", false],
  [undefined, true, null, true],
  [null, false, null, false],
])("StatCard with community value %j and loading %j", (communityValue, communityLoading, shown, placeholder) => {
  render(<StatCard icon={Percent} label="Win rate" value="40.0%" communityValue={communityValue} communityLoading={communityLoading} />);
  const community = screen.queryByTestId("stat-community");
  if (shown === null) expect(community).toBeNull();
  else expect(community).toHaveTextContent(shown);
  expect(document.querySelectorAll("[data-skeleton]").length > 0).toBe(placeholder);
});

test("a loading StatCard shows two placeholders and no value", () => {
  render(<StatCard icon={Percent} label="Win rate" value="40.0%" sub="2 wins" loading />);
  expect(document.querySelectorAll("[data-skeleton]")).toHaveLength(2);
  expect(screen.queryByTestId("stat-value")).toBeNull();
});

test("ToggleButton reports the negation unless disabled; SearchInput reports every keystroke", () => {
  const onToggle = vi.fn();
  const { rerender } = render(<ToggleButton active onChange={onToggle}>Hide</ToggleButton>);
  fireEvent.click(screen.getByRole("button", { name: "Hide" }));
  expect(onToggle).toHaveBeenCalledWith(false);
  rerender(<ToggleButton active disabled onChange={onToggle}>Hide</ToggleButton>);
  fireEvent.click(screen.getByRole("button", { name: "Hide" }));
  expect(onToggle).toHaveBeenCalledTimes(1);

  const onSearch = vi.fn();
  render(<SearchInput value="" onChange={onSearch} />);
  const input = screen.getByPlaceholderText("Search…");
  fireEvent.change(input, { target: { value: "ab" } });
  expect(onSearch).toHaveBeenCalledWith("ab");
});

test("CharacterPicker offers one icon button per character and reports the id", () => {
  const onSelect = vi.fn();
  render(
    <CharacterPicker
      label="Pick one"
      onSelect={onSelect}
      characters={[
        { value: "CHARACTER.SILENT", label: "Silent" },
        { value: "CHARACTER.DEFECT", label: "Defect" },
      ]}
    />,
  );
  const icon = screen.getByAltText("Defect");
  expect(icon).toHaveAttribute("src", "/characters/character_icon_defect.png");
  fireEvent.mouseEnter(screen.getByTitle("Defect"));
  expect(screen.getByTitle("Defect")).toHaveStyle({ borderColor: "#3182ce" });
  fireEvent.click(screen.getByTitle("Defect"));
  expect(onSelect).toHaveBeenCalledWith("CHARACTER.DEFECT");
});
