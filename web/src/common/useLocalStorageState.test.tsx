import { act, renderHook } from "@testing-library/react";
import { useLocalStorageState } from "./useLocalStorageState";

beforeEach(() => localStorage.clear());

test.each([
  { stored: null, normalize: undefined, value: false, written: "false" },
  { stored: "null", normalize: undefined, value: null, written: "null" },
  { stored: "{oops", normalize: undefined, value: false, written: "false" },
  { stored: "true", normalize: (v: unknown) => !v, value: false, written: "false" },
  { stored: null, normalize: (v: unknown) => [v], value: [false], written: "[false]" },
  { stored: "1", normalize: () => { throw new Error("bad"); }, value: false, written: "false" },
])("stored $stored gives $value and writes $written", ({ stored, normalize, value, written }) => {
  if (stored !== null) localStorage.setItem("varn_sidebar_collapsed", stored);
  const { result } = renderHook(() => useLocalStorageState<unknown>("varn_sidebar_collapsed", false, normalize));
  expect(result.current[0]).toEqual(value);
  expect(localStorage.getItem("varn_sidebar_collapsed")).toBe(written);
});

test("the setter takes a value or a function; two users of one key keep their own value", () => {
  const first = renderHook(() => useLocalStorageState("varn:stats-compare-community", 0));
  const second = renderHook(() => useLocalStorageState("varn:stats-compare-community", 0));
  act(() => first.result.current[1](5));
  act(() => first.result.current[1]((n) => n + 1));
  expect(first.result.current[0]).toBe(6);
  expect(second.result.current[0]).toBe(0);
  expect(localStorage.getItem("varn:stats-compare-community")).toBe("6");
});

test("a refused write is dropped", () => {
  const setItem = vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
    throw new DOMException("quota", "QuotaExceededError");
  });
  const { result } = renderHook(() => useLocalStorageState("varn_more_open", true));
  expect(result.current[0]).toBe(true);
  setItem.mockRestore();
});
