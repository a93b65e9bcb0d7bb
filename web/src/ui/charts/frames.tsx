// Frames that defer a chart until it may load and show the loading card meanwhile.
import { Suspense, useEffect, useRef, useState, type ReactNode } from "react";
import { ChartCard } from "../ChartCard";

interface FrameProps {
  children: ReactNode;
  title?: string;
  height?: number;
  raw?: boolean;
  loading?: boolean;
}

function LoadingCard({ title, height = 300, raw = false }: Omit<FrameProps, "children" | "loading">) {
  return (
    <div data-chart-loading>
      <ChartCard title={title} height={height} raw={raw} loading>
        <></>
      </ChartCard>
    </div>
  );
}

/** Renders the chart at once, behind a suspense boundary for its module. */
export function SuspenseChartCard({ children, title, height = 300, raw = false, loading = false }: FrameProps) {
  const placeholder = <LoadingCard title={title} height={height} raw={raw} />;
  if (loading) return placeholder;
  return <Suspense fallback={placeholder}>{children}</Suspense>;
}

/** Renders the chart once its card comes within 200 pixels of the visible area; never unloads it. */
export function LazyChartCard({ children, title, height = 300, raw = false, loading = false }: FrameProps) {
  const [visible, setVisible] = useState(false);
  const block = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (visible) return;
    const element = block.current;
    if (!element) return;
    if (typeof IntersectionObserver === "undefined") {
      setVisible(true);
      return;
    }
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) {
          setVisible(true);
          observer.disconnect();
        }
      },
      { rootMargin: "200px" },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [visible]);

  if (!visible) {
    return (
      <div ref={block}>
        <LoadingCard title={title} height={height} raw={raw} />
      </div>
    );
  }
  return (
    <SuspenseChartCard title={title} height={height} raw={raw} loading={loading}>
      {children}
    </SuspenseChartCard>
  );
}
