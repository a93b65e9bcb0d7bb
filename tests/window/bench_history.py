"""Benchmark of the history page in the real window (not part of the test run).

Generates 5,000 runs (or --runs N) into an APPDATA-style folder, starts the test build through
WebKitWebDriver several times and prints, per start and as medians:
  - process start to the window shown and to the first row painted;
  - the page's own timeline: request of get_runs_page, its answer, the last row in the
    document, and the next frame painted;
  - after a filter change (a result chip clicked, then clicked again): how long the
    placeholder shows until the rows are painted again, split the same way.
The page marks its steps with performance marks "varn:history-*"; process start comes from
/proc. Run it under a display, for example:
  xvfb-run -a -s "-screen 0 1920x1200x24" dbus-run-session -- python3 tests/window/bench_history.py
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_window as tw  # noqa: E402
import wd  # noqa: E402
import test_webui as ui  # noqa: E402
import test_history as th  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def boot_time():
    with open("/proc/stat") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("btime "))


def process_of(appdata):
    """The varn process started with this APPDATA, and its start as Unix time in seconds."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            env = open(f"/proc/{pid}/environ", "rb").read().split(b"\0")
            exe = os.readlink(f"/proc/{pid}/exe")
        except OSError:
            continue
        if os.path.basename(exe) == "varn" and f"APPDATA={appdata}".encode() in env:
            stat = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
            return int(pid), boot_time() + int(stat[19]) / CLOCK_TICKS
    return None, None


class WindowWatch(threading.Thread):
    """Notes when a visible window named Varn first exists."""

    def __init__(self):
        super().__init__(daemon=True)
        self.shown = None
        self.stop = False

    def run(self):
        while not self.stop and self.shown is None:
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Varn"],
                                 capture_output=True, text=True).stdout.split()
            if out:
                self.shown = time.time()
            time.sleep(0.01)




def marks(app):
    """Every history mark as [name, time in ms since the page's time origin], in order."""
    return app.s.script("return performance.getEntriesByType('mark')"
                        ".filter(m => m.name.startsWith('varn:history-'))"
                        ".map(m => [m.name.slice(13), m.startTime])")


def wait_painted(app, after, timeout=60):
    """The marks of the first load whose rows were painted after `after` (page ms)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            found = [m for m in marks(app) if m[1] >= after]
        except wd.WebDriverError:  # the page is busy or between documents; ask again
            time.sleep(0.05)
            continue
        # Only the load requested after `after`: a previous load may still be painting.
        names = [m[0] for m in found]
        if "request" in names:
            found = found[names.index("request"):]
            names = names[names.index("request"):]
        if "request" in names and "painted" in names:
            steps = {}
            for name, at in found:
                steps.setdefault(name, at)
            return steps
        time.sleep(0.02)
    raise AssertionError("the rows were not painted")


def one_start(appdata):
    watch = WindowWatch()
    watch.start()
    app = ui.start(appdata)
    try:
        pid, started = process_of(appdata)
        steps = wait_painted(app, 0)
        origin = app.s.script("return performance.timeOrigin") / 1000
        rows = app.s.script("return document.querySelectorAll('tr[data-ts]').length")
        watch.stop = True
        ms = lambda t: (t - started) * 1000  # noqa: E731
        figures = {
            "start->window shown": ms(watch.shown) if watch.shown else float("nan"),
            "start->page origin": ms(origin),
            "start->request": ms(origin) + steps["request"],
            "request->answer": steps["answer"] - steps["request"],
            "answer->first rows in document": steps["first-rows"] - steps["answer"],
            "first rows->next frame painted": steps["first-painted"] - steps["first-rows"],
            "start->first row painted": ms(origin) + steps["first-painted"],
            "answer->last row in document": steps["rows"] - steps["answer"],
            "last row->next frame painted": steps["painted"] - steps["rows"],
        }
        if watch.shown:
            figures["window shown->first row painted"] = ms(origin) + steps["first-painted"] - ms(watch.shown)

        # The native answer alone, as the page receives it (bridge and JSON parse included).
        native = app.s.async_script(
            "const done = arguments[0]; const t = performance.now();"
            "window.__VARN__.invoke('get_runs_page', {filter: {game_mode: ['standard']}})"
            ".then(p => done([performance.now() - t, JSON.stringify(p).length, p.runs.length]));")
        figures["get_runs_page alone (page side)"] = native[0]

        changes = []
        for _ in range(2):  # narrow to losses, then back to every result
            t0 = app.s.script("const b = document.querySelector('[data-testid=filter-bar] button[title=Loss]');"
                              "const t = performance.now(); b.click(); return t;")
            s = wait_painted(app, t0)
            changes.append({
                "click->placeholder": s["placeholder"] - t0,
                "placeholder shown (click->first rows painted)": s["first-painted"] - t0,
                "  request->answer": s["answer"] - s["request"],
                "  answer->first rows painted": s["first-painted"] - s["answer"],
                "click->last row painted": s["painted"] - t0,
                "rows": app.s.script("return document.querySelectorAll('tr[data-ts]').length"),
            })
        app.s.script("localStorage.clear()")
        return rows, native, figures, changes
    finally:
        watch.stop = True
        app.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runs", type=int, default=5000)
    ap.add_argument("--starts", type=int, default=4)
    ap.add_argument("--keep", default=None, help="reuse (or create) the generated APPDATA folder here")
    args = ap.parse_args()

    appdata = args.keep or tempfile.mkdtemp(prefix="varn-bench-")
    folder = th.history_folder(appdata)
    if not (os.path.isdir(folder) and len(os.listdir(folder)) >= args.runs):
        t = time.time()
        th.generate(appdata, args.runs, 23)
        print(f"generated {args.runs} runs in {time.time() - t:.0f} s into {folder}")
    size = sum(os.path.getsize(os.path.join(folder, f)) for f in os.listdir(folder))
    print(f"{len(os.listdir(folder))} run files, {size / 1e6:.0f} MB")

    all_figures, all_changes = [], []
    crashes = 0
    try:
        for i in range(args.starts):
            try:
                rows, native, figures, changes = one_start(appdata)
            except (AssertionError, wd.WebDriverError, TimeoutError, KeyError) as e:
                # A start whose process went away (see the kernel log) is counted and skipped.
                crashes += 1
                print(f"\nstart {i + 1}: no figures ({type(e).__name__}: {str(e)[:120]})")
                continue
            print(f"\nstart {i + 1}: {rows} rows painted; get_runs_page answer {native[1] / 1e6:.1f} MB,"
                  f" {native[2]} runs")
            for name, value in figures.items():
                print(f"  {name:40s} {value:8.0f} ms")
            for c in changes:
                print(f"  filter change to {c.pop('rows')} rows:")
                for name, value in c.items():
                    print(f"    {name:46s} {value:8.0f} ms")
            all_figures.append(figures)
            all_changes.extend(changes)
    finally:
        if not args.keep:
            shutil.rmtree(appdata, ignore_errors=True)

    if not all_figures:
        sys.exit("no start gave figures")
    print(f"\nmedians over {len(all_figures)} starts ({crashes} without figures; the first start also"
          " writes config.json):")
    for name in all_figures[0]:
        print(f"  {name:40s} {statistics.median(f[name] for f in all_figures):8.0f} ms")
    print("medians over the filter changes:")
    for name in all_changes[0]:
        print(f"  {name:46s} {statistics.median(c[name] for c in all_changes):8.0f} ms")


if __name__ == "__main__":
    main()
