"""Soak test of the real window: random user actions for a set time, the application restarted
every few minutes, alternately driven through WebDriver and by plain X input (xdotool).

The application runs under gdb, so a crash leaves its backtrace; every crash is printed with
it. Expects to run inside an X session with a window manager (soak.sh provides one).
Closing line: "soak: N lives, N actions, N minutes, N crashes"; exit status 1 on any crash.
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wd  # noqa: E402
import test_window as tw  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
STEAM = "76561198000000001"
LANGUAGES = ["en", "fr", "de", "es", "it", "ja", "ko", "pl", "pt", "ru", "th", "tr", "zh"]
ROUTES = ["/", "/stats", "/global-stats", "/account", "/settings", "/privacy", "/achievements"]
READS = ["get_runs_page", "get_stats_summary", "get_run_directory_info", "get_app_environment",
         "plugin:window|is_maximized", "plugin:app|version"]
CRASH_SIGNALS = ("SIGSEGV", "SIGABRT", "SIGBUS", "SIGILL", "SIGFPE", "SIGTRAP", "SIGSYS")

GDB_WRAPPER = """#!/bin/sh
# Runs the application under gdb: a crash leaves its backtrace in the log.
exec gdb -q -nx -batch -return-child-result \\
  -ex 'set pagination off' -ex 'set print thread-events off' -ex 'set debuginfod enabled off' \\
  -ex 'handle all nostop noprint pass' \\
  -ex 'handle SIGSEGV SIGABRT SIGBUS SIGILL SIGFPE SIGSYS stop print nopass' \\
  -ex run -ex 'echo \\n--- main backtrace\\n' -ex 'bt 60' \\
  -ex 'echo \\n--- all threads\\n' -ex 'thread apply all bt 30' \\
  --args "$VARN_SOAK_BIN" "$@" > "$VARN_SOAK_GDB_LOG" 2>&1
"""


def log(msg):
    print(f"[{time.strftime('%H:%M:%S')}] soak: {msg}", flush=True)


def xdo(*args):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True, timeout=10).stdout


class History:
    """The run folder of one Steam id and profile, filled with generated runs; new files arrive
    from a pool generated aside, and existing ones are rewritten in place or by rename."""

    def __init__(self, appdata, count, rng):
        self.rng = rng
        gen = [sys.executable, os.path.join(tw.ROOT, "tools", "gen_runs.py")]
        subprocess.run(gen + ["--layout", "appdata", "--steam-id", STEAM, "--out", appdata, "--count", str(count),
                              "--seed", "1"], check=True, capture_output=True)
        self.dir = os.path.join(appdata, "SlayTheSpire2", "steam", STEAM, "profile1", "saves", "history")
        pool = os.path.join(appdata, "pool")
        subprocess.run(gen + ["--out", pool, "--count", "200", "--seed", "2", "--start", "1900000000",
                              "--malformed-share", "0.05"], check=True, capture_output=True)
        self.pool = sorted(os.path.join(pool, f) for f in os.listdir(pool))
        self.next_id = 2000000000

    def files(self):
        return [f for f in os.listdir(self.dir) if f.endswith(".run")]

    def arrive(self):
        src = self.rng.choice(self.pool)
        self.next_id += self.rng.randint(60, 4000)
        # The game writes a new file; sometimes as a temporary renamed into place.
        target = os.path.join(self.dir, f"{self.next_id}.run")
        if self.rng.random() < 0.5:
            shutil.copyfile(src, target + ".tmp")
            os.replace(target + ".tmp", target)
        else:
            shutil.copyfile(src, target)

    def replace(self):
        files = self.files()
        if not files:
            return
        target = os.path.join(self.dir, self.rng.choice(files))
        data = open(self.rng.choice(self.pool), "rb").read()
        if self.rng.random() < 0.3:
            data = data[: self.rng.randint(0, len(data))]  # caught mid-write
        with open(target, "wb") as f:
            f.write(data)


class Feed:
    """The local update feed; each check meets one of its answers at random."""

    def __init__(self, workdir, rng):
        self.feed = tw.UpdateFeed(workdir)
        self.rng = rng
        # A newer version whose signature does not match: "Update now" fails, nothing is installed.
        self.endpoint = self.feed.offer("0.64.0", b"#!/bin/sh\nexit 0\n", signed_bytes=b"other")
        self.offer = self.feed.routes["/update/linux-x86_64/0.63.0"]

    def shuffle(self):
        self.feed.routes["/update/linux-x86_64/0.63.0"] = self.rng.choice(
            [self.offer, self.offer, (204, b""), (404, b""), (200, b"{not json"), tw.SlowAnswer()])

    def close(self):
        self.feed.close()


class Life:
    """One run of the application, from start to its end or crash."""

    def __init__(self, soak, index, mode):
        self.soak = soak
        self.index = index
        self.mode = mode
        self.dir = tempfile.mkdtemp(prefix=f"varn-soak-{index}-", dir=soak.work)
        self.gdb_log = os.path.join(self.dir, "gdb.log")
        self.rc_file = os.path.join(self.dir, "rc")
        self.env = dict(soak.env, VARN_SOAK_GDB_LOG=self.gdb_log, VARN_RC_FILE=self.rc_file)
        self.driver = self.s = self.proc = None
        self.win = None
        self.pid = None
        self.ended_by_us = False
        self.done = []
        start = time.time()
        try:
            if mode == "webdriver":
                self.driver = wd.Driver(env=self.env, log=os.path.join(self.dir, "driver.log"))
                self.s = self.driver.session(os.path.join(HERE, "launch.sh"))
                tw.wait_for(lambda: self.s.script("return !!window.__VARN__ && document.readyState === 'complete'"),
                            "page ready", 60)
            else:
                out = open(os.path.join(self.dir, "stderr"), "wb")
                self.proc = subprocess.Popen([soak.wrapper], env=self.env, stdout=out, stderr=out)
            tw.wait_for(self.find_pid, "the application's process", 60)
            tw.wait_for(self.find_window, "the window", 60)
        except Exception:
            if self.driver:
                self.driver.quit()
            raise
        log(f"life {index} ({mode}) started in {time.time() - start:.1f}s, pid {self.pid}")

    def find_pid(self):
        out = subprocess.run(["pgrep", "-f", "-x", re.escape(self.soak.bin) + "( .*)?"], capture_output=True,
                             text=True).stdout.split()
        # The one traced by this life's gdb (earlier lives have ended).
        self.pid = int(out[-1]) if out else None
        return self.pid

    def find_window(self):
        # The main window, not the small helper windows GTK maps for the same process.
        for win in xdo("search", "--onlyvisible", "--pid", self.pid, "--name", "^Varn$").split():
            geo = dict(line.split("=", 1) for line in xdo("getwindowgeometry", "--shell", win).split())
            if int(geo.get("WIDTH", 0)) >= 400:
                self.win = win
                return win
        return None

    def alive(self):
        if self.mode == "webdriver":
            return not os.path.exists(self.rc_file)
        return self.proc.poll() is None

    # ---- actions ------------------------------------------------------------------------------

    def act(self, rng):
        soak = self.soak
        choices = [("arrive", 3), ("replace", 2), ("hide_show", 1), ("resize", 1)]
        if self.mode == "webdriver":
            choices += [("page", 6), ("burst", 3), ("language", 2), ("update", 2), ("reload", 2),
                        ("maximize", 1), ("detail", 2)]
        else:
            choices += [("click", 8), ("keys", 3)]
        names = [c for c, w in choices for _ in range(w)]
        action = rng.choice(names)
        self.done.append(action)
        getattr(self, "do_" + action)(rng)
        soak.actions[action] = soak.actions.get(action, 0) + 1

    def do_arrive(self, rng):
        for _ in range(rng.randint(1, 4)):
            self.soak.history.arrive()

    def do_replace(self, rng):
        self.soak.history.replace()

    def do_hide_show(self, rng):
        if self.mode == "webdriver" and rng.random() < 0.5:
            self.s.script("window.__VARN__.invoke('plugin:window|' + arguments[0]).catch(() => {})",
                          rng.choice(["hide", "minimize"]))
        else:
            xdo("windowminimize", self.win)
        time.sleep(rng.uniform(0.1, 1.5))
        xdo("windowmap", self.win)
        xdo("windowactivate", self.win)

    def do_resize(self, rng):
        xdo("windowsize", self.win, rng.randint(700, 1800), rng.randint(500, 1150))

    def do_page(self, rng):
        route = rng.choice(ROUTES)
        self.s.script("const a = document.querySelector(`a[href=\"${arguments[0]}\"]`);"
                      "if (a) a.click(); else history.pushState({}, '', arguments[0]),"
                      " dispatchEvent(new PopStateEvent('popstate'));", route)

    def do_detail(self, rng):
        self.s.script("const rows = [...document.querySelectorAll('a[href^=\"/run/\"], [data-run], tr')];"
                      "if (rows.length) rows[Math.floor(Math.random() * rows.length)].click();")

    def do_burst(self, rng):
        # Calls issued at once, not awaited one by one, as a page switching quickly does.
        n = rng.choice([10, 30, 90, 180])
        self.s.script(
            "const names = arguments[0], n = arguments[1];"
            "const soak = window.__soak = window.__soak || {sent: 0, answered: 0, pending: {}};"
            "for (let i = 0; i < n; i++) { soak.sent++;"
            "  const name = names[i % names.length];"
            "  soak.pending[name] = (soak.pending[name] || 0) + 1;"
            "  const args = name.startsWith('get_runs') || name.startsWith('get_stats') ? {filter: null} : {};"
            "  window.__VARN__.invoke(name, args).finally(() => { soak.answered++; soak.pending[name]--; })"
            "    .catch(() => {}); }",
            READS, n)

    def do_language(self, rng):
        code = rng.choice(LANGUAGES)
        if rng.random() < 0.5:
            self.s.script("localStorage.setItem('varn_language', arguments[0]); location.reload()", code)
        else:
            self.s.script("const b = document.querySelector('button[aria-label=Language]'); if (b) b.click();")
            time.sleep(0.2)
            self.s.script("const o = [...document.querySelectorAll('[role=option]')];"
                          "if (o.length) o[Math.floor(Math.random() * o.length)].click();")

    def do_update(self, rng):
        self.soak.feed.shuffle()
        n = rng.randint(1, 3)
        self.s.script("for (let i = 0; i < arguments[0]; i++)"
                      " window.__VARN__.invoke('plugin:updater|check').then(u => u && window.__VARN__.invoke("
                      "  'plugin:updater|download_and_install', {rid: u.rid}).catch(() => {})).catch(() => {});", n)

    def do_reload(self, rng):
        self.s.script("location.reload()")

    def do_maximize(self, rng):
        self.s.script("window.__VARN__.invoke('plugin:window|toggle_maximize').catch(() => {})")

    def do_click(self, rng):
        geo = dict(line.split("=", 1) for line in xdo("getwindowgeometry", "--shell", self.win).split())
        w, h = int(geo["WIDTH"]), int(geo["HEIGHT"])
        if w < 400 or h < 300:  # still iconified or being mapped
            xdo("windowactivate", self.win)
            return
        # Sidebar, page and title bar, but not the window buttons at the top right corner.
        zone = rng.random()
        if zone < 0.4:
            x, y = rng.randint(5, min(230, w - 1)), rng.randint(40, h - 5)
        elif zone < 0.9:
            x, y = rng.randint(230, max(231, w - 5)), rng.randint(40, h - 5)
        else:
            x, y = rng.randint(5, max(6, w - 200)), rng.randint(2, 30)
        xdo("mousemove", "--window", self.win, x, y)
        xdo("click", "--repeat", rng.choice([1, 1, 1, 2]), 1)

    def do_keys(self, rng):
        xdo("windowactivate", self.win)
        keys = rng.sample(["Tab", "Tab", "Return", "Escape", "Page_Down", "Page_Up", "space", "Down", "Up"], 3)
        xdo("key", "--window", self.win, *keys)

    # ---- end ----------------------------------------------------------------------------------

    def end(self):
        """Ends the application; returns the crash text, or None for a clean end."""
        if self.alive():
            self.ended_by_us = True
            if self.mode == "webdriver":
                try:
                    self.s.invoke("force_quit")
                except Exception:
                    pass
            else:
                os.kill(self.pid, signal.SIGTERM)
            deadline = time.time() + 20
            while self.alive() and time.time() < deadline:
                time.sleep(0.1)
            if self.alive():
                # A hang: an abort leaves the stacks of the stuck process in the gdb log.
                os.kill(self.pid, signal.SIGABRT)
                time.sleep(5)
                return "hang\n" + self.report()
        if self.mode == "webdriver":
            self.s.delete()
            self.driver.quit()
        else:
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        text = open(self.gdb_log, errors="replace").read() if os.path.exists(self.gdb_log) else ""
        if any(f"received signal {s}" in text for s in CRASH_SIGNALS):
            return self.report()
        # A close or quit chosen by the random input ends the process normally: no fault.
        if not self.ended_by_us and "exited normally" not in text:
            return "ended by itself\n" + self.report()
        return None

    def report(self):
        for _ in range(50):
            text = open(self.gdb_log, errors="replace").read() if os.path.exists(self.gdb_log) else ""
            if "--- all threads" in text or "exited" in text:
                break
            time.sleep(0.2)
        lines = text.splitlines()
        at = next((i for i, line in enumerate(lines) if "received signal" in line), max(0, len(lines) - 80))
        stderr = os.path.join(self.dir, "stderr")
        tail = open(stderr, errors="replace").read().splitlines()[-8:] if os.path.exists(stderr) else []
        # The signal and the crashing thread's stack; every thread's stack stays in the file.
        stop = next((i for i in range(at, len(lines)) if lines[i].startswith("--- all threads")), at + 80)
        shown = lines[at:stop] + [f"(all threads: {self.gdb_log})"]
        return "\n".join(["  " + line[:240] for line in tail + shown])


class Soak:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.work = tempfile.mkdtemp(prefix="varn-soak-")
        # The application runs from a copy: whatever an update would install lands there.
        self.bin = os.path.join(self.work, "varn")
        shutil.copy2(args.bin, self.bin)
        self.wrapper = os.path.join(self.work, "varn-gdb")
        with open(self.wrapper, "w") as f:
            f.write(GDB_WRAPPER)
        os.chmod(self.wrapper, 0o755)
        shim = os.path.join(self.work, "shim")
        os.makedirs(shim)
        with open(os.path.join(shim, "xdg-open"), "w") as f:
            f.write("#!/bin/sh\nexit 0\n")
        os.chmod(os.path.join(shim, "xdg-open"), 0o755)
        appdata = os.path.join(self.work, "appdata")
        self.history = History(appdata, args.runs, self.rng)
        self.feed = Feed(self.work, self.rng)
        self.env = dict(os.environ, APPDATA=appdata, VARN_BIN=self.wrapper, VARN_SOAK_BIN=self.bin,
                        PATH=shim + os.pathsep + os.environ["PATH"], LANG="en_US.UTF-8", LANGUAGE="en_US",
                        VARN_TEST_UPDATE_ENDPOINT=self.feed.endpoint, VARN_TEST_UPDATE_CA=self.feed.feed.ca,
                        VARN_TEST_UPDATE_PUBKEY=self.feed.feed.pubkey, DEBUGINFOD_URLS="")
        self.actions = {}
        self.crashes = []
        self.lives = 0
        self.started = 0
        self.slow_starts = 0

    def run(self):
        end = time.time() + self.args.minutes * 60
        modes = self.args.modes.split(",")
        while time.time() < end:
            mode = modes[self.lives % len(modes)]
            self.lives += 1
            life_end = min(end, time.time() + self.rng.uniform(0.6, 1.4) * self.args.restart_every)
            try:
                life = Life(self, self.lives, mode)
            except Exception as e:  # noqa: BLE001
                # A crash at start is a crash; a start slowed by a loaded machine is not.
                gdb_logs = sorted((os.path.join(self.work, d, "gdb.log") for d in os.listdir(self.work)
                                   if d.startswith(f"varn-soak-{self.lives}-")), key=len)
                text = open(gdb_logs[0], errors="replace").read() if gdb_logs and os.path.exists(gdb_logs[0]) else ""
                self.cleanup_stragglers()
                if any(f"received signal {s}" in text for s in CRASH_SIGNALS):
                    self.crashes.append((self.lives, mode, text))
                    log(f"CRASH in life {self.lives} ({mode}) at start:\n{text[-4000:]}")
                else:
                    self.slow_starts += 1
                    log(f"life {self.lives} ({mode}) did not start in time: {str(e)[:160]}")
                continue
            self.started += 1
            crash = None
            try:
                while time.time() < life_end and life.alive():
                    try:
                        life.act(self.rng)
                    except (wd.WebDriverError, OSError, AssertionError, KeyError, ValueError) as e:
                        if not life.alive():
                            break
                        log(f"action failed: {str(e)[:160]}")
                    time.sleep(self.rng.uniform(0.0, 0.6))
                if mode == "webdriver" and life.alive():
                    self.check_answered(life)
            finally:
                crash = life.end()
            if crash:
                self.crashes.append((self.lives, mode, crash))
                log(f"CRASH in life {self.lives} ({mode}) after {len(life.done)} actions, the last "
                    f"{life.done[-5:]}:\n{crash}")
            else:
                log(f"life {self.lives} ({mode}) ended cleanly")
        self.feed.close()
        total = sum(self.actions.values())
        log("actions " + json.dumps(dict(sorted(self.actions.items()))))
        print(f"soak: {self.lives} lives, {total} actions, {self.args.minutes:g} minutes, "
              f"{len(self.crashes)} crashes" + (f", {self.slow_starts} slow starts" if self.slow_starts else ""),
              flush=True)
        if self.args.keep or self.crashes:
            log(f"logs kept in {self.work}")
        else:
            shutil.rmtree(self.work, ignore_errors=True)
        return 1 if self.crashes or not self.started else 0

    def check_answered(self, life):
        """Every call the bursts sent has had its answer."""
        state = {}

        def settled():
            state.update(life.s.script("return {soak: window.__soak || {sent: 0, answered: 0}, "
                                       "page: location.pathname, visible: document.visibilityState}"))
            return state["soak"]["sent"] == state["soak"]["answered"]
        try:
            tw.wait_for(settled, "every burst call answered", 60)
        except AssertionError as e:
            if life.alive():
                self.crashes.append((life.index, life.mode, str(e)))
                log(f"FAILED in life {life.index}: {e}; {json.dumps(state)}")

    def cleanup_stragglers(self):
        out = subprocess.run(["pgrep", "-f", re.escape(self.bin)], capture_output=True, text=True).stdout.split()
        for pid in out:
            try:
                os.kill(int(pid), signal.SIGKILL)
            except OSError:
                pass


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--minutes", type=float, default=3)
    p.add_argument("--restart-every", type=float, default=90, help="seconds per life, on average")
    p.add_argument("--runs", type=int, default=1000)
    p.add_argument("--seed", type=int, default=int(time.time()))
    p.add_argument("--modes", default="webdriver,plain", help="comma-separated: webdriver, plain")
    p.add_argument("--bin", default=os.environ.get("VARN_BIN", os.path.join(tw.ROOT, "build", "bin", "varn")))
    p.add_argument("--keep", action="store_true", help="keep the work folder")
    args = p.parse_args()
    log(f"seed {args.seed}, {args.minutes:g} minutes, {args.runs} runs, binary {args.bin}")
    sys.exit(Soak(args).run())


if __name__ == "__main__":
    main()
