"""Real-window tests of the history page on a thousand generated runs, with screenshots.

Imports the gallery tests (and through them the settings, start-up and shell tests) so that one run
prints one closing "N passed, N failed"; names on the command line pick tests from any file.
"""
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
import test_settings_ui as su  # noqa: E402
import test_gallery  # noqa: E402,F401
from test_window import check, eq, fresh_appdata, wait_for  # noqa: E402

GAMEDATA = os.environ.get("VARN_GAME_DATA", os.path.join(tw.ROOT, "..", "..", "shared", "gamedata"))
if not os.path.isdir(GAMEDATA):
    GAMEDATA = "/work/shared/gamedata"
# A text table's key path on screen means a missing text; an entity id means a missing name.
KEY_PATH = re.compile(r"\b(run_list|filter|relative_time|encounter|home|tables|common|sidebar)\.[a-z_0-9]+\b")
RAW_ID = re.compile(r"\b(CHARACTER|ENCOUNTER|EVENT|ACT|MONSTER)\.[A-Z_]+\b")


def history_folder(appdata, steam_id=ui.STEAM_A, profile="profile1"):
    return os.path.join(appdata, "SlayTheSpire2", "steam", steam_id, profile, "saves", "history")


def generate(out, count, seed, layout="appdata", start=None):
    argv = [sys.executable, os.path.join(tw.ROOT, "tools", "gen_runs.py"), "--layout", layout, "--steam-id",
            ui.STEAM_A, "--out", out, "--count", str(count), "--seed", str(seed)]
    if os.path.isdir(GAMEDATA):
        argv += ["--gamedata", GAMEDATA]
    if start is not None:
        argv += ["--start", str(start)]
    subprocess.run(argv, check=True, capture_output=True)
    return out


def rows_settled(app):
    """The table is back (no placeholder) and holds as many rows as its counter says."""
    return app.s.script(
        "if (document.querySelector('[data-testid=run-list-skeleton]')) return null;"
        "const c = document.querySelector('[data-testid=run-count]'); if (!c) return null;"
        "const n = document.querySelectorAll('tr[data-ts]').length;"
        "return parseInt(c.textContent.replace(/^\\D+/, '')) === n ? c.textContent : null;")


def wait_rows(app, what, timeout=20):
    wait_for(lambda: rows_settled(app), what, timeout)
    return rows_settled(app)


def column(app, header):
    """The texts of one column, top to bottom, found by its header's text."""
    return app.s.script(
        "const hs = [...document.querySelectorAll('.run-history-table thead th')]"
        "  .map(h => h.textContent.replace(/[▲▼]/g, '').trim());"
        "const i = hs.indexOf(arguments[0]); if (i < 0) return null;"
        "return [...document.querySelectorAll('tr[data-ts]')].map(r => r.cells[i].textContent);", header)


def native_count(app, flt):
    answer = app.s.invoke("get_runs_page", {"filter": flt})
    eq(answer[0], "ok", "get_runs_page")
    return len(answer[1]["runs"])


def click_button(app, selector):
    app.s.click(su.find(app, selector))


def shoot_window(app, name):
    app.s.script("document.querySelectorAll('*').forEach(e => { if (e.scrollTop) e.scrollTop = 0; })")
    app.s.async_script("const done = arguments[0];"
                       "requestAnimationFrame(() => requestAnimationFrame(() => done(1)));")
    time.sleep(1)
    os.makedirs(tw.SHOTS, exist_ok=True)
    win = tw.visible_windows("^Varn")
    check(len(win) == 1, f"one visible Varn window, found {win}")
    subprocess.run(["import", "-window", win[0], os.path.join(tw.SHOTS, name)], check=True)


def nothing_raw(app, where):
    text = app.s.script("return document.body.innerText")
    eq(KEY_PATH.findall(text), [], f"key paths on {where}")
    eq(RAW_ID.findall(text), [], f"raw ids on {where}")


@ui.test
def history_filters_sorts_hides_opens_and_takes_a_new_run_live():
    appdata = generate(fresh_appdata(), 1000, 11)
    app = ui.start(appdata)
    try:
        ui.wait_for_frame(app)
        counter = wait_rows(app, "the first thousand runs")
        standard = native_count(app, {"game_mode": ["standard"]})
        eq(counter, f"{standard} / 1000 runs", "counter of a fresh install (standard runs only)")
        check(500 < standard < 1000, f"most generated runs are standard: {standard}")
        eq(app.s.script("return !!document.querySelector('[data-testid=filter-bar] button:not([title])')"), False,
           "no Reset button while nothing is filtered")

        # Character, then result: the rows and the counter follow the native filter.
        click_button(app, "[data-testid=filter-bar] button[title=Ironclad]")
        wait_for(lambda: rows_settled(app) and rows_settled(app) != counter, "the Ironclad rows")
        click_button(app, "[data-testid=filter-bar] button[title=Loss]")
        wait_for(lambda: rows_settled(app) and set(column(app, "Result") or []) == {"Defeat"}, "Ironclad losses")
        flt = {"characters": ["CHARACTER.IRONCLAD"], "results": ["loss"], "game_mode": ["standard"]}
        matching = native_count(app, flt)
        eq(rows_settled(app), f"{matching} / 1000 runs", "counter of Ironclad losses")
        check(matching > 20, f"enough Ironclad losses to sort: {matching}")
        check(all(c.startswith("Ironclad") for c in column(app, "Character")), "only Ironclad rows")
        check(all(k != "—" for k in column(app, "Killed by")), "every loss names its killer")

        # Sort by ascension, lowest first, then highest first; ties stay newest first.
        app.s.click(su.xpath(app, "//th[starts-with(normalize-space(.), 'Asc')]"))
        asc = [int(a) for a in column(app, "Asc")]
        eq(asc, sorted(asc), "ascending ascension")
        app.s.click(su.xpath(app, "//th[starts-with(normalize-space(.), 'Asc')]"))
        ids = app.s.script("return [...document.querySelectorAll('tr[data-ts]')].map(r => [+r.cells[5].textContent,"
                           " +r.dataset.ts])")
        check(all(a[0] > b[0] or (a[0] == b[0] and a[1] > b[1]) for a, b in zip(ids, ids[1:])),
              "descending ascension, newest first within one ascension")

        # Hide the gold column through the picker; the choice is stored.
        click_button(app, "button[aria-label=Columns]")
        app.s.click(su.xpath(app, "//*[@data-testid='column-picker']//label[normalize-space(.)='Gold']/input"))
        wait_for(lambda: column(app, "Gold") is None, "the gold column hidden")
        eq(app.s.script("return JSON.parse(localStorage.getItem('varn:history-columns')).gold"), False, "stored")
        app.s.script("document.body.dispatchEvent(new MouseEvent('mousedown', {bubbles: true}))")
        wait_for(lambda: not app.s.script("return !!document.querySelector('[data-testid=column-picker]')"),
                 "picker closed")
        nothing_raw(app, "the filtered history")
        shoot_window(app, "history-filtered-en.png")

        # A row opens its run.
        first = app.s.script("return document.querySelector('tr[data-ts]').dataset.ts")
        app.s.click(app.s.find("tr[data-ts] td:nth-child(3)"))
        wait_for(lambda: app.s.script("return location.pathname") == f"/run/{first}", "the run's route")

        # Back on the history page, a run copied into the watched folder shows at the top.
        su.go(app, "/")
        wait_rows(app, "the history again")
        click_button(app, "[data-testid=filter-bar] div.ml-auto button")
        wait_rows(app, "the unfiltered history")
        work = tempfile.mkdtemp(prefix="varn-new-run-")
        try:
            made = history_folder(generate(work, 1, 99))
            source = os.path.join(made, os.listdir(made)[0])
            new_id = int(time.time()) - 30
            shutil.copy(source, os.path.join(history_folder(appdata), f"{new_id}.run"))
            wait_for(lambda: app.s.script("return document.querySelector('tr[data-ts]')?.dataset.ts") == str(new_id)
                     and rows_settled(app), "the new run at the top", timeout=20)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        check(rows_settled(app).endswith(" / 1001 runs"), f"total after the new run: {rows_settled(app)}")
        eq(app.s.script("return document.querySelector('tr[data-ts] td').textContent"), "just now", "its age")
        # The run's game mode decides whether the default filter shows it; the generator's first
        # run of seed 99 is a standard one (checked by the top row above).
        shoot_window(app, "history-new-run-en.png")
    finally:
        app.close()


@ui.test
def history_in_english_and_russian_shows_no_key_paths_or_raw_ids():
    appdata = generate(fresh_appdata(), 1000, 11)
    app = ui.start(appdata)
    try:
        ui.wait_for_frame(app)
        wait_rows(app, "the history")
        click_button(app, "button[aria-label=Columns]")
        app.s.click(su.xpath(app, "//*[@data-testid='column-picker']//label[normalize-space(.)='Icon']/input"))
        wait_for(lambda: app.s.script("return !!document.querySelector('tr[data-ts] img')"), "character icons")
        app.s.script("document.body.dispatchEvent(new MouseEvent('mousedown', {bubbles: true}))")
        # A filter change and back remounts the table with the stored columns in each language.
        for code, loss in (("EN", "Loss"), ("RU", "Поражение")):
            app.s.click(su.find(app, "button[aria-label=Language]"))
            app.s.click(su.xpath(app, f"//button[@role='option'][span[text()='{code}']]"))
            wait_for(lambda: app.s.script("return document.documentElement.lang || navigator.language") and
                     app.s.script("return localStorage.getItem('varn_language')") == code.lower(), f"{code} chosen")
            click_button(app, f"[data-testid=filter-bar] button[title={loss}]")
            wait_rows(app, f"the losses in {code}")
            click_button(app, f"[data-testid=filter-bar] button[title={loss}]")
            wait_rows(app, f"the history in {code}")
            # The remounted rows draw their icons a moment after the rows themselves.
            wait_for(lambda: app.s.script("return !!document.querySelector('tr[data-ts] img')"),
                     "character icons shown: " + str(app.s.script("return localStorage.getItem('varn:history-columns')")))
            nothing_raw(app, f"the history in {code}")
            shoot_window(app, f"history-{code.lower()}.png")
        eq(column(app, "Дата") is not None, True, "Russian headers")
        click_button(app, "button[aria-label='" + app.s.script(
            "return document.querySelector('button[aria-label] svg.lucide-columns-3').closest('button')"
            ".getAttribute('aria-label')") + "']")
        su.find(app, "[data-testid=column-picker]")
        shoot_window(app, "history-columns-ru.png")
    finally:
        app.close()


if __name__ == "__main__":
    tw.main()
