import { act, render, screen } from "@testing-library/react";
import { Component, lazy, type ReactNode } from "react";
import { LazyChartCard, SuspenseChartCard } from "./frames";

type Callback = (entries: { isIntersecting: boolean }[]) => void;
const observers: { callback: Callback; options: IntersectionObserverInit; disconnected: boolean }[] = [];

beforeEach(() => {
  observers.length = 0;
  vi.stubGlobal(
    "IntersectionObserver",
    class {
      entry: (typeof observers)[number];
      constructor(callback: Callback, options: IntersectionObserverInit) {
        this.entry = { callback, options, disconnected: false };
        observers.push(this.entry);
      }
      observe() {}
      disconnect() {
        this.entry.disconnected = true;
      }
    },
  );
});

afterEach(() => {
  vi.unstubAllGlobals();
});

const Chart = () => <p>the chart</p>;

test("LazyChartCard shows its loading card until it comes within 200 px, then keeps the chart", () => {
  render(
    <LazyChartCard title="Results">
      <Chart />
    </LazyChartCard>,
  );
  expect(screen.queryByText("the chart")).toBeNull();
  expect(screen.getByText("Results")).toBeInTheDocument();
  expect(observers[0]!.options.rootMargin).toBe("200px");
  act(() => observers[0]!.callback([{ isIntersecting: false }]));
  expect(screen.queryByText("the chart")).toBeNull();
  act(() => observers[0]!.callback([{ isIntersecting: true }]));
  expect(screen.getByText("the chart")).toBeInTheDocument();
  expect(observers[0]!.disconnected).toBe(true);
  expect(observers).toHaveLength(1);
});

test("a visible LazyChartCard draws the chart when loading ends, without a new intersection", () => {
  const view = (loading: boolean) => (
    <LazyChartCard title="Results" loading={loading}>
      <Chart />
    </LazyChartCard>
  );
  const { rerender } = render(view(true));
  act(() => observers[0]!.callback([{ isIntersecting: true }]));
  expect(screen.queryByText("the chart")).toBeNull();
  expect(document.querySelector("[data-chart-loading]")).not.toBeNull();
  rerender(view(false));
  expect(screen.getByText("the chart")).toBeInTheDocument();
});

class Boundary extends Component<{ children: ReactNode }, { error: string | null }> {
  state = { error: null as string | null };
  static getDerivedStateFromError(error: Error) {
    return { error: error.message };
  }
  render() {
    return this.state.error ? <p>caught: {this.state.error}</p> : this.props.children;
  }
}

test("a chart module that fails to load reaches the error boundary above the frame", async () => {
  const Broken = lazy(() => Promise.reject(new Error("chunk missing")));
  vi.spyOn(console, "error").mockImplementation(() => {});
  render(
    <Boundary>
      <SuspenseChartCard title="Ascension">
        <Broken />
      </SuspenseChartCard>
    </Boundary>,
  );
  expect(document.querySelector("[data-chart-loading]")).not.toBeNull();
  expect(await screen.findByText("caught: chunk missing")).toBeInTheDocument();
});
