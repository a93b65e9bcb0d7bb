#!/usr/bin/env python3
"""Benchmark: from a filter change on the personal statistics page to every visible overview
chart out of its loading state with its chart surface present, in the real window on 5,000
generated runs, with animations off. Prints figures; not part of the test run.

The window's bridge currently crashes the application on the second answer of about a
megabyte (a 5,000-run summary), so the page's statistics calls are answered inside the page
with the answers varn-probe computed for the same filters; the native query time is measured
through varn-probe beside it, and the two add up to the figure a working bridge would give.

  tests/window/bench_stats_overview.py [--runs 5000] [--changes 20]

Needs a test build in build/ (VARN_BIN picks another binary); starts its own Xvfb when no
display is set.
"""
import argparse
import os
import json
import statistics
import subprocess
import sys
import tempfile
import time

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

# Answers the page's statistics calls from the given answers (keyed by command and filter);
# every other call goes to the native side.
STUB = """
const answers = JSON.parse(window.__benchChunks.join(''));
const port = window.webkit.messageHandlers.varn;
const post = port.postMessage.bind(port);
port.postMessage = m => {
  const key = m.cmd + ' ' + JSON.stringify(JSON.parse(m.args).filter ?? null);
  return key in answers ? Promise.resolve(answers[key]) : post(m);
};
"""


class Probe:
    def __init__(self, appdata):
        probe = os.path.join(tw.ROOT, "build", "bin", "varn-probe")
        self.p = subprocess.Popen([probe, "session"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, env=dict(os.environ, APPDATA=appdata))
        self.call("initialize", {})

    def call(self, name, args):
        start = time.perf_counter()
        self.p.stdin.write(f"{name} {json.dumps(args)}\n")
        self.p.stdin.flush()
        while True:
            line = self.p.stdout.readline()
            if line.startswith(("ok ", "err ")):
                break
        ms = (time.perf_counter() - start) * 1000
        return ms, line[3:] if line.startswith("ok ") else None

    def close(self):
        self.p.stdin.close()
        self.p.wait()


def key(name, f):
    return f"{name} {json.dumps(f, separators=(',', ':'))}"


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
    probe = Probe(appdata)
    filters = [{"results": ["win"], "game_mode": ["standard"]}, {"game_mode": ["standard"]}]
    answers, native = {}, []
    for f in [None] + filters:
        answers[key("get_stats_summary", f)] = probe.call("get_stats_summary", {"filter": f})[1]
    page_answer = json.loads(probe.call("get_runs_page", {"filter": None})[1])
    answers[key("get_runs_page", None)] = json.dumps({**page_answer, "runs": []})
    for i in range(opts.changes):
        native.append(probe.call("get_stats_summary", {"filter": filters[i % 2]})[0])
    probe.close()
    expected = [json.loads(answers[key("get_stats_summary", f)])["total_runs"] for f in filters]

    app = tw.App(appdata, XDG_CONFIG_HOME=config, **ui.ENGLISH)
    try:
        su.wait_for_frame(app)
        # Large texts cross the automation channel in small pieces (it fails on megabytes too).
        text = json.dumps(answers)
        app.s.script("window.__benchChunks = []")
        for i in range(0, len(text), 20_000):
            app.s.script("window.__benchChunks.push(arguments[0])", text[i:i + 20_000])
        app.s.script(STUB)
        st.go(app, "/stats")
        su.overview_drawn(app, "benchmark")
        app.s.script("document.querySelectorAll('*').forEach(e => { if (e.scrollTop) e.scrollTop = 0; })")
        reduced = app.s.script("return matchMedia('(prefers-reduced-motion: reduce)').matches")
        page = []
        for i in range(opts.changes):
            ms, shown = app.s.async_script(MEASURE, "Win", expected[i % 2], timeout=60)
            page.append(ms)
        print(f"runs: {opts.runs}; filter changes: {opts.changes} (result filter win on/off); "
              f"visible charts: {shown}; reduced motion: {reduced}")
        total = [p + n for p, n in zip(page, native)]
        for name, values in (("page: filter change to charts drawn (answer in the page)", page),
                             ("native: get_stats_summary through varn-probe", native),
                             ("sum of the two", total)):
            values = sorted(values)
            p90 = values[min(len(values) - 1, int(len(values) * 0.9))]
            print(f"{name}: median {statistics.median(values):.0f} ms, p90 {p90:.0f} ms, "
                  f"min {values[0]:.0f} ms, max {values[-1]:.0f} ms")
        print("(the page waits 200 ms after a change before it asks; that pause is inside the first figure)")
    finally:
        app.close()


if __name__ == "__main__":
    main()
