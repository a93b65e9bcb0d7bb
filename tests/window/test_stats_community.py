"""Real-window test of My Statistics compared with the community of the local cloud stand-in.

Three other players upload generated runs (with the game's own ids, so their characters, cards
and relics meet the player's), the community is refreshed, and the signed-in player switches the
comparison on: every tab in English and Spanish, with screenshots.

Imports the other window tests, so that one run prints one closing "N passed, N failed".
"""
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_window as tw  # noqa: E402
import test_webui as ui  # noqa: E402
import test_settings_ui as sui  # noqa: E402
import test_signin as si  # noqa: E402
import test_achievements as ach  # noqa: E402
import test_stats_ui as stu  # noqa: E402
from test_window import check, eq, fresh_appdata, wait_for  # noqa: E402

ROW_KEYS = ["seed", "character", "characters", "player_count", "ascension", "game_mode", "result",
            "killed_by", "killed_by_type", "last_act", "acts_reached", "final_hp", "final_max_hp",
            "final_gold", "total_gold_gained", "run_time", "build_id"]
OTHERS = ((61, "OtherOne"), (62, "OtherTwo"), (63, "OtherThree"))
TABS = ("overview", "runs", "cards", "relics")

# The active tab's frames: how many, how many still loading, and the community values shown.
TAB_STATE = """
const tab = document.querySelector('[data-testid=' + arguments[0] + '-tab]');
if (!tab) return null;
return {
  loading: tab.querySelectorAll('[data-chart-loading], [data-skeleton]').length,
  community: [...tab.querySelectorAll('[data-testid=stat-community]')].map(e => e.textContent),
  signatureRows: tab.querySelectorAll('[data-signature-row]').length,
  text: tab.innerText,
};
"""


def probe():
    """The varn-probe beside the binary under test, else the test build's (sanitizer builds have none)."""
    beside = os.path.join(os.path.dirname(os.environ.get("VARN_BIN", os.path.join(tw.ROOT, "build", "bin", "varn"))),
                          "varn-probe")
    return beside if os.path.exists(beside) else os.path.join(tw.ROOT, "build", "bin", "varn-probe")


def generated_uploads(standin, seed, handle):
    """A sharing player with 40 generated runs, uploaded as the interface uploads them; answers
    the (row, document) of each."""
    token = ach.account(standin, f"{handle.lower()}@community.example.org", handle, "public")
    uploaded = []
    with tempfile.TemporaryDirectory() as tmp:
        args = [sys.executable, os.path.join(tw.ROOT, "tools", "gen_runs.py"), "--out", tmp, "--count", "40",
                "--seed", str(seed), "--multiplayer-share", "0.1", "--steam-id", ui.STEAM_A]
        if os.path.isdir(stu.GAMEDATA):
            args += ["--gamedata", stu.GAMEDATA]
        subprocess.run(args, check=True, capture_output=True)
        for name in sorted(os.listdir(tmp)):
            path = os.path.join(tmp, name)
            summary = json.loads(subprocess.run([probe(), "summary", path, name[:-4], ui.STEAM_A],
                                                check=True, capture_output=True, text=True).stdout)
            row = dict({k: summary[k] for k in ROW_KEYS}, start_time=summary["timestamp"])
            doc = json.load(open(path))
            ach.upload(token, row, doc, "public")
            uploaded.append((row, doc))
    return uploaded


def refresh(standin):
    req = ach.urllib.request.Request(f"{si.CLOUD_URL}/__standin/refresh", data=b"", method="POST",
                                     headers={"x-standin-hook-key": standin.hook_key})
    ach.urllib.request.urlopen(req, timeout=60).read()


def tab_state(app, tab):
    return app.s.script(TAB_STATE, tab)


def open_tab(app, index):
    # A chart's tooltip left under the pointer may cover the sticky tab row: the click goes to the tab itself.
    app.s.script("document.querySelectorAll('[role=tab]')[arguments[0]].click()", index)


def settled(app, tab, what):
    """Every frame of the tab scrolled into view (the deferred ones load then) and drawn."""
    wait_for(lambda: tab_state(app, tab) is not None, f"the {tab} tab ({what})")
    parts = f"[data-testid={tab}-tab] > *, [data-testid={tab}-tab] [data-chart], [data-testid={tab}-tab] [data-table]"
    for i in range(app.s.script("return document.querySelectorAll(arguments[0]).length", parts)):
        app.s.script("document.querySelectorAll(arguments[0])[arguments[1]]?.scrollIntoView({block: 'center'})", parts, i)
        time.sleep(0.15)
    wait_for(lambda: tab_state(app, tab)["loading"] == 0, f"every frame of the {tab} tab drawn ({what})", timeout=30)
    time.sleep(1.2)
    return tab_state(app, tab)


def pick_character(app, tab, label, what):
    """The tab's picker asks for one character; the first one narrows the page's filter."""
    find = ("return [...document.querySelectorAll('[data-testid=' + arguments[0] + '-tab] div')]"
            ".find(d => d.firstElementChild && d.firstElementChild.textContent.includes(arguments[1]))"
            "?.querySelector('button') ?? null")
    wait_for(lambda: app.s.script(find, tab, label), f"the character picker ({what})", timeout=20)
    button = app.s.script(find, tab, label)
    # Out from under the sticky header before the click.
    app.s.script("arguments[0].scrollIntoView({block: 'center'})", button)
    app.s.click(button)


def park_pointer(app):
    """The pointer on the title bar, so no hover tooltip covers the pictures."""
    tw.point_at(app, "[data-testid=title-bar]")


def every_tab(app, lang, labels):
    stu.wait_for_frame(app)
    sui.go(app, "/stats")
    wait_for(lambda: app.s.script("return !!document.querySelector('[role=switch]')"), f"the compare switch ({lang})",
             timeout=30)
    eq(app.s.script("return document.querySelector('[role=switch]').getAttribute('aria-checked')"), "true",
       f"comparison on ({lang})")
    eq(app.s.script("return document.querySelector('[role=switch]').innerText.trim()"), labels["switch"],
       f"the switch's label ({lang})")
    for index, tab in enumerate(TABS):
        open_tab(app, index)
        if tab == "overview":
            wait_for(lambda: len((tab_state(app, tab) or {"community": []})["community"]) == 4, f"four community key figures ({lang})",
                     timeout=30)
        if tab in ("cards", "relics"):
            text = lambda: (tab_state(app, tab) or {"text": ""})["text"]  # noqa: E731
            wait_for(lambda: labels[f"pick_{tab}"] in text() or any(title in text() for title in labels[tab]),
                     f"the character picker or a signature panel ({tab}, {lang})", timeout=30)
            if labels[f"pick_{tab}"] in text():
                pick_character(app, tab, labels[f"pick_{tab}"], f"{tab}, {lang}")
            # The loading form shows the panels' titles too: rows only come with the community's data.
            wait_for(lambda: (tab_state(app, tab) or {"signatureRows": 0})["signatureRows"] > 0
                     and any(title in text() for title in labels[tab]), f"a signature panel of the {tab} tab ({lang})",
                     timeout=30)
        state = settled(app, tab, lang)
        check(all(v for v in state["community"]), f"community values filled ({tab}, {lang})")
        stu.no_key_paths(app, f"/stats?tab={tab} in {lang}")
        park_pointer(app)
        sui.shoot_from_top(app, f"stats-community-{tab}-{lang}.png")
        if tab != "overview":
            app.s.script(f"document.querySelector('[data-testid={tab}-tab]').lastElementChild"
                         ".scrollIntoView({block: 'end'})")
            ui.shoot(app, f"stats-community-{tab}-{lang}-bottom.png")


# The switch, the pickers' requests and the signature panels' titles.
LABELS = {
    "en": {"switch": "Compare to community",
           "pick_cards": "Select a character to compare your card picks",
           "pick_relics": "Select a character to compare your relic performance",
           "cards": ("Your signature picks", "Your ignored cards"),
           "relics": ("Your signature relics", "Your ignored relics")},
    "es": {"switch": "Comparar con la comunidad",
           "pick_cards": "Selecciona un personaje para comparar tus elecciones de cartas",
           "pick_relics": "Selecciona un personaje para comparar tu rendimiento con reliquias",
           "cards": ("Tus cartas predilectas", "Tus cartas ignoradas"),
           "relics": ("Tus reliquias predilectas", "Tus reliquias ignoradas")},
}


if os.path.exists("/usr/lib/postgresql/15/bin/initdb"):
    @ui.test
    def my_statistics_compared_with_the_community_of_the_stand_in_in_english_and_spanish():
        standin = si.Standin()
        app = None
        try:
            for seed, handle in OTHERS:
                generated_uploads(standin, seed, handle)
            refresh(standin)
            ach.account(standin, "compare@example.org", "ComparePlayer", "public")
            app = tw.App(stu.with_many_runs(fresh_appdata(), count=150), **ui.ENGLISH)
            # Comparison switched on beforehand: the stored flag applies once the session and profile arrive.
            ach.sign_in(app, "compare@example.org")
            app.s.script("localStorage.setItem('varn:stats-compare-community', 'true')")
            every_tab(app, "en", LABELS["en"])
            sui.set_language(app, "es")
            every_tab(app, "es", LABELS["es"])
        finally:
            if app:
                app.close()
            standin.stop()
else:
    print("statistics comparison window test: skipped, PostgreSQL 15 is missing (tools/setup.sh installs it)")


if __name__ == "__main__":
    tw.main()
