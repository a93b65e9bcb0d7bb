"""Real-window tests of the run detail page: a run opened from the history shows its sections;
full-page pictures of a won three-act run and a multiplayer run in English and French, with
the charts' and an entity's tooltips on hover.

Imports the settings tests (and through them the start-up and shell tests) so that one run
prints one closing "N passed, N failed"; names on the command line pick tests from any file.
"""
import glob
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
import test_settings_ui as st  # noqa: E402
from test_window import check, eq, fresh_appdata, wait_for  # noqa: E402

GAME_DATA = os.environ.get("VARN_GAME_DATA", os.path.join(tw.ROOT, "..", "..", "shared", "gamedata"))
if not os.path.isdir(GAME_DATA):
    GAME_DATA = os.path.join(tw.ROOT, "..", "shared", "gamedata")
# Texts of the run detail that fell back to their key paths, and entity ids shown unresolved.
KEY_PATH = re.compile(r"\b(run_detail|run_summary|run_stats|deck|relics|potions|timeline|combats|card_picks|"
                      r"relic_choices|campfire|events|common|stats_run)\.[a-z_0-9]+\b")
RAW_ID = re.compile(r"\b(CARD|RELIC|POTION|ENCOUNTER|EVENT|CHARACTER|ACT)\.[A-Z0-9_]{3,}")
SECTIONS = ["summary", "stats", "deck", "relics", "potions", "charts", "timeline", "combats", "card-picks",
            "relic-choices", "campfires", "events"]


def runs_appdata():
    """Thirty runs from the game data when it is there (synthetic ids otherwise)."""
    appdata = fresh_appdata()
    args = [sys.executable, os.path.join(tw.ROOT, "tools", "gen_runs.py"), "--layout", "appdata",
            "--steam-id", ui.STEAM_A, "--out", appdata, "--count", "30", "--seed", "3", "--multiplayer-share", "0.3"]
    if os.path.isdir(GAME_DATA):
        args += ["--gamedata", GAME_DATA]
    subprocess.run(args, check=True, capture_output=True)
    return appdata


def pick_runs(appdata):
    """The run ids of a won three-act solo run and of a multiplayer run, both standard."""
    won = multi = None
    for path in sorted(glob.glob(os.path.join(appdata, "**", "*.run"), recursive=True)):
        run = json.load(open(path))
        if run.get("modifiers") or run.get("game_mode", "standard") != "standard":
            continue  # the history's default filter shows standard runs only
        rid = int(os.path.basename(path)[:-4])
        if won is None and run.get("win") and len(run["players"]) == 1 and len(run["map_point_history"]) == 3:
            won = rid
        if multi is None and len(run["players"]) > 1 and len(run["map_point_history"]) >= 2:
            multi = rid
    check(won is not None and multi is not None, "the generated set has a won three-act run and a multiplayer run")
    return won, multi


def window_origin():
    win = tw.app_window()
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", win], capture_output=True, text=True).stdout
    vals = dict(line.split("=", 1) for line in out.split())
    return int(vals["X"]), int(vals["Y"])


def wait_for_sections(app, run_id):
    wait_for(lambda: app.s.script("return location.pathname") == f"/run/{run_id}", f"route /run/{run_id}")
    wait_for(lambda: app.s.script("return !!document.querySelector('[data-testid=run-detail-sections]')"
                                  " && !!document.querySelector('[data-chart=hp] .recharts-area-curve')"),
             f"the sections of run {run_id}", timeout=20)


def shown_sections(app):
    return app.s.script("return [...document.querySelectorAll('[data-section]')].map(e => e.dataset.section)")


def page_checks(app, where):
    text = app.s.script("return document.body.innerText")
    eq(KEY_PATH.findall(text), [], f"key paths shown on {where}")
    eq(RAW_ID.findall(text) if os.path.isdir(GAME_DATA) else [], [], f"unresolved ids on {where}")
    # Nothing is cut at the right edge: no block is wider than the page's column.
    wide = app.s.script("const page = document.querySelector('[data-testid=run-detail-page]');"
                        "const right = page.getBoundingClientRect().right + 1;"
                        "return [...page.querySelectorAll('section, [data-chart]')]"
                        ".filter(e => e.getBoundingClientRect().right > right || e.scrollWidth > e.clientWidth + 1)"
                        ".map(e => e.dataset.section || e.dataset.chart || e.className)")
    eq(wide, [], f"clipped blocks on {where}")


def scroller_rect(app):
    return app.s.script("const s = document.querySelector('[data-testid=run-detail-page]').closest('.overflow-y-auto');"
                        "const r = s.getBoundingClientRect();"
                        "return [r.left, r.top, r.width, r.height, s.scrollHeight];")


def scroll_to(app, top):
    return app.s.script("const s = document.querySelector('[data-testid=run-detail-page]').closest('.overflow-y-auto');"
                        "s.scrollTop = arguments[0]; return s.scrollTop;", top)


def settle(app):
    app.s.async_script("const done = arguments[0];"
                       "requestAnimationFrame(() => requestAnimationFrame(() => done(1)));")
    time.sleep(0.4)


def shoot_full_page(app, name):
    """The whole scrolling page: pieces of the scroll area stitched top to bottom."""
    app.s.script("document.querySelector('[data-testid=run-detail-page] > .sticky').style.position = 'static'")
    x, y, w, h, total = (round(v) for v in scroller_rect(app))
    ox, oy = window_origin()
    work = tempfile.mkdtemp(prefix="varn-shots-")
    pieces = []
    try:
        top = 0
        while top < total:
            actual = round(scroll_to(app, top))
            settle(app)
            piece = os.path.join(work, f"{len(pieces):02d}.png")
            take = min(h, total - top)
            subprocess.run(["import", "-window", "root", "-crop", f"{w}x{take}+{ox + x}+{oy + y + top - actual}",
                            "+repage", piece], check=True)
            pieces.append(piece)
            top += h
        os.makedirs(tw.SHOTS, exist_ok=True)
        subprocess.run(["convert", *pieces, "-append", os.path.join(tw.SHOTS, name)], check=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
        app.s.script("document.querySelector('[data-testid=run-detail-page] > .sticky').style.position = ''")
        scroll_to(app, 0)


def hover(app, css):
    """Hovers the middle of the element, scrolled into view."""
    app.s.script(f"document.querySelector({css!r}).scrollIntoView({{block: 'center'}})")
    settle(app)
    tw.point_at(app, css)


def shoot_tooltips(app, suffix):
    hover(app, "[data-chart=hp] .recharts-surface")
    wait_for(lambda: app.s.script("return document.querySelectorAll('[data-chart-tooltip]').length") == 2,
             "both charts' tooltips (the gold chart follows the HP chart)")
    ui.shoot(app, f"run-detail-chart-tooltip-{suffix}.png")
    hover(app, "[data-deck-card]")
    wait_for(lambda: app.s.script("return !!document.querySelector('[data-tooltip-layer]')"), "the card tooltip")
    ui.shoot(app, f"run-detail-card-tooltip-{suffix}.png")
    tw.point_at(app, "[data-testid=title-bar]")


def open_from_history(app, run_id):
    st.find(app, f"tr[data-ts='{run_id}']")
    app.s.script(f"document.querySelector(\"tr[data-ts='{run_id}']\").scrollIntoView({{block: 'center'}})")
    app.s.click(app.s.find(f"tr[data-ts='{run_id}'] td"))
    wait_for_sections(app, run_id)


@ui.test
def a_run_opened_from_the_history_shows_its_sections_in_order():
    appdata = runs_appdata()
    won, multi = pick_runs(appdata)
    app = ui.start(appdata)
    try:
        ui.wait_for_frame(app)
        open_from_history(app, won)
        eq(shown_sections(app), SECTIONS, "sections of the won run")
        eq(app.s.script("return document.querySelector('[data-result]').dataset.result"), "win", "result badge")
        eq(app.s.script("return document.querySelectorAll('[data-section=timeline] [data-act]').length"), 3, "acts")
        check(not app.s.script("return !!document.querySelector('[data-death-marker]')"), "no death marker on a win")
        page_checks(app, f"/run/{won}")
        app.s.click(st.xpath(app, "//button[normalize-space()='Back to list']"))
        wait_for(lambda: app.s.script("return location.pathname") == "/", "back on the history")
        open_from_history(app, multi)
        check(app.s.script("return !!document.querySelector('[data-players]')"), "players text of a co-op run")
        check(" + " in app.s.script("return document.querySelector('[data-section=summary] h1').textContent"),
              "the co-op run names every character")
        page_checks(app, f"/run/{multi}")
    finally:
        app.close()


@ui.test
def screenshots_of_a_won_run_and_a_multiplayer_run_in_english_and_french():
    """Pictures to look at; the checks catch key paths, unresolved ids and clipped blocks."""
    appdata = runs_appdata()
    won, multi = pick_runs(appdata)
    # One application per language keeps the web process small on a loaded machine.
    for code in ("en", "fr"):
        app = ui.start(appdata)
        try:
            ui.wait_for_frame(app)
            if code != "en":
                st.set_language(app, code)
            for label, run_id in (("won", won), ("multi", multi)):
                app.s.script(f"history.pushState(null, '', '/run/{run_id}'); dispatchEvent(new PopStateEvent('popstate'))")
                wait_for_sections(app, run_id)
                eq(shown_sections(app), SECTIONS, f"sections of the {label} run in {code}")
                page_checks(app, f"the {label} run in {code}")
                if label == "won":  # the picture shows every point's details too
                    app.s.click(app.s.find("[data-toggle-all]"))
                    wait_for(lambda: app.s.script("return document.querySelectorAll('[data-node-details]').length")
                             == app.s.script("return document.querySelectorAll('[data-expandable]').length"),
                             "every point expanded")
                    page_checks(app, f"the expanded {label} run in {code}")
                shoot_full_page(app, f"run-detail-{label}-{code}.png")
            shoot_tooltips(app, code)
        finally:
            app.close()


if __name__ == "__main__":
    tw.main()
