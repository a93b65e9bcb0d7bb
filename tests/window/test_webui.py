"""Real-window tests of the built web interface: start-up, storage mirroring, the Steam id choice.

Runs the shell tests of test_window.py first and then its own, with one closing
"N passed, N failed" over both; names on the command line pick tests from either file.
"""
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_window as tw  # noqa: E402
from test_window import App, check, eq, fresh_appdata, wait_for  # noqa: E402

STEAM_A = "76561198000000001"
STEAM_B = "76561198000000002"
ENGLISH = {"LANG": "en_US.UTF-8", "LANGUAGE": "en_US"}
NAVIGATION_TYPE = "return performance.getEntriesByType('navigation')[0].type"


def test(fn):
    tw.TESTS.append(fn)
    return fn


def with_runs(appdata, steam_id, profile="profile1", count=3):
    subprocess.run([sys.executable, os.path.join(tw.ROOT, "tools", "gen_runs.py"), "--layout", "appdata",
                    "--steam-id", steam_id, "--profile", profile, "--out", appdata, "--count", str(count),
                    "--seed", "5"], check=True, capture_output=True)
    return appdata


def app_file(appdata, name):
    return os.path.join(appdata, "varn", name)


def start(appdata):
    return App(appdata, **ENGLISH)


def shoot(app, name):
    """The whole screen once the page has painted twice and the compositor has shown it."""
    app.s.async_script("const done = arguments[0];"
                       "requestAnimationFrame(() => requestAnimationFrame(() => done(1)));")
    time.sleep(1)
    os.makedirs(tw.SHOTS, exist_ok=True)
    subprocess.run(["import", "-window", "root", os.path.join(tw.SHOTS, name)], check=True)


def startup_title_bar(app):
    """The title bar's buttons while the start-up views show: the window's own, no frame yet."""
    return app.s.script("if (document.querySelector('[data-testid=sidebar]')) return 'frame';"
                        "const bar = document.querySelector('[data-testid=title-bar]');"
                        "return bar && [...bar.querySelectorAll('button')].map(b => b.getAttribute('aria-label'))")


def wait_for_frame(app):
    """The loader has gone and the history route renders under the own title bar."""
    wait_for(lambda: app.s.script(
        "return location.pathname === '/' && !document.querySelector('[role=status]')"
        " && !!document.querySelector('[data-testid=title-bar]')"
        " && !!document.querySelector('[data-testid=history-page]')"), "the frame on \"/\"", timeout=20)


@test
def one_steam_id_and_profile_reach_the_frame_and_clear_the_pending_start():
    appdata = with_runs(fresh_appdata(), STEAM_A)
    app = start(appdata)
    try:
        wait_for_frame(app)
        eq(app.s.script(NAVIGATION_TYPE), "navigate", "no reload without restored keys")
        wait_for(lambda: not os.path.exists(app_file(appdata, ".startup_pending")), ".startup_pending removed")
        check(not os.path.exists(app_file(appdata, ".failure_count")), "no failure count")
        config = json.load(open(app_file(appdata, "config.json")))
        eq((config["steam_id"], config["profile"]), (STEAM_A, "profile1"), "saved choice")
        # The frame's own title reaches the real window.
        wait_for(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Varn Beta - Portable$"],
                                        capture_output=True, text=True).stdout.strip(), "window title")
        shoot(app, "webui-frame.png")
    finally:
        app.close()


@test
def mirrored_keys_survive_a_wiped_web_view():
    appdata = with_runs(fresh_appdata(), STEAM_A)
    backup = app_file(appdata, "local_storage.json")
    app = start(appdata)
    try:
        wait_for_frame(app)
        app.s.script("localStorage.setItem('varn:probe', 'page only');"
                     "localStorage.setItem('varn_probe', 'mirrored');")
        wait_for(lambda: os.path.exists(backup) and "varn_probe" in json.load(open(backup)), "backup written")
        saved = json.load(open(backup))
        eq(saved["varn_probe"], "mirrored", "mirrored value")
        eq([k for k in saved if not k.startswith(("varn_", "sb-"))], [], "keys outside the mirrored prefixes")
        tw.quit_and_expect_zero(app)
    finally:
        app.close()

    shutil.rmtree(os.path.join(appdata, "com.morvi.varn", "EBWebView"))
    app = start(appdata)
    try:
        # Restoring reloads the page; the reads are retried across the reload.
        wait_for(lambda: app.s.script(NAVIGATION_TYPE) == "reload", "the reload after restoring", timeout=20)
        eq(app.s.script("return localStorage.getItem('varn_probe')"), "mirrored", "restored key")
        wait_for_frame(app)
        # The unmirrored key is gone, so the storage really was wiped with the folder.
        eq(app.s.script("return localStorage.getItem('varn:probe')"), None, "unmirrored key")
        eq(json.load(open(backup))["varn_probe"], "mirrored", "backup after the restore")
    finally:
        app.close()


@test
def two_steam_ids_ask_for_one_and_the_choice_reaches_the_frame():
    appdata = with_runs(with_runs(fresh_appdata(), STEAM_A), STEAM_B)
    app = start(appdata)
    try:
        wait_for(lambda: app.s.script("return document.querySelectorAll('button .font-mono').length") == 2,
                 "the choice dialog")
        eq(app.s.script("return document.querySelector('h1').textContent"), "Select Steam Account", "dialog title")
        eq(app.s.script("return [...document.querySelectorAll('button .font-mono')].map(e => e.textContent)"),
           [STEAM_A, STEAM_B], "offered ids")
        eq(startup_title_bar(app), ["Minimize", "Maximize", "Close"], "window buttons on the choice")
        shoot(app, "webui-choice.png")
        # Saving the choice is held back so the loader can be seen while it waits.
        app.s.script("const port = window.webkit.messageHandlers.varn; const post = port.postMessage.bind(port);"
                     "window.__held = [];"
                     "port.postMessage = m => m.cmd === 'save_user_config'"
                     "  ? new Promise(done => window.__held.push(() => done(post(m)))) : post(m);")
        app.s.click(app.s.call("POST", "/element",
                               {"using": "xpath", "value": f"//button[.//span[text()='{STEAM_B}']]"}))
        wait_for(lambda: app.s.script("return window.__held.length") == 1, "the held save")
        eq(app.s.script("return document.querySelector('[role=status]').nextElementSibling.textContent"),
           "Initializing...", "loader text")
        eq(startup_title_bar(app), ["Minimize", "Maximize", "Close"], "window buttons while saving")
        shoot(app, "webui-loader.png")
        app.s.script("window.__held.forEach(release => release())")
        wait_for_frame(app)
        eq(json.load(open(app_file(appdata, "config.json")))["steam_id"], STEAM_B, "saved id")
    finally:
        app.close()


if __name__ == "__main__":
    tw.main()
