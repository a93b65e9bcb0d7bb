"""Real-window tests: the varn executable under Xvfb + openbox, driven by WebKitWebDriver.

Each start goes through launch.sh, which records the exit code, so quitting can be
checked. Prints one line per test and a closing "N passed, N failed".
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wd  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
VARN = os.environ.get("VARN_BIN", os.path.join(ROOT, "build", "bin", "varn"))
SHOTS = os.environ.get("VARN_SHOTS", os.path.join(ROOT, "build", "window-shots"))
TESTS = []


def test(fn):
    TESTS.append(fn)
    return fn


def check(cond, message):
    if not cond:
        raise AssertionError(message)


def eq(actual, expected, what):
    check(actual == expected, f"{what}: expected {expected!r}, got {actual!r}")


class App:
    """One application process started through WebKitWebDriver."""

    def __init__(self, appdata, **env):
        self.appdata = appdata
        self.dir = tempfile.mkdtemp(prefix="varn-run-")
        self.rc_file = os.path.join(self.dir, "rc")
        self.opened = os.path.join(self.dir, "opened")
        shim = os.path.join(self.dir, "bin")
        os.makedirs(shim)
        with open(os.path.join(shim, "xdg-open"), "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{self.opened}"\n')
        os.chmod(os.path.join(shim, "xdg-open"), 0o755)
        full = dict(os.environ, APPDATA=appdata, VARN_BIN=VARN, VARN_RC_FILE=self.rc_file,
                    PATH=shim + os.pathsep + os.environ["PATH"])
        full.update(env)
        self.log = os.path.join(self.dir, "log")
        self.driver = wd.Driver(env=full, log=self.log)
        self.s = self.driver.session(os.path.join(HERE, "launch.sh"))
        wait_for_page(self.s)

    def exit_code(self, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if os.path.exists(self.rc_file):
                with open(self.rc_file) as f:
                    text = f.read().strip()
                if text:
                    return int(text)
            time.sleep(0.05)
        return None

    def opened_urls(self):
        if not os.path.exists(self.opened):
            return []
        with open(self.opened) as f:
            return f.read().split()

    def processes(self):
        """The live processes started for this application (the driver's, the launcher, the
        application and its web processes): those that carry its exit code file's path."""
        wanted = f"VARN_RC_FILE={self.rc_file}".encode()
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if wanted in f.read().split(b"\0"):
                        found.append(int(pid))
            except OSError:
                pass
        return found

    def close(self):
        if not os.path.exists(self.rc_file):
            try:
                self.s.invoke("force_quit")
            except Exception:
                pass
            self.exit_code(5)
        self.s.delete()
        self.driver.quit()
        # A copy that did not end would keep its window over the next test's. One that ended
        # (its exit code is written) may have started its successor on purpose (a restart).
        left = [] if os.path.exists(self.rc_file) else self.processes()
        if left:
            print(f"note: the application did not end when asked; killing {left}", flush=True)
            for pid in left:
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
            wait_for(lambda: not self.processes(), "the application's processes gone")
        if os.environ.get("VARN_KEEP_LOGS"):
            print(open(self.log, errors="replace").read())
        elif sys.exc_info()[1] is not None:
            # Closed by a failing test: what the application said last goes with the failure.
            try:
                with open(self.log, errors="replace") as f:
                    said = [line.rstrip() for line in f if line.strip()]
                LOG_TAILS.extend(["application log, last lines:"] + [" " + line[:200] for line in said[-8:]])
            except OSError:
                pass
        shutil.rmtree(self.dir, ignore_errors=True)


def inspector_target(pid):
    """The automation address a running copy was started with."""
    env = open(f"/proc/{pid}/environ", "rb").read().split(b"\0")
    return next(v.split(b"=", 1)[1].decode() for v in env if v.startswith(b"WEBKIT_INSPECTOR_SERVER="))


class Attached:
    """A WebDriver session on a copy that was not started by the driver (a restarted one).

    The copy inherits the automation address its predecessor was given, so a driver can attach
    to it there once it serves."""

    def __init__(self, exe, timeout=20):
        self.pid = None

        def started():
            pids = subprocess.run(["pgrep", "-f", "-x", re.escape(exe)], capture_output=True, text=True).stdout
            self.pid = int(pids.split()[0]) if pids.split() else None
            return self.pid
        wait_for(started, f"{exe} running", timeout)
        target = inspector_target(self.pid)
        self.dir = tempfile.mkdtemp(prefix="varn-attach-")
        self.driver = wd.Driver(log=os.path.join(self.dir, "log"), target=target)

        def connected():
            self.s = self.driver.session()
            return True
        wait_for(connected, "a session on the restarted copy", timeout)
        wait_for_page(self.s)

    def ended(self):
        # Orphaned by its predecessor, it may stay a zombie until some ancestor reaps it.
        try:
            return open(f"/proc/{self.pid}/stat").read().rsplit(")", 1)[1].split()[0] == "Z"
        except FileNotFoundError:
            return True

    def close(self):
        try:
            self.s.invoke("force_quit")
        except wd.WebDriverError:
            pass
        wait_for(self.ended, "the restarted copy ended")
        self.s.delete()
        self.driver.quit()
        shutil.rmtree(self.dir, ignore_errors=True)


def quit_and_expect_zero(app, command="force_quit"):
    """The process may end before the driver relays the answer; the exit code is what counts."""
    try:
        eq(app.s.invoke(command), ["ok", None], command)
    except wd.WebDriverError:
        pass
    eq(app.exit_code(10), 0, f"exit code after {command}")


def wait_for(fn, what, timeout=10, report=None):
    """report, when given, adds what it finds to the failure's message."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            if fn():
                return
        except wd.WebDriverError:
            pass
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}" + (f"\n{report()}" if report else ""))


def pointer_report(app):
    """Where the real pointer is and what lies under it, for a hover that was never seen:
    the windows on screen, the X pointer's place, what the page takes as hovered."""
    def run(*cmd):
        return subprocess.run(cmd, capture_output=True, text=True).stdout.strip()
    lines = [f"pointer: {run('xdotool', 'getmouselocation', '--shell').replace(chr(10), ' ')}"]
    for w in run("xdotool", "search", "--onlyvisible", "--name", ".").split():
        geometry = run("xdotool", "getwindowgeometry", "--shell", w).replace("\n", " ")
        lines.append(f"window {w} {run('xdotool', 'getwindowname', w)!r} pid {run('xdotool', 'getwindowpid', w)}"
                     f" {geometry}")
    lines.append("processes: " + run("pgrep", "-a", "-f", "varn|import|xdotool").replace("\n", " | "))
    lines.append("memory: " + " ".join(line.split(":")[0] + "=" + line.split()[1] for line in open("/proc/meminfo")
                                       if line.startswith(("MemTotal", "MemAvailable", "Shmem:"))))
    try:
        lines.append("page: " + json.dumps(app.s.script(
            "return {hovered: [...document.querySelectorAll(':hover')]"
            ".map(e => e.tagName + (e.dataset.testid ? '#' + e.dataset.testid : '')).slice(-4),"
            " focus: document.hasFocus(), size: [innerWidth, innerHeight],"
            " hover: matchMedia('(hover: hover)').matches, anyHover: matchMedia('(any-hover: hover)').matches}")))
    except Exception as e:  # noqa: BLE001
        lines.append(f"page: {e}")
    try:
        os.makedirs(SHOTS, exist_ok=True)
        shot = os.path.join(SHOTS, f"hover-failure-{int(time.time())}.png")
        subprocess.run(["import", "-window", "root", shot], check=True)
        lines.append(f"screen: {shot}")
    except Exception as e:  # noqa: BLE001
        lines.append(f"screen: {e}")
    return "\n".join(lines)


def wait_for_page(session):
    wait_for(lambda: session.script("return !!window.__VARN__ && document.readyState === 'complete'"), "page ready")


def iconified(win):
    return "Iconic" in subprocess.run(["xprop", "-id", win, "WM_STATE"], capture_output=True, text=True).stdout


def visible_windows(name="^Varn$"):
    """Visible windows whose title matches name, case included: xdotool matches without case, and
    the tooltips GTK shows for an element's title are windows named after the program, "varn"."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                           capture_output=True, text=True).stdout.split()
    return [w for w in found
            if re.search(name, subprocess.run(["xdotool", "getwindowname", w], capture_output=True, text=True).stdout)]


def app_window():
    """The application's window, whatever its title ("Varn", "Varn Beta - Portable")."""
    found = visible_windows("^Varn")
    check(found, "a visible Varn window")
    return found[0]


def point_at(app, css, fx=0.5, fy=0.5):
    """Hovers a point of the element (fractions of its box) with the session's pointer. The
    engine hands the move to the page itself, so the hover does not hang on where the real
    pointer, the window or the window manager happen to be; the real pointer goes to the
    screen's far corner, out of the way."""
    subprocess.run(["xdotool", "mousemove", "1919", "1199"], check=True)
    x, y = app.s.script("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                        "return [Math.round(r.left + r.width * arguments[1]), Math.round(r.top + r.height * arguments[2])]",
                        css, fx, fy)
    app.s.move_to(x, y)


def main_window():
    out = visible_windows()
    check(len(out) == 1, f"one visible window named Varn, found {out}")
    return out[0]


def geometry(win):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", win], capture_output=True, text=True).stdout
    vals = dict(line.split("=", 1) for line in out.split())
    return int(vals["WIDTH"]), int(vals["HEIGHT"])


# What the applications closed by a failing test printed last, for the failure's recap.
LOG_TAILS = []

# Each test's application data folders, removed when the test ends: with their generated
# runs they come to hundreds of megabytes a suite.
MADE = []


def fresh_appdata():
    path = tempfile.mkdtemp(prefix="varn-appdata-")
    MADE.append(path)
    return path


@test
def window_opens_undecorated_at_default_size_on_the_app_origin():
    appdata = fresh_appdata()
    app = App(appdata)
    try:
        eq(app.s.script("return performance.getEntriesByType('navigation')[0].name"),
           "varn://localhost/index.html", "first page")
        win = main_window()
        eq(geometry(win), (1480, 980), "window size")
        hints = subprocess.run(["xprop", "-id", win, "_MOTIF_WM_HINTS"], capture_output=True, text=True).stdout
        # flags, functions, decorations: decorations announced and set to none.
        eq(int(hints.split("=")[-1].replace(" ", "").split(",")[2], 0), 0, "decorations hint")
        os.makedirs(SHOTS, exist_ok=True)
        # Two frames painted, then a moment for the compositor to show them on screen.
        app.s.async_script("const done = arguments[0];"
                           "requestAnimationFrame(() => requestAnimationFrame(() => done(1)));")
        time.sleep(1.5)
        subprocess.run(["import", "-window", "root", os.path.join(SHOTS, "main.png")], check=True)
        check(os.path.isdir(os.path.join(appdata, "com.morvi.varn", "EBWebView")), "web view data folder")
        eq(os.stat(os.path.join(appdata, "com.morvi.varn")).st_mode & 0o777, 0o700, "app folder mode")
    finally:
        app.close()


@test
def bridge_answers_refuses_and_keeps_scope():
    app = App(fresh_appdata())
    try:
        cases = [
            ("ack_close_request", {}, ["ok", None]),
            ("no_such_command", {}, ["err", "Command no_such_command not found"]),
            ("Ack_Close_Request", {}, ["err", "Command Ack_Close_Request not found"]),
            ("get_app_environment", {}, ["ok", "portable"]),
            ("get_profiles", {}, ["err", "invalid args `steamId` for command `get_profiles`: "
                                         "command get_profiles missing required key steamId"]),
            ("plugin:app|version", {}, ["ok", "0.63.0"]),
            ("plugin:window|is_maximized", {}, ["ok", False]),
            ("plugin:window|maximize", {}, ["err", "Command plugin:window|maximize not allowed for window main"]),
            ("plugin:window|show", {}, ["err", "Command plugin:window|show not allowed for window main"]),
            ("plugin:opener|open_path", {"path": "/etc"}, ["err", "Command plugin:opener|open_path not allowed for window main"]),
            ("plugin:tray|new", {}, ["err", "Command plugin:tray|new is not supported by this shell"]),
            ("plugin:opener|open_url", {"url": "file:///etc/passwd"},
             ["err", "Not allowed to open url file:///etc/passwd"]),
            ("plugin:opener|open_url", {"url": "mailto:a@example.org"}, ["ok", None]),
            ("plugin:window|set_title", {"value": "Varn"}, ["ok", None]),
            # An exit request while no quit is under way is cancelled: the calls below still answer.
            ("plugin:process|exit", {"code": 3}, ["ok", None]),
            ("plugin:app|version", {}, ["ok", "0.63.0"]),
        ]
        for name, args, expected in cases:
            eq(app.s.invoke(name, args), expected, name)
        wait_for(lambda: app.opened_urls() == ["mailto:a@example.org"], "opener call")
        # Page scripts cannot take the main frame off the app origin.
        before = app.s.url()
        app.s.script("location.href = 'https://example.org/elsewhere'")
        time.sleep(0.5)
        eq(app.s.url(), before, "page after a scripted navigation")
    finally:
        app.close()


class SlowAnswer:
    """A feed route that answers "no update" once the engine's idle time has passed."""

    def __iter__(self):
        time.sleep(13)
        return iter((204, b""))


@test
def many_calls_at_once_are_all_answered_and_the_window_lives_on():
    appdata = fresh_appdata()
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "gen_runs.py"), "--layout", "appdata",
                    "--steam-id", "76561198000000001", "--out", appdata, "--count", "300", "--seed", "3"],
                   check=True, capture_output=True)
    work = tempfile.mkdtemp(prefix="varn-feed-")
    feed = UpdateFeed(work)
    endpoint = feed.offer("0.64.0", b"unused")
    feed.routes["/update/linux-x86_64/0.63.0"] = SlowAnswer()
    app = App(appdata, VARN_TEST_UPDATE_ENDPOINT=endpoint, VARN_TEST_UPDATE_CA=feed.ca,
              VARN_TEST_UPDATE_PUBKEY=feed.pubkey)
    try:
        # Un-awaited, as pages switching quickly issue them; each answer is checked for its shape.
        fire = ("const done = arguments[arguments.length - 1]; const names = arguments[0]; const calls = [];"
                "for (let i = 0; i < 180; i++) { const name = names[i % 3];"
                "  calls.push(window.__VARN__.invoke(name, name === 'get_run_directory_info' ? {} : {filter: null})"
                "    .then(v => name === 'get_runs_page' ? typeof v.total : name === 'get_stats_summary'"
                "      ? typeof v : typeof v.file_count, e => 'error: ' + e.message)); }"
                "Promise.all(calls).then(done);")
        names = ["get_runs_page", "get_stats_summary", "get_run_directory_info"]
        eq(app.s.invoke("initialize")[0], "ok", "initialize")
        for _ in range(2):
            answers = app.s.async_script(fire, names, timeout=60)
            eq(sorted(set(answers)), ["number", "object"], "kinds of answer")
            eq(len(answers), 180, "answers")
        # The engine drops its script context for messages after ten idle seconds: an answer
        # that comes later, and the calls after it, still arrive.
        eq(app.s.invoke("plugin:updater|check"), ["ok", None], "an update check answered after 13 s")
        answers = app.s.async_script(fire, names, timeout=60)
        eq(len(answers), 180, "answers after the idle time")
        eq(app.exit_code(0), None, "exit code while running")
    finally:
        app.close()
        feed.close()
        shutil.rmtree(work, ignore_errors=True)


@test
def only_the_top_frame_reaches_the_bridge_and_it_stays_on_the_app_origin():
    app = App(fresh_appdata())
    try:
        # A sandboxed srcdoc frame (origin "null") and a same-page blank frame post to the
        # handler directly, with and without a guessed token.
        probe = (
            "const done = arguments[0]; const seen = [];"
            "window.addEventListener('message', e => { if (e.data && e.data.probe) {"
            "  seen.push(e.data.result); if (seen.length === 4) done(seen.sort()); } });"
            "function child() {"
            "  const h = window.webkit.messageHandlers.varn;"
            "  for (const token of [undefined, '0'.repeat(32)])"
            "    h.postMessage({cmd: 'set_close_behavior', args: JSON.stringify({behavior: 'quit'}), token}).then("
            "      v => parent.postMessage({probe: 1, result: 'ok ' + v}, '*'),"
            "      e => parent.postMessage({probe: 1, result: 'err ' + (e && e.message || e)}, '*'));"
            "}"
            "const body = '<script>(' + child.toString() + ')()</' + 'script>';"
            "const sandboxed = document.createElement('iframe'); sandboxed.sandbox = 'allow-scripts';"
            "sandboxed.srcdoc = body; document.body.appendChild(sandboxed);"
            "const plain = document.createElement('iframe'); plain.srcdoc = body; document.body.appendChild(plain);")
        refused = "err Command set_close_behavior not allowed from this frame"
        eq(app.s.async_script(probe), [refused] * 4, "calls from frames")
        check(not os.path.exists(os.path.join(app.appdata, "varn", "update_prefs.json")), "no settings written")
        eq(app.s.invoke("plugin:app|version"), ["ok", "0.63.0"], "the top frame still calls")

        # The top frame cannot be made blank either: it stays on the application's page.
        before = app.s.url()
        app.s.script("window.__mark = 1")
        for navigation in ("location.href = 'about:blank'", "location.replace('about:blank')"):
            app.s.script(navigation)
            time.sleep(1)
            wait_for(lambda: app.s.url() == before, f"page after {navigation}")
            wait_for_page(app.s)
        eq(app.s.invoke("plugin:app|version"), ["ok", "0.63.0"], "bridge after the blank attempts")
    finally:
        app.close()


@test
def blank_target_link_goes_to_the_opener_and_the_page_stays():
    app = App(fresh_appdata())
    try:
        app.s.script(
            "const a = document.createElement('a'); a.id = 'ext'; a.href = 'https://example.org/page?q=1';"
            "a.target = '_blank'; a.textContent = 'outside'; a.style = 'position:fixed;left:200px;top:200px;z-index:2147483647;background:#fff';"
            "document.body.appendChild(a);"
            "window.__clicks = 0; document.addEventListener('click', () => window.__clicks++);")
        before = app.s.url()
        app.s.click(app.s.find("#ext"))
        wait_for(lambda: app.opened_urls() == ["https://example.org/page?q=1"], "opener call")
        eq(app.s.url(), before, "page after the click")
        eq(app.s.script("return window.__clicks"), 1, "clicks seen by the page")
    finally:
        app.close()


def web_processes(app):
    """The application's page processes (the name as the kernel keeps it, cut to 15 bytes)."""
    found = []
    for pid in app.processes():
        try:
            with open(f"/proc/{pid}/comm") as f:
                if f.read().strip() == "WebKitWebProces":
                    found.append(pid)
        except OSError:
            pass
    return found


@test
def a_page_process_that_dies_is_replaced_and_the_page_answers_again():
    app = App(fresh_appdata())
    try:
        first = web_processes(app)
        eq(len(first), 1, "page processes at start")
        os.kill(first[0], signal.SIGKILL)
        wait_for(lambda: web_processes(app) not in ([], first), "a new page process")
        # The driver dropped the session with the page; a new one reaches the reloaded page.
        varn = next(pid for pid in app.processes() if open(f"/proc/{pid}/comm").read().strip() == "varn")
        target = inspector_target(varn)
        driver = wd.Driver(log=os.path.join(app.dir, "second-driver.log"), target=target)
        try:
            session = driver.session()
            wait_for_page(session)
            eq(session.invoke("get_app_environment")[0], "ok", "a command from the reloaded page")
            try:
                session.invoke("force_quit")
            except wd.WebDriverError:
                pass  # the process may end before the answer is relayed
            eq(app.exit_code(10), 0, "exit code after force_quit")
        finally:
            driver.quit()
    finally:
        app.close()


@test
def unanswered_close_request_exits_zero_after_three_seconds():
    app = App(fresh_appdata())
    try:
        # The interface itself acknowledges closes; silence its acknowledgements so the
        # close stays unanswered, as when the interface has failed.
        app.s.async_script(
            "const done = arguments[0]; window.__events = [];"
            "const port = window.webkit.messageHandlers.varn; const post = port.postMessage.bind(port);"
            "port.postMessage = m => m.cmd === 'ack_close_request' ? new Promise(() => {}) : post(m);"
            "window.__VARN__.listen('close-requested', e => window.__events.push(e.payload)).then(() => done(1));")
        start = time.time()
        eq(app.s.invoke("plugin:window|close"), ["ok", None], "close")
        wait_for(lambda: app.s.script("return window.__events.length") == 1, "close-requested event")
        eq(app.s.script("return window.__events"), [None], "event payloads")
        eq(app.exit_code(10), 0, "exit code")
        elapsed = time.time() - start
        check(2.5 <= elapsed <= 10, f"exit after about 3 s, took {elapsed:.1f} s")
    finally:
        app.close()


@test
def acknowledged_close_keeps_running_and_force_quit_exits_zero():
    app = App(fresh_appdata())
    try:
        app.s.async_script(
            "const done = arguments[0];"
            "window.__VARN__.listen('close-requested', () => window.__VARN__.invoke('ack_close_request'))"
            ".then(() => done(1));")
        eq(app.s.invoke("plugin:window|close"), ["ok", None], "close")
        time.sleep(4)
        eq(app.exit_code(0), None, "exit code while acknowledged")
        check(app.s.url().startswith("varn://localhost/"), "still serving")
        quit_and_expect_zero(app)
    finally:
        app.close()


@test
def unlisten_ends_a_subscription():
    app = App(fresh_appdata())
    try:
        got = app.s.async_script(
            "const done = arguments[0]; const seen = [];"
            "window.__VARN__.listen('close-requested', e => seen.push(e.payload)).then(async stop => {"
            "  stop();"
            "  await window.__VARN__.invoke('plugin:window|close');"
            "  await window.__VARN__.invoke('ack_close_request');"
            "  setTimeout(() => done(seen.length), 300); });")
        eq(got, 0, "events after unlisten")
    finally:
        app.close()


@test
def window_size_and_maximized_state_survive_a_restart():
    appdata = fresh_appdata()
    app = App(appdata)
    try:
        win = main_window()
        subprocess.run(["xdotool", "windowsize", "--sync", win, "1200", "760"], check=True)
        wait_for(lambda: geometry(win) == (1200, 760), "resized window")
        quit_and_expect_zero(app)
    finally:
        app.close()
    state = json.load(open(os.path.join(appdata, "com.morvi.varn", ".window-state.json")))
    eq((state["main"]["width"], state["main"]["height"]), (1200, 760), "saved size")
    app = App(appdata)
    try:
        eq(geometry(main_window()), (1200, 760), "size after restart")
        eq(app.s.invoke("plugin:window|toggle_maximize"), ["ok", None], "toggle_maximize")
        wait_for(lambda: app.s.invoke("plugin:window|is_maximized") == ["ok", True], "maximized")
        quit_and_expect_zero(app)
    finally:
        app.close()
    app = App(appdata)
    try:
        wait_for(lambda: app.s.invoke("plugin:window|is_maximized") == ["ok", True], "maximized after restart")
        eq(app.s.invoke("plugin:window|toggle_maximize"), ["ok", None], "restore")
        wait_for(lambda: geometry(main_window()) == (1200, 760), "normal size kept under the maximized state")
    finally:
        app.close()


def position(win):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", win], capture_output=True, text=True).stdout
    vals = dict(line.split("=", 1) for line in out.split())
    return int(vals["X"]), int(vals["Y"])


def drag(x0, y0, dx, dy):
    xdo = lambda *a: subprocess.run(["xdotool", *map(str, a)], check=True)  # noqa: E731
    xdo("mousemove", "--sync", x0, y0)
    xdo("mousedown", 1)
    time.sleep(0.3)
    for step in range(1, 6):
        xdo("mousemove", x0 + dx * step // 5, y0 + dy * step // 5)
        time.sleep(0.1)
    xdo("mouseup", 1)
    time.sleep(0.3)


@test
def saved_state_opens_visible_and_on_screen():
    # Hidden in the tray and on a monitor that is gone when the application last quit.
    appdata = fresh_appdata()
    os.makedirs(os.path.join(appdata, "com.morvi.varn"))
    with open(os.path.join(appdata, "com.morvi.varn", ".window-state.json"), "w") as f:
        json.dump({"main": {"width": 1000, "height": 700, "x": 5000, "y": 4000, "maximized": False,
                            "visible": False, "fullscreen": False}}, f)
    app = App(appdata)
    try:
        win = main_window()
        eq(geometry(win), (1000, 700), "restored size")
        x, y = position(win)
        check(0 <= x < 1920 and 0 <= y < 1200, f"window on screen, at {x},{y}")
    finally:
        app.close()


@test
def own_edges_resize_and_the_title_bar_moves_the_window():
    app = App(fresh_appdata())
    try:
        win = main_window()
        app.s.script(
            "const bar = document.createElement('div');"
            "bar.style = 'position:fixed;left:0;top:0;right:0;height:40px;background:#444;z-index:2147483647';"
            "bar.addEventListener('mousedown', () => window.__VARN__.invoke('plugin:window|start_dragging'));"
            "document.body.appendChild(bar);")
        x, y = position(win)
        w, h = geometry(win)
        drag(x + w - 2, y + h - 2, 120, 80)
        wait_for(lambda: geometry(win) == (w + 120, h + 80), "resized by the bottom-right edge")
        x, y = position(win)
        drag(x + 300, y + 20, -90, 70)
        wait_for(lambda: position(win) == (x - 90, y + 70), "moved by the title bar")
        eq(geometry(win), (w + 120, h + 80), "size after the move")
    finally:
        app.close()


@test
def hiding_without_a_tray_iconifies_so_the_window_stays_reachable():
    app = App(fresh_appdata())
    try:
        win = main_window()
        eq(app.s.invoke("plugin:window|hide"), ["ok", None], "hide")
        wait_for(lambda: iconified(win), "iconified window")
        eq(app.s.invoke("plugin:window|minimize"), ["ok", None], "minimize while iconified")
    finally:
        app.close()


class TrayMenu:
    """The tray's menu as a StatusNotifier host sees it over D-Bus."""

    def __init__(self, sender, item_path):
        self.sender = sender
        out = self.gdbus(item_path, "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierItem", "Menu")
        self.path = re.search(r"objectpath '([^']+)'", out).group(1)

    def gdbus(self, path, method, *args):
        return subprocess.run(["gdbus", "call", "--session", "--dest", self.sender, "--object-path", path,
                               "--method", method, "--", *args], capture_output=True, text=True, check=True).stdout

    def items(self):
        """[(id, label, enabled)] of the top level, in order."""
        out = self.gdbus(self.path, "com.canonical.dbusmenu.GetLayout", "0", "-1", "[]")
        found = []
        for m in re.finditer(r"<\((\d+), \{(.*?)\}, @av \[\]\)>", out):
            props = m.group(2)
            label = re.search(r"'label': <'([^']*)'>", props)
            found.append((int(m.group(1)), label.group(1) if label else None, "'enabled': <false>" not in props))
        return found

    def click(self, label):
        ident = next(i for i, text, _ in self.items() if text == label)
        self.gdbus(self.path, "com.canonical.dbusmenu.Event", str(ident), "clicked", "<0>", "0")


@test
def tray_menu_over_appindicator_hides_shows_relabels_and_quits():
    watcher = subprocess.Popen([os.environ["VARN_SNI_WATCHER"]], stdout=subprocess.PIPE, text=True)
    try:
        check(watcher.stdout.readline().strip() == "READY", "watcher ready")
        app = App(fresh_appdata())
        try:
            _, sender, item_path = watcher.stdout.readline().split()
            menu = TrayMenu(sender, item_path)
            # Without a click event on the icon, the first item brings the window back.
            eq([(t, e) for _, t, e in menu.items()], [("Varn", True), ("Minimize", True), ("Quit", True)],
               "menu at start")
            # The interface labels the tray itself once it has mounted; relabel only after that.
            wait_for(lambda: app.s.script("return document.getElementById('root').childElementCount > 0"),
                     "the interface mounted")
            app.s.async_script("const done = arguments[0];"
                               "requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 100, 1)));")
            eq(app.s.invoke("set_tray_label", {"minimizeLabel": "Hide", "quitLabel": ""}), ["ok", None],
               "set_tray_label")
            wait_for(lambda: [t for _, t, _ in menu.items()] == ["Varn", "Hide", ""], "relabelled menu")
            menu.click("Hide")
            wait_for(lambda: visible_windows() == [], "window hidden in the tray")
            menu.click("Varn")
            wait_for(lambda: len(visible_windows()) == 1, "window shown again")
            menu.click("")
            eq(app.exit_code(10), 0, "exit code after Quit")
        finally:
            app.close()
    finally:
        watcher.kill()


@test
def tray_icon_in_an_xembed_tray_hides_shows_and_quits():
    # Bottom-right corner of the 1920x1200 screen, clear of the window.
    tray = subprocess.Popen([os.environ["VARN_XEMBED_TRAY"], "1890", "1170"], stdout=subprocess.PIPE, text=True)
    try:
        check(tray.stdout.readline().strip() == "READY", "tray ready")
        app = App(fresh_appdata())
        try:
            docked = tray.stdout.readline().split()
            check(docked[:1] == ["DOCKED"], "icon docked")
            # The docked icon carries the application's name too.
            windows = lambda: [w for w in visible_windows() if w != docked[1]]  # noqa: E731
            win = windows()[0]
            eq(app.s.invoke("plugin:window|hide"), ["ok", None], "hide")
            wait_for(lambda: windows() == [], "window hidden in the tray")
            check(not iconified(win), "hidden, not iconified")
            subprocess.run(["xdotool", "mousemove", "1900", "1180", "click", "1"], check=True)
            wait_for(lambda: windows() == [win], "window shown by a left click on the icon")
            subprocess.run(["xdotool", "mousemove", "1900", "1180", "click", "3"], check=True)
            wait_for(lambda: any("_NET_WM_WINDOW_TYPE_POPUP_MENU" in subprocess.run(
                ["xprop", "-id", w, "_NET_WM_WINDOW_TYPE"], capture_output=True, text=True).stdout
                for w in visible_windows(name="")), "menu opened by a right click on the icon")
            os.makedirs(SHOTS, exist_ok=True)
            subprocess.run(["import", "-window", "root", os.path.join(SHOTS, "tray-menu.png")], check=True)
            # Up from no selection lands on the last item, Quit.
            subprocess.run(["xdotool", "key", "Up", "Return"], check=True)
            eq(app.exit_code(10), 0, "exit code after Quit from the menu")
        finally:
            app.close()
    finally:
        tray.kill()


@test
def dialogs_answer_without_blocking_and_only_saved_paths_take_exports():
    work = tempfile.mkdtemp(prefix="varn-export-")
    chosen = os.path.join(work, "runs.json")
    app = App(fresh_appdata(), VARN_TEST_DIALOG_OPEN="/tmp/runs", VARN_TEST_DIALOG_SAVE=chosen,
              VARN_TEST_DIALOG_CONFIRM="true")
    try:
        cases = [
            ("write_export_file", {"path": chosen, "content": "{}"},
             ["err", "Failed to write export file: path was not chosen in a save dialog"]),
            ("plugin:dialog|open", {"options": {"directory": True}}, ["ok", "/tmp/runs"]),
            ("plugin:dialog|save", {"options": {"filters": [{"name": "JSON", "extensions": ["json"]}]}},
             ["ok", chosen]),
            ("write_export_file", {"path": chosen, "content": "{\"a\":1}"}, ["ok", None]),
            ("write_export_file", {"path": chosen + ".other", "content": "{}"},
             ["err", "Failed to write export file: path was not chosen in a save dialog"]),
            ("plugin:dialog|confirm", {"message": "Sure?"}, ["ok", True]),
            ("plugin:dialog|message", {"message": "Done"}, ["ok", None]),
        ]
        for name, args, expected in cases:
            eq(app.s.invoke(name, args), expected, name)
        eq(open(chosen).read(), '{"a":1}', "exported file")
        eq(app.s.async_script("const done = arguments[0]; Promise.resolve(window.confirm('x')).then(done);"), True,
           "confirm replaced by the native question box")
    finally:
        app.close()
        shutil.rmtree(work, ignore_errors=True)


@test
def start_up_without_a_display_exits_101():
    env = dict(os.environ, APPDATA=fresh_appdata())
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    r = subprocess.run([VARN], env=env, capture_output=True, text=True, timeout=30)
    eq(r.returncode, 101, "exit code")


class UpdateFeed:
    """A local https feed with a self-signed certificate and a minisign key of its own."""

    def __init__(self, workdir):
        import http.server
        import ssl
        import threading
        self.dir = workdir
        self.routes = {}
        key, cert = os.path.join(workdir, "tls.key"), os.path.join(workdir, "tls.crt")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                       check=True, capture_output=True)
        self.ca = cert
        self.sign_key = os.path.join(workdir, "sign.pem")
        subprocess.run(["openssl", "genpkey", "-algorithm", "ed25519", "-out", self.sign_key], check=True)
        der = subprocess.run(["openssl", "pkey", "-in", self.sign_key, "-pubout", "-outform", "DER"],
                             check=True, capture_output=True).stdout
        self.key_id = os.urandom(8)
        pub_text = "untrusted comment: minisign public key\n" + b64(b"Ed" + self.key_id + der[-32:]) + "\n"
        self.pubkey = b64(pub_text.encode())
        routes = self.routes

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                status, body = routes.get(self.path, (404, b""))
                if status == "drip":  # a byte now and then, never done
                    self.send_response(200)
                    self.send_header("Content-Length", str(1 << 20))
                    self.end_headers()
                    for _ in range(100):
                        try:
                            self.wfile.write(b"x")
                            self.wfile.flush()
                        except OSError:
                            return
                        time.sleep(0.2)
                    return
                self.send_response(status)
                if status in (301, 302):
                    self.send_header("Location", body.decode())
                    body = b""
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(cert, key)
        self.server.socket = ctx.wrap_socket(self.server.socket, server_side=True)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def ed25519(self, message):
        path = os.path.join(self.dir, "msg")
        with open(path, "wb") as f:
            f.write(message)
        return subprocess.run(["openssl", "pkeyutl", "-sign", "-rawin", "-inkey", self.sign_key, "-in", path],
                              check=True, capture_output=True).stdout

    def signature(self, data, version, target="linux-x86_64"):
        """Signed as the release tool signs: the trusted comment names version and target."""
        import hashlib
        sig = self.ed25519(hashlib.blake2b(data, digest_size=64).digest())
        comment = f"timestamp:0\tfile:varn\tversion:{version}\ttarget:{target}"
        text = ("untrusted comment: signature\n" + b64(b"ED" + self.key_id + sig) + "\ntrusted comment: " + comment +
                "\n" + b64(self.ed25519(sig + comment.encode())) + "\n")
        return b64(text.encode())

    def offer(self, version, package, signed_bytes=None, signed_for=None):
        base = f"https://127.0.0.1:{self.port}"
        signature = self.signature(signed_bytes or package, *(signed_for or (version,)))
        feed = {"version": version, "notes": "Fixes", "pub_date": "2026-12-01T00:00:00Z",
                "platforms": {"linux-x86_64": {"url": base + "/pkg", "signature": signature}}}
        self.routes["/update/linux-x86_64/0.63.0"] = (200, json.dumps(feed).encode())
        self.routes["/pkg"] = (200, package)
        return base + "/update/{{target}}-{{arch}}/{{current_version}}"

    def close(self):
        self.server.shutdown()


def b64(data):
    import base64
    return base64.b64encode(data).decode()


@test
def updater_installs_a_signed_newer_package_and_restarts_into_it():
    work = tempfile.mkdtemp(prefix="varn-update-")
    feed = UpdateFeed(work)
    install_dir = os.path.join(work, "Varn")
    os.makedirs(install_dir)
    installed = os.path.join(install_dir, "varn")
    shutil.copy2(VARN, installed)
    open(os.path.join(install_dir, "uninstall"), "w").close()
    original = open(installed, "rb").read()
    # The next release: this very build with its version string raised (same length).
    check(original.count(b"0.63.0") >= 1, "version string in the executable")
    package = original.replace(b"0.63.0", b"0.64.0")
    try:
        # A killed install's temporary file is removed at the next start; look-alikes stay.
        leftover, other = installed + ".update-Ab12Cd", installed + ".update-notes"
        for path in (leftover, other):
            open(path, "wb").close()
        # Refusals first: none of them may touch the installed file.
        endpoint = feed.offer("0.64.0", package + b"tampered", signed_bytes=package)
        app = App(fresh_appdata(), VARN_BIN=installed, VARN_TEST_UPDATE_ENDPOINT=endpoint,
                  VARN_TEST_UPDATE_CA=feed.ca, VARN_TEST_UPDATE_PUBKEY=feed.pubkey,
                  VARN_TEST_UPDATE_DEADLINE_MS="2000")
        try:
            eq((os.path.exists(leftover), os.path.exists(other)), (False, True), "update leftovers at start")
            eq(app.s.invoke("get_app_environment"), ["ok", "installed"], "installed copy")
            ok, update = app.s.invoke("plugin:updater|check")
            eq((ok, update["version"], update["currentVersion"], update["body"]), ("ok", "0.64.0", "0.63.0", "Fixes"),
               "check")
            eq(app.s.invoke("plugin:updater|download_and_install", {"rid": update["rid"]}),
               ["err", "the update's signature does not match"], "tampered package")
            # A genuine package signed for another release or platform is no update to 0.64.0.
            for signed_for, message in ((("0.62.0",), "the update is signed for version 0.62.0, not 0.64.0"),
                                        (("0.64.0", "windows-x86_64"),
                                         "the update is signed for target windows-x86_64, not linux-x86_64")):
                feed.offer("0.64.0", package, signed_for=signed_for)
                ok, update = app.s.invoke("plugin:updater|check")
                eq(app.s.invoke("plugin:updater|download_and_install", {"rid": update["rid"]}), ["err", message],
                   f"package signed for {signed_for}")
            # A download that trickles on forever ends at its deadline.
            feed.offer("0.64.0", package)
            feed.routes["/pkg"] = ("drip", b"")
            ok, update = app.s.invoke("plugin:updater|check")
            started = time.monotonic()
            ok, message = app.s.invoke("plugin:updater|download_and_install", {"rid": update["rid"]})
            check(ok == "err" and "Timeout" in message and time.monotonic() - started < 10,
                  f"download deadline, got {message!r}")
            os.unlink(other)
            for version in ("0.62.0", "0.63.0"):
                feed.offer(version, package)
                eq(app.s.invoke("plugin:updater|check"), ["ok", None], f"offer of {version}")
            # A redirect may not leave https either.
            feed.routes["/update/linux-x86_64/0.63.0"] = (302, f"http://127.0.0.1:{feed.port}/feed".encode())
            ok, message = app.s.invoke("plugin:updater|check")
            check(ok == "err" and "Update request failed" in message, f"redirect to http refused, got {message!r}")
        finally:
            app.close()
        check(open(installed, "rb").read() == original, "installed file untouched by refusals")

        app = App(fresh_appdata(), VARN_BIN=installed,
                  VARN_TEST_UPDATE_ENDPOINT=endpoint.replace("https://", "http://"),
                  VARN_TEST_UPDATE_CA=feed.ca, VARN_TEST_UPDATE_PUBKEY=feed.pubkey)
        try:
            ok, message = app.s.invoke("plugin:updater|check")
            check(ok == "err" and "not https" in message, f"plain http refused, got {message!r}")
        finally:
            app.close()

        feed.offer("0.64.0", package)
        app = App(fresh_appdata(), VARN_BIN=installed, VARN_TEST_UPDATE_ENDPOINT=endpoint,
                  VARN_TEST_UPDATE_CA=feed.ca, VARN_TEST_UPDATE_PUBKEY=feed.pubkey)
        try:
            events = app.s.async_script(
                "const done = arguments[0]; const seen = [];"
                "window.__VARN__.listen('varn://update-progress', e => seen.push(e.payload.event))"
                ".then(async () => {"
                "  const u = await window.__VARN__.invoke('plugin:updater|check');"
                "  const r = await window.__VARN__.invoke('plugin:updater|download_and_install', {rid: u.rid});"
                "  setTimeout(() => done([r, seen]), 200); });")
            eq(events[0], None, "download_and_install answer")
            eq((events[1][0], events[1][-1], set(events[1][1:-1])), ("Started", "Finished", {"Progress"}),
               "progress events")
            eq(open(installed, "rb").read(), package, "installed file")
            eq(os.stat(installed).st_mode & 0o777, 0o755, "installed file mode")
            quit_and_expect_zero(app, "plugin:process|restart")
        finally:
            app.close()
        restarted = Attached(installed)
        try:
            eq(restarted.s.invoke("plugin:app|version"), ["ok", "0.64.0"], "version of the restarted copy")
        finally:
            restarted.close()
    finally:
        feed.close()
        shutil.rmtree(work, ignore_errors=True)


@test
def install_step_makes_an_installed_copy_that_uninstalls_itself():
    work = tempfile.mkdtemp(prefix="varn-install-")
    dest = os.path.join(work, "My Apps", "Varn")
    env = dict(os.environ, VARN_BIN=VARN, VARN_INSTALL_DIR=dest, VARN_BIN_DIR=os.path.join(work, "bin"),
               XDG_DATA_HOME=os.path.join(work, "share"))
    try:
        subprocess.run([os.path.join(ROOT, "tools", "install.sh")], env=env, check=True, capture_output=True)
        launcher = os.path.join(work, "bin", "varn")
        entry = os.path.join(work, "share", "applications", "com.morvi.varn.desktop")
        for path in (os.path.join(dest, "varn"), os.path.join(dest, "uninstall"), launcher, entry):
            check(os.access(path, os.R_OK), f"{path} exists")
        eq(open(os.path.join(dest, "varn"), "rb").read(), open(VARN, "rb").read(), "installed executable")
        check(f'Exec="{dest}/varn"' in open(entry).read(), "desktop entry starts the installed copy")
        # The launcher starts the installed copy: without a display it stops with 101.
        bare = dict(env, APPDATA=work)
        bare.pop("DISPLAY", None)
        eq(subprocess.run([launcher], env=bare, capture_output=True, timeout=30).returncode, 101, "launcher")
        subprocess.run([os.path.join(dest, "uninstall")], check=True, capture_output=True)
        for path in (dest, launcher, entry):
            check(not os.path.exists(path), f"{path} removed")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def attempt(fn):
    """Runs one test; None when it passed, else its failure with what its applications said."""
    try:
        fn()
        return None
    except Exception as e:  # noqa: BLE001
        print(f"FAIL {fn.__name__}: {e}", flush=True)
        if not isinstance(e, AssertionError):
            traceback.print_exc()
        return "\n".join([f"FAIL {fn.__name__}: {type(e).__name__}: {e}"] + LOG_TAILS)
    finally:
        LOG_TAILS.clear()
        while MADE:
            shutil.rmtree(MADE.pop(), ignore_errors=True)


def run():
    # VARN_WINDOW_SECOND_TRY=1 (the sanitizer stage, whose verdict is the sanitizer's reports):
    # a failed test runs once more in new applications and counts by that run; the first
    # failure is still listed.
    second_try = os.environ.get("VARN_WINDOW_SECOND_TRY") == "1"
    passed = failed = 0
    recap, retried = [], []
    for fn in TESTS:
        failure = attempt(fn)
        if failure and second_try:
            print(f"again {fn.__name__}", flush=True)
            first, failure = failure, attempt(fn)
            if not failure:
                retried.append(first)
        if failure:
            failed += 1
            recap.append(failure)
        else:
            print(f"ok   {fn.__name__}", flush=True)
            passed += 1
    # Long runs are often read from their end only: the failures once more, where they are seen.
    for title, items in (("passed on a second try, first failures:", retried), ("failures of this run:", recap)):
        if items:
            print(title)
            for text in items:
                print("  " + "\n    ".join(text.splitlines()[:24]))
    print(f"{passed} passed, {failed} failed")
    return failed == 0


def main():
    """Runs every registered test, or only those named on the command line."""
    only = sys.argv[1:]
    if only:
        TESTS[:] = [t for t in TESTS if t.__name__ in only]
    sys.exit(0 if run() else 1)


if __name__ == "__main__":
    main()
