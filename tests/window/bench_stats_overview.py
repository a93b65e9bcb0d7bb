#!/usr/bin/env python3
"""Benchmark: from a filter change on the personal statistics page to every visible overview
chart out of its loading state with its chart surface present, in the real window on 5,000
generated runs, with animations off. Prints figures; not part of the test run.

  tests/window/bench_stats_overview.py [--runs 5000] [--changes 20]

Needs a test build in build/ (VARN_BIN picks another binary); starts its own Xvfb when no
display is set.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
if not os.environ.get("DISPLAY"):
    os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1920x1200x24", "dbus-run-session", "--",
                           sys.executable, *sys.argv])

sys.path.insert(0, HERE)
import test_window as tw  # noqa: E402
import test_webui as ui  # noqa: E402
import test_settings_ui as st  # noqa: E402
import test_stats_ui as su  # noqa: E402

# Resolves with the time from the click to the frame in which the counter shows the new
# match count and every chart card in the viewport is drawn.
MEASURE = """
const [label, expected, done] = arguments;
const button = [...document.querySelectorAll('[data-testid=filter-bar] button')].find(b => b.title === label || b.textContent === label);
const ready = () => {
  if (document.querySelector('[data-testid=run-count]').textContent.split(' ')[0] !== String(expected)) return false;
  const charts = [...document.querySelectorAll('[data-testid=overview-tab] [data-chart]')].filter(c => {
    const r = c.getBoundingClientRect();
    return r.bottom > 0 && r.top < innerHeight;
  });
  return charts.length > 0 && charts.every(c => !c.querySelector('[data-chart-loading]') &&
    c.querySelector('svg.recharts-surface, [data-testid=ascension-sparkline]'));
};
const start = performance.now();
button.click();
const poll = () => ready() ? done([performance.now() - start, charts()]) : requestAnimationFrame(poll);
const charts = () => [...document.querySelectorAll('[data-testid=overview-tab] [data-chart]')].filter(c => {
  const r = c.getBoundingClientRect(); return r.bottom > 0 && r.top < innerHeight; }).length;
requestAnimationFrame(poll);
"""

QUERY = """
const [filter, done] = arguments;
const start = performance.now();
window.__VARN__.invoke('get_stats_summary', {filter}).then(s => done([performance.now() - start, s.total_runs]));
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5000)
    parser.add_argument("--changes", type=int, default=20)
    opts = parser.parse_args()

    # prefers-reduced-motion follows GTK's animation setting; the charts then draw without animating.
    config = tempfile.mkdtemp(prefix="varn-bench-config-")
    os.makedirs(os.path.join(config, "gtk-3.0"))
    with open(os.path.join(config, "gtk-3.0", "settings.ini"), "w") as f:
        f.write("[Settings]\ngtk-enable-animations=false\n")

    appdata = su.with_many_runs(tw.fresh_appdata(), opts.runs)
    app = tw.App(appdata, XDG_CONFIG_HOME=config, **ui.ENGLISH)
    try:
        su.wait_for_frame(app)
        st.go(app, "/stats")
        su.overview_drawn(app, "benchmark")
        app.s.script("document.querySelectorAll('*').forEach(e => { if (e.scrollTop) e.scrollTop = 0; })")
        reduced = app.s.script("return matchMedia('(prefers-reduced-motion: reduce)').matches")
        filters = [{"results": ["win"], "game_mode": ["standard"]}, {"game_mode": ["standard"]}]
        expected = [app.s.invoke("get_stats_summary", {"filter": f})[1]["total_runs"] for f in filters]
        page, native = [], []
        for i in range(opts.changes):
            ms, shown = app.s.async_script(MEASURE, "Win", expected[i % 2], timeout=60)
            page.append(ms)
            native.append(app.s.async_script(QUERY, filters[i % 2], timeout=60)[0])
        print(f"runs: {opts.runs}; filter changes: {opts.changes} (result filter win on/off); "
              f"visible charts: {shown}; reduced motion: {reduced}")
        for name, values in (("filter change to charts drawn", page),
                             ("get_stats_summary round trip (reference)", native)):
            values = sorted(values)
            p90 = values[min(len(values) - 1, int(len(values) * 0.9))]
            print(f"{name}: median {statistics.median(values):.0f} ms, p90 {p90:.0f} ms, "
                  f"min {values[0]:.0f} ms, max {values[-1]:.0f} ms")
        print("(the page waits 200 ms after a change before it asks; that pause is inside the first figure)")
    finally:
        app.close()


if __name__ == "__main__":
    main()
