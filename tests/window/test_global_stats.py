"""Real-window tests of the community pages against the local cloud stand-in, signed out.

Three sharing players upload runs generated from the game's own data (so every name, picture
and card of the pages is the game's), the community is refreshed; every tab of the global page
and two character pages, in English and Spanish, with screenshots.
"""
import collections
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_window as tw  # noqa: E402
import test_webui as ui  # noqa: E402
import test_settings_ui as st  # noqa: E402
import test_signin as si  # noqa: E402
import test_stats_ui as sui  # noqa: E402
import test_stats_community as stc  # noqa: E402
from test_window import check, eq, fresh_appdata, wait_for  # noqa: E402

TABS = ("overview", "runs", "cards", "relics")
SECTIONS = {"overview": "global-overview", "runs": "global-runs", "cards": "global-cards", "relics": "global-relics"}
PLAYERS = ((71, "GlobalOne"), (72, "GlobalTwo"), (73, "GlobalThree"))
UPLOADED = []  # (row, document) of every run the players uploaded

# Read inside one page's root only: right after a route change the page before it may still
# be on screen, with figures of its own.
STATE = """
const page = document.querySelector(arguments[0]);
if (!page) return {values: [], skeletons: 0, offline: false};
return {
  values: [...page.querySelectorAll('[data-testid=stat-value]')].map(e => e.textContent),
  skeletons: page.querySelectorAll('[data-testid=stat-card] [data-skeleton]').length,
  offline: !!page.querySelector('[data-testid=community-offline]'),
};
"""


def upload_players(standin):
    """Each player's 40 generated runs uploaded, then the community refreshed."""
    for seed, handle in PLAYERS:
        UPLOADED.extend(stc.generated_uploads(standin, seed, handle))
    stc.refresh(standin)


def characters():
    """The slugs of the two characters with the most uploaded runs."""
    counts = collections.Counter(row["character"] for row, _ in UPLOADED)
    return [c.split(".", 1)[1].lower() for c, _ in counts.most_common(2)]


def expected(character=None):
    """Total runs and win rate of the uploaded standard runs (the page's default filter)."""
    # The summary's mode: a "standard" file with modifiers is a custom run.
    runs = [(row, doc) for row, doc in UPLOADED if row["game_mode"] == "standard"
            and (character is None or row["character"] == character)]
    wins = sum(1 for _, doc in runs if doc["win"] is True)
    return str(len(runs)), f"{wins / len(runs) * 100:.1f}%"


def figures_shown(app, root, what):
    """The figures inside `root` (a page's selector) once all are loaded, from the same look
    that saw them so."""
    seen = {}

    def loaded():
        s = app.s.script(STATE, root)
        seen["values"] = s["values"]
        return not s["offline"] and s["values"] and not s["skeletons"]
    wait_for(loaded, what, timeout=30)
    return seen["values"]


def route(app, path):
    """Moves the router as a link would, for the pages no sidebar link names."""
    app.s.script("history.pushState({}, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'))", path)
    wait_for(lambda: app.s.script("return location.pathname + location.search") == path, f"route {path}")


def tour(app, lang):
    st.go(app, "/global-stats")
    total, winrate = expected()
    eq(figures_shown(app, "[data-testid=global-stats-page]", f"global figures ({lang})")[:2], [total, winrate], f"global total and win rate ({lang})")
    for tab in TABS:
        app.s.click(st.find(app, f"[data-testid=global-stats-header] [role=tab]:nth-child({TABS.index(tab) + 1})"))
        wait_for(lambda: app.s.script("return location.search") == f"?tab={tab}", f"tab {tab} ({lang})")
        st.find(app, f"[data-testid={SECTIONS[tab]}]")
        if tab == "cards":
            # No character chosen: the picker; choosing one selects only it and shows its tables.
            app.s.click(st.find(app, "[data-testid=character-picker] button[title]"))
            wait_for(lambda: not app.s.script("return !!document.querySelector('[data-testid=character-picker]')"),
                     f"card tables of one character ({lang})")
        sui.no_key_paths(app, f"global {tab} ({lang})")
        st.shoot_from_top(app, f"global-stats-{tab}-{lang}.png")
        if tab == "cards":
            app.s.click(st.find(app, "[data-testid=filter-bar] button[aria-pressed=true]"))  # the character again: none
    for slug in characters():
        route(app, f"/global-stats/{slug}")
        total, winrate = expected(f"CHARACTER.{slug.upper()}")
        eq(figures_shown(app, f'[data-testid=character-stats-page][data-character="CHARACTER.{slug.upper()}"]', f"{slug} figures ({lang})")[:2], [total, winrate], f"{slug} total and win rate ({lang})")
        check(app.s.script("return document.querySelector('[data-testid=character-stats-page] h1').textContent.trim() !== ''"),
              f"{slug} has a title")
        sui.no_key_paths(app, f"{slug} ({lang})")
        st.shoot_from_top(app, f"character-stats-{slug}-{lang}.png")
        app.s.script("document.querySelector('[data-testid=character-stats-page]').parentElement.scrollTop = 1e6")
        ui.shoot(app, f"character-stats-{slug}-{lang}-bottom.png")


if os.path.exists("/usr/lib/postgresql/15/bin/initdb"):
    @ui.test
    def global_and_character_stats_signed_out_in_english_and_spanish():
        standin = si.Standin()
        app = None
        try:
            upload_players(standin)
            app = tw.App(ui.with_runs(fresh_appdata(), ui.STEAM_A), **ui.ENGLISH)
            ui.wait_for_frame(app)
            check(not app.s.script("return Object.keys(localStorage).some(k => k.endsWith('-auth-token'))"), "signed out")
            tour(app, "en")
            st.set_language(app, "es")
            # The reload stays on the last character page.
            st.find(app, "[data-testid=character-stats-page]")
            tour(app, "es")
        finally:
            if app:
                app.close()
            standin.stop()
else:
    print("global statistics window test: skipped, PostgreSQL 15 is missing (tools/setup.sh installs it)")


if __name__ == "__main__":
    tw.main()
