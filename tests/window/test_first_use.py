"""Real-window tests of what a first-time user meets: the start colour, the title bar above the
update banner and on the start-up views, the configuration error, the close dialog's keyboard
focus, unknown addresses, the file count and the Japanese texts.

Imports the other window tests (through test_settings_ui.py) so that one run prints one closing
"N passed, N failed"; names on the command line pick tests from any file.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_window as tw  # noqa: E402
import test_webui as ui  # noqa: E402
import test_settings_ui as su  # noqa: E402
from test_window import check, eq, fresh_appdata, wait_for  # noqa: E402

WINDOW_BUTTONS = ["Minimize", "Maximize", "Close"]


def xdo(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


def window_id():
    return tw.app_window()


def centre(app, css):
    """Centre of the element in window coordinates (the window has no decorations)."""
    return app.s.script("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                        "return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]", css)


def hit(app, x, y):
    """What a click at (x, y) lands on: the title bar's button label, "drag" or "elsewhere"."""
    return app.s.script("const e = document.elementFromPoint(arguments[0], arguments[1]);"
                        "if (!e || !e.closest('[data-testid=title-bar]')) return 'elsewhere';"
                        "const b = e.closest('button'); return b ? b.getAttribute('aria-label') : 'drag'", x, y)


def click_at(win, x, y):
    xdo("mousemove", "--window", win, "--sync", x, y)
    xdo("click", 1)


def window_position(win):
    vals = dict(line.split("=", 1) for line in xdo("getwindowgeometry", "--shell", win).split())
    return int(vals["X"]), int(vals["Y"])


def drag_title_bar(app, win):
    """Moves the window by the title bar's drag region and answers whether it moved."""
    x, y = window_position(win)
    rx, ry = app.s.script("const r = document.querySelector('[data-drag-region]').getBoundingClientRect();"
                          "return [Math.round(r.left + 60), Math.round(r.top + r.height / 2)]")
    tw.drag(x + rx, y + ry, 80, 50)
    try:
        wait_for(lambda: window_position(win) == (x + 80, y + 50), "the window moved by the title bar", 5)
        return True
    except AssertionError:
        return False


def bright_share(win):
    """Share of bright pixels in the window, from a scaled-down capture."""
    raw = subprocess.run(["import", "-silent", "-window", win, "-resize", "10%", "rgb:-"],
                         capture_output=True).stdout
    pixels = [raw[i:i + 3] for i in range(0, len(raw) - 2, 3)]
    if not pixels:
        return None
    return sum(1 for p in pixels if sum(p) > 3 * 180) / len(pixels)


@ui.test
def the_window_starts_in_the_interface_colour_without_a_white_flash():
    shares = []
    stop = threading.Event()

    def watch():
        # From the moment the window is mapped until the page is ready and a little after.
        while not stop.is_set():
            found = tw.visible_windows("^Varn")
            if found:
                share = bright_share(found[0])
                if share is not None:
                    shares.append(share)
            else:
                time.sleep(0.01)

    watcher = threading.Thread(target=watch)
    watcher.start()
    try:
        app = ui.start(fresh_appdata())
        try:
            wait_for(lambda: app.s.script("return document.querySelector('h1')?.textContent")
                     == "No Steam Installation Found", "the no-Steam view")
            time.sleep(0.5)
        finally:
            stop.set()
            watcher.join()
            eq(app.s.script("return getComputedStyle(document.documentElement).backgroundColor"),
               "rgb(16, 24, 40)", "page background")
            app.close()
    finally:
        stop.set()
    check(len(shares) >= 3, f"captures of the starting window: {len(shares)}")
    check(max(shares) < 0.05, f"bright share of each capture from the first frame on: {shares}")


@ui.test
def update_banner_leaves_the_title_bar_buttons_and_drag_region_reachable():
    work = tempfile.mkdtemp(prefix="varn-update-")
    feed = tw.UpdateFeed(work)
    install_dir = os.path.join(work, "Varn")
    os.makedirs(install_dir)
    installed = os.path.join(install_dir, "varn")
    shutil.copy2(tw.VARN, installed)
    open(os.path.join(install_dir, "uninstall"), "w").close()
    original = open(installed, "rb").read()
    endpoint = feed.offer("0.64.0", b"#!/bin/sh\nexit 0\n")
    try:
        app = tw.App(ui.with_runs(fresh_appdata(), ui.STEAM_A), VARN_BIN=installed, **ui.ENGLISH,
                     VARN_TEST_UPDATE_ENDPOINT=endpoint, VARN_TEST_UPDATE_CA=feed.ca,
                     VARN_TEST_UPDATE_PUBKEY=feed.pubkey)
        try:
            su.wait_for_frame_under_banner(app)
            wait_for(lambda: app.s.script("const s = document.querySelector('[role=status] span');"
                                          "return s && s.textContent") == "v0.64.0 available", "the banner")
            bar_bottom, banner_top = app.s.script(
                "return [document.querySelector('[data-testid=title-bar]').getBoundingClientRect().bottom,"
                " document.querySelector('[role=status]').getBoundingClientRect().top]")
            check(banner_top >= bar_bottom, f"banner from {banner_top} px, title bar down to {bar_bottom} px")
            for label in WINDOW_BUTTONS:
                eq(hit(app, *centre(app, f"[data-testid=title-bar] button[aria-label={label}]")), label,
                   f"a click on {label}")
            eq(hit(app, *app.s.script("const r = document.querySelector('[data-drag-region]').getBoundingClientRect();"
                                      "return [Math.round(r.left + 60), Math.round(r.top + r.height / 2)]")),
               "drag", "a press on the drag region")
            ui.shoot(app, "banner-title-bar.png")
            win = window_id()
            check(drag_title_bar(app, win), "the window moves by the title bar under the banner")
            click_at(win, *centre(app, "[data-testid=title-bar] button[aria-label=Minimize]"))
            wait_for(lambda: tw.iconified(win), "the window minimised by the title bar's button")
            time.sleep(1)
            eq(app.s.script("return document.querySelector('[role=status] span')?.textContent"),
               "v0.64.0 available", "the banner still offers the update")
            check(open(installed, "rb").read() == original, "no update started")
        finally:
            app.close()
    finally:
        feed.close()
        shutil.rmtree(work, ignore_errors=True)


@ui.test
def start_up_views_keep_the_title_bar_and_the_config_error_names_its_file():
    app = ui.start(fresh_appdata())
    try:
        wait_for(lambda: app.s.script("return document.querySelector('h1')?.textContent")
                 == "No Steam Installation Found", "the no-Steam view")
        eq(ui.startup_title_bar(app), WINDOW_BUTTONS, "title bar buttons on the no-Steam view")
    finally:
        app.close()

    appdata = ui.with_runs(fresh_appdata(), ui.STEAM_A)
    config = ui.app_file(appdata, "config.json")
    os.makedirs(os.path.dirname(config), exist_ok=True)
    with open(config, "w") as f:
        f.write('{"steam_id": "1"')
    app = ui.start(appdata)
    try:
        wait_for(lambda: app.s.script("return document.querySelector('h1')?.textContent") == "Initialization Error",
                 "the error view")
        eq(app.s.script("return document.querySelector('h1').nextElementSibling.textContent"),
           f"Failed to parse config: EOF while parsing an object at line 1 column 16 (file: {config})", "error text")
        eq(ui.startup_title_bar(app), WINDOW_BUTTONS, "title bar buttons on the error view")
        ui.shoot(app, "startup-error.png")
        win = window_id()
        check(drag_title_bar(app, win), "the window moves by the title bar on the error view")

        # The title bar's Close asks (nothing stored); the dialog holds the keyboard.
        click_at(win, *centre(app, "[data-testid=title-bar] button[aria-label=Close]"))
        wait_for(lambda: app.s.script("return !!document.querySelector('[role=dialog]')"), "the close dialog")
        focused = ("const a = document.activeElement;"
                   "return a.closest('[role=dialog]') ? (a.textContent || a.type) : 'outside: ' + a.tagName")
        wait_for(lambda: app.s.script(focused) == "Minimize to tray", "focus on the first choice")
        seen = []
        for key in ("Tab", "Tab", "Tab", "shift+Tab", "Escape"):
            xdo("key", key)
            time.sleep(0.2)
            seen.append(app.s.script(focused))
        eq(seen, ["Quit", "checkbox", "Minimize to tray", "checkbox", "checkbox"], "focus after each key")
        check(app.s.script("return !!document.querySelector('[role=dialog]')"), "Escape leaves the dialog open")
        ui.shoot(app, "close-dialog.png")
        xdo("key", "shift+Tab", "shift+Tab", "Return")
        wait_for(lambda: tw.iconified(win), "Minimize to tray chosen with the keyboard")
    finally:
        app.close()


@ui.test
def unknown_address_shows_the_history_and_the_count_is_of_run_files_only():
    appdata = ui.with_runs(fresh_appdata(), ui.STEAM_A, count=3)
    history = os.path.join(appdata, "SlayTheSpire2", "steam", ui.STEAM_A, "profile1", "saves", "history")
    os.makedirs(os.path.join(history, "1.run"))
    os.symlink(os.path.join(history, "gone"), os.path.join(history, "2.run"))
    app = ui.start(appdata)
    try:
        ui.wait_for_frame(app)
        ok, info = app.s.invoke("get_run_directory_info")
        eq((ok, info["path"], info["file_count"]), ("ok", history, 3), "run directory info")
        app.s.script("location.href = '/no/such/page'")
        wait_for(lambda: app.s.script("return performance.getEntriesByType('navigation')[0].name")
                 == "varn://localhost/no/such/page", "the page loaded at the unknown address")
        tw.wait_for_page(app.s)
        ui.wait_for_frame(app)
        eq(app.s.script("return location.pathname"), "/", "route after an unknown address")

        su.set_language(app, "ja")
        su.find(app, 'a[href="/settings"]')
        su.go(app, "/settings")
        wait_for(lambda: "無断複製・転載を禁じます" in su.texts(app, "body"), "the Japanese rights notice")
        text = su.texts(app, "body")
        for english in ("All rights reserved", "developer"):
            check(english not in text, f"{english!r} on the Japanese settings page")
        app.s.script("[...document.querySelectorAll('p')].find(p => p.textContent.includes('無断複製'))"
                     ".scrollIntoView({block: 'start'})")
        ui.shoot(app, "settings-ja-disclaimer.png")
    finally:
        app.close()


if __name__ == "__main__":
    tw.main()
