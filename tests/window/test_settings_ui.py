"""Real-window tests of the title bar, the settings page and the language menu, with screenshots.

Imports the start-up tests of test_webui.py (and through it the shell tests) so that one run
prints one closing "N passed, N failed"; names on the command line pick tests from any file.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_window as tw  # noqa: E402
import test_webui as ui  # noqa: E402
from test_window import check, eq, fresh_appdata, wait_for  # noqa: E402

# Section names of the text tables: "section.key" on screen means a missing text.
KEY_PATH = re.compile(r"\b(sidebar|settings|privacy|tray|common|loader|auth|onboarding|update|nav)\.[a-z_]+\b")


def xpath(app, path):
    wait_for(lambda: app.s.script("return !!document.evaluate(arguments[0], document, null, 9, null).singleNodeValue",
                                  path), path)
    return app.s.call("POST", "/element", {"using": "xpath", "value": path})


def go(app, route):
    """Follows the sidebar's link, so the router moves as on a user's click."""
    app.s.click(app.s.find(f'a[href="{route}"]'))
    wait_for(lambda: app.s.script("return location.pathname") == route, f"route {route}")


def find(app, css):
    """The element once it exists: pages load their parts after the route changes."""
    wait_for(lambda: app.s.script(f"return !!document.querySelector({css!r})"), css)
    return app.s.find(css)


def texts(app, css):
    return app.s.script(f"return [...document.querySelectorAll({css!r})].map(e => e.textContent).join('\\n')")


def title_bar_icon(app):
    return app.s.script("const i = document.querySelector('[data-testid=title-bar] [data-testid^=icon-]');"
                        "return i && i.getAttribute('data-testid')")


@ui.test
def double_click_on_the_title_bar_toggles_maximize_and_its_icon():
    app = ui.start(ui.with_runs(fresh_appdata(), ui.STEAM_A))
    try:
        ui.wait_for_frame(app)
        win = tw.app_window()
        eq(title_bar_icon(app), "icon-maximize", "icon at start")
        for maximized, icon in ((True, "icon-restore"), (False, "icon-maximize")):
            # The drag region's left end, in window coordinates (the window has no decorations).
            x, y = app.s.script("const r = document.querySelector('[data-drag-region]').getBoundingClientRect();"
                                "return [Math.round(r.left + 40), Math.round(r.top + r.height / 2)]")
            subprocess.run(["xdotool", "mousemove", "--window", win, "--sync", str(x), str(y)], check=True)
            subprocess.run(["xdotool", "click", "--repeat", "2", "--delay", "60", "1"], check=True)
            wait_for(lambda: app.s.invoke("plugin:window|is_maximized") == ["ok", maximized],
                     f"maximized {maximized}")
            wait_for(lambda: title_bar_icon(app) == icon, icon)
    finally:
        app.close()


@ui.test
def choosing_quit_on_the_settings_page_writes_the_close_preference():
    appdata = ui.with_runs(fresh_appdata(), ui.STEAM_A)
    app = ui.start(appdata)
    try:
        ui.wait_for_frame(app)
        go(app, "/settings")
        prefs = ui.app_file(appdata, "update_prefs.json")
        app.s.click(find(app, 'input[name=close_behavior][value=quit]'))
        wait_for(lambda: os.path.exists(prefs) and open(prefs).read() == '{\n  "close_behavior": "quit"\n}',
                 "update_prefs.json with the quit choice")
        # The page marks the choice once the write has answered, which can trail the file.
        wait_for(lambda: app.s.script(
            "return document.querySelector('input[name=close_behavior][value=quit]').checked"), "quit stays chosen")
    finally:
        app.close()


@ui.test
def choosing_deutsch_relabels_sidebar_page_and_tray_and_is_remembered():
    watcher = subprocess.Popen([os.environ["VARN_SNI_WATCHER"]], stdout=subprocess.PIPE, text=True)
    try:
        check(watcher.stdout.readline().strip() == "READY", "watcher ready")
        appdata = ui.with_runs(fresh_appdata(), ui.STEAM_A)
        app = ui.start(appdata)
        try:
            _, sender, item_path = watcher.stdout.readline().split()
            menu = tw.TrayMenu(sender, item_path)
            ui.wait_for_frame(app)
            go(app, "/settings")
            wait_for(lambda: [t for _, t, _ in menu.items()] == ["Varn", "Minimize", "Quit"], "English tray")
            app.s.click(app.s.find("button[aria-label=Language]"))
            app.s.click(xpath(app, "//button[@role='option'][span[text()='DE']]"))
            wait_for(lambda: app.s.script("return document.querySelector('h1').textContent") == "Einstellungen",
                     "German page title")
            eq(app.s.script("return document.querySelector('button[aria-label=Language]').textContent"), "DE",
               "menu button")
            sidebar = texts(app, "[data-testid=sidebar]")
            for word in ("Verlauf", "Einstellungen"):
                check(word in sidebar, f"{word!r} in the sidebar: {sidebar!r}")
            check("Datenquelle" in texts(app, "body"), "German settings cards")
            wait_for(lambda: [t for _, t, _ in menu.items()] == ["Varn", "Minimieren", "Beenden"], "German tray")
            eq(app.s.script("return localStorage.getItem('varn_language')"), "de", "localStorage")
            backup = ui.app_file(appdata, "local_storage.json")
            wait_for(lambda: os.path.exists(backup) and json.load(open(backup)).get("varn_language") == "de",
                     "varn_language in local_storage.json")
            # The open menu marks the chosen entry.
            app.s.click(app.s.find("button[aria-label=Language]"))
            eq(app.s.script("return [...document.querySelectorAll('[role=option][aria-selected=true]')]"
                            ".map(e => e.querySelector('span').textContent)"), ["DE"], "highlighted entry")
        finally:
            app.close()
    finally:
        watcher.kill()


def wait_for_frame_under_banner(app):
    """The banner shares the loader's role, so the frame is told by its title bar and page."""
    wait_for(lambda: app.s.script("return !!document.querySelector('[data-testid=title-bar]')"
                                  " && !!document.querySelector('[data-testid=history-page]')"), "the frame", timeout=20)


def banner_button(app, label):
    return xpath(app, f"//div[@role='status']//button[text()='{label}']")


@ui.test
def update_banner_installs_on_an_installed_copy_and_sends_a_portable_copy_to_the_web_site():
    work = tempfile.mkdtemp(prefix="varn-update-")
    feed = tw.UpdateFeed(work)
    install_dir = os.path.join(work, "Varn")
    os.makedirs(install_dir)
    installed = os.path.join(install_dir, "varn")
    shutil.copy2(tw.VARN, installed)
    open(os.path.join(install_dir, "uninstall"), "w").close()
    marker = os.path.join(work, "restarted")
    # Long enough to arrive in several pieces; the shell stops reading at "exit".
    package = f"#!/bin/sh\necho 0.64.0 > '{marker}'\nexit 0\n".encode() + b"#" * 400_000 + b"\n"
    endpoint = feed.offer("0.64.0", package)
    update_env = dict(ui.ENGLISH, VARN_TEST_UPDATE_ENDPOINT=endpoint, VARN_TEST_UPDATE_CA=feed.ca,
                      VARN_TEST_UPDATE_PUBKEY=feed.pubkey)
    try:
        app = tw.App(ui.with_runs(fresh_appdata(), ui.STEAM_A), VARN_BIN=installed, **update_env)
        try:
            wait_for_frame_under_banner(app)
            wait_for(lambda: app.s.script("const s = document.querySelector('[role=status] span');"
                                          "return s && s.textContent") == "v0.64.0 available", "the banner's offer")
            app.s.script("window.__seen = []; new MutationObserver(() => {"
                         "  const b = document.querySelector('[role=status]');"
                         "  const t = b ? b.textContent : ''; if (window.__seen.at(-1) !== t) window.__seen.push(t);"
                         "}).observe(document.body, {subtree: true, childList: true, characterData: true});")
            # The restart is held back so the banner's states can be read before the page goes.
            app.s.script("const port = window.webkit.messageHandlers.varn; const post = port.postMessage.bind(port);"
                         "window.__held = [];"
                         "port.postMessage = m => m.cmd === 'plugin:process|restart'"
                         "  ? new Promise(done => window.__held.push(() => done(post(m)))) : post(m);")
            # Loopback may deliver the package too fast for a percentage to be painted, so the
            # progress events themselves are recorded too.
            app.s.script("window.__progress = [];"
                         "window.__VARN__.listen('varn://update-progress', e => window.__progress.push(e.payload));")
            app.s.click(banner_button(app, "Update now"))
            wait_for(lambda: app.s.script("return window.__held.length") == 1, "the held restart", timeout=20)
            # Unrelated changes elsewhere in the page may record the offer's text first.
            seen = [t for t in app.s.script("return window.__seen") if not t.startswith("v0.64.0 available")]
            eq((seen[0], seen[-1]), ("Downloading...", "Installing..."), "banner states")
            percents = [int(t.split("...")[1][:-1]) for t in seen[1:-1] if t.endswith("%")]
            check(percents == sorted(percents) and all(0 <= p <= 100 for p in percents),
                  f"download percentages shown in order: {seen}")
            kinds = [e["event"] for e in app.s.script("return window.__progress")]
            check(kinds[:1] == ["Started"] and "Progress" in kinds and kinds[-1] == "Finished",
                  f"download progress events: {kinds}")
            eq(open(installed, "rb").read(), package, "installed file")
            app.s.script("window.__held.forEach(release => release())")
            wait_for(lambda: os.path.exists(marker), "the new version started")
            eq(open(marker).read().strip(), "0.64.0", "restarted version")
            eq(app.exit_code(10), 0, "exit code of the old version")
        finally:
            app.close()

        app = tw.App(ui.with_runs(fresh_appdata(), ui.STEAM_A), **update_env)
        try:
            wait_for_frame_under_banner(app)
            app.s.click(banner_button(app, "Download"))
            wait_for(lambda: app.opened_urls() == ["https://varn.example.invalid/"], "the web site opened")
            eq(app.exit_code(0), None, "the portable copy keeps running")
        finally:
            app.close()
    finally:
        feed.close()
        shutil.rmtree(work, ignore_errors=True)


def set_language(app, code):
    # The old document is marked so that it cannot pass for the reloaded one.
    app.s.script(f"window.__varnOldPage = true; localStorage.setItem('varn_language', {code!r}); location.reload()")
    wait_for(lambda: app.s.script("return !window.__varnOldPage && document.readyState === 'complete' && "
                                  f"localStorage.getItem('varn_language') === {code!r} && !!window.__VARN__"),
             f"reload in {code}")


def shoot_from_top(app, name):
    """Clicks scroll their target into view; pictures show each page from its top."""
    app.s.script("document.querySelectorAll('*').forEach(e => { if (e.scrollTop) e.scrollTop = 0; })")
    ui.shoot(app, name)


def no_key_paths(app, where):
    found = KEY_PATH.findall(app.s.script("return document.body.innerText"))
    eq(found, [], f"key paths shown on {where}")


@ui.test
def screenshots_of_settings_privacy_sidebar_and_languages():
    """Pictures to look at; the checks only catch texts that fell back to their key paths."""
    app = ui.start(ui.with_runs(fresh_appdata(), ui.STEAM_A))
    try:
        ui.wait_for_frame(app)
        go(app, "/settings")
        no_key_paths(app, "/settings")
        shoot_from_top(app, "settings-en.png")
        app.s.click(xpath(app, "//button[text()='Privacy policy']"))
        wait_for(lambda: app.s.script("return location.pathname") == "/privacy", "route /privacy")
        no_key_paths(app, "/privacy")
        shoot_from_top(app, "privacy-en.png")
        go(app, "/settings")
        shoot_from_top(app, "sidebar-expanded-en.png")
        app.s.click(app.s.find("[data-testid=sidebar] button[aria-label='Collapse sidebar']"))
        wait_for(lambda: app.s.script("return !!document.querySelector(\"[data-testid=sidebar] button[aria-label='Expand sidebar']\")"),
                 "collapsed sidebar")
        shoot_from_top(app, "sidebar-collapsed-en.png")
        app.s.click(app.s.find("[data-testid=sidebar] button[aria-label='Expand sidebar']"))
        for code in ("ja", "ru", "th", "de"):
            set_language(app, code)
            wait_for(lambda: app.s.script("return location.pathname === '/settings' && !!document.querySelector('h1')"),
                     f"settings page in {code}")
            more = "[data-testid=sidebar] button[aria-expanded]:not([aria-haspopup])"
            find(app, more)
            if app.s.script(f"return document.querySelector({more!r}).getAttribute('aria-expanded')") == "false":
                app.s.click(app.s.find(more))
            no_key_paths(app, f"/settings in {code}")
            shoot_from_top(app, f"settings-{code}.png")
        app.s.click(app.s.find("button[aria-label=Language]"))
        shoot_from_top(app, "language-menu-de.png")
    finally:
        app.close()

    app = ui.start(ui.with_runs(ui.with_runs(fresh_appdata(), ui.STEAM_A), ui.STEAM_B))
    try:
        for code in ("en", "ja", "ru", "th", "de"):
            set_language(app, code)
            wait_for(lambda: app.s.script("return document.querySelectorAll('button .font-mono').length") == 2,
                     f"the choice dialog in {code}")
            no_key_paths(app, f"the choice dialog in {code}")
            shoot_from_top(app, f"startup-choice-{code}.png")
    finally:
        app.close()


if __name__ == "__main__":
    tw.main()
