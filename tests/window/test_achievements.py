"""Real-window tests of the achievements page, with screenshots.

1,000 generated runs (ids from the extracted game data when it is found), the page in English
and Thai under Europe/Berlin time; then, against the local cloud stand-in, the community unlock
rates over the fixture players and an iron will win that only the backend can see.

Imports the other window tests, so that one run prints one closing "N passed, N failed".
"""
import collections
import datetime
import glob
import json
import os
import subprocess
import sys
import urllib.request
import zoneinfo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_window as tw  # noqa: E402
import test_webui as ui  # noqa: E402
import test_settings_ui as sui  # noqa: E402
import test_signin as si  # noqa: E402
from test_window import check, eq, fresh_appdata, wait_for  # noqa: E402

ZONE = "Europe/Berlin"
RUNS = 1000
FIXTURES = os.path.join(tw.ROOT, "cloud", "test", "fixtures")
PASSWORD = "achieve-pass-1"


def game_data():
    """$VARN_GAME_DATA, else ../shared/gamedata beside this checkout or beside the main checkout."""
    candidates = [os.environ.get("VARN_GAME_DATA", ""), os.path.join(tw.ROOT, "..", "shared", "gamedata")]
    common = subprocess.run(["git", "-C", tw.ROOT, "rev-parse", "--path-format=absolute", "--git-common-dir"],
                            capture_output=True, text=True).stdout.strip()
    if common:
        candidates.append(os.path.join(os.path.dirname(common), "..", "shared", "gamedata"))
    return next((c for c in candidates if c and os.path.isdir(c)), None)


def with_many_runs(appdata):
    args = [sys.executable, os.path.join(tw.ROOT, "tools", "gen_runs.py"), "--layout", "appdata",
            "--steam-id", ui.STEAM_A, "--profile", "profile1", "--out", appdata, "--count", str(RUNS),
            "--seed", "27", "--multiplayer-share", "0.15"]
    data = game_data()
    if data:
        args += ["--gamedata", data]
    subprocess.run(args, check=True, capture_output=True)
    return appdata


def run_times(appdata):
    return [int(os.path.basename(p)[:-4]) for p in glob.glob(os.path.join(appdata, "**", "history", "*.run"), recursive=True)]


def expected_calendar(times):
    """Days, weekend runs and the busiest day on the Berlin clock."""
    zone = zoneinfo.ZoneInfo(ZONE)
    local = [datetime.datetime.fromtimestamp(t, zone) for t in times]
    per_day = collections.Counter(d.date() for d in local)
    return {"dedicated": len(per_day), "weekend_warrior": sum(d.weekday() >= 5 for d in local),
            "streamer": max(per_day.values())}


def cards(app):
    return app.s.script(
        "return [...document.querySelectorAll('[data-achievement]')].map(c => ({id: c.dataset.achievement,"
        " earned: c.dataset.earned === 'true', counter: c.querySelector('[data-progress]')?.textContent ?? null,"
        " rate: c.querySelector('[data-rate]')?.textContent ?? null,"
        " players: c.querySelector('[data-players]')?.textContent ?? null}))")


def progress_text(app):
    return app.s.script("return document.querySelector('[data-testid=achievements-progress]').textContent")


def open_achievements(app):
    # The page's link sits in the sidebar's group of further pages, closed at first.
    if not app.s.script("return !!document.querySelector('a[href=\"/achievements\"]')"):
        app.s.click(sui.find(app, "[data-testid=sidebar] button[aria-expanded=false]"))
    sui.go(app, "/achievements")
    wait_for(lambda: len(cards(app)) == 24, "24 achievement cards")


def shoot_bottom(app, name):
    app.s.script("document.querySelector('[data-achievement=rookie]').scrollIntoView({block: 'end'})")
    ui.shoot(app, name)


def check_local_evaluation(app, times):
    shown = {c["id"]: c for c in cards(app)}
    earned = [i for i, c in shown.items() if c["earned"]]
    eq(progress_text(app), f"{len(earned)} / 24 unlocked", "the header's count")
    for id in ("rookie", "veteran", "legend", "thousand"):
        check(shown[id]["earned"], f"{id} earned with {RUNS} runs")
    check(not shown["iron_will"]["earned"], "no iron will without the cloud")
    in_progress = [i for i, c in shown.items() if not c["earned"] and c["counter"]]
    check(in_progress, "some achievement shows its progress")
    for id, value in expected_calendar(times).items():
        target = {"dedicated": 30, "weekend_warrior": 50, "streamer": 5}[id]
        eq(shown[id]["earned"], value >= target, f"{id} earned on the Berlin clock ({value})")
        if id != "streamer" and value < target:
            eq(shown[id]["counter"], f"{value}/{target}", f"{id} counter")
    return shown


@ui.test
def achievements_from_a_thousand_runs_in_english_and_thai():
    appdata = with_many_runs(fresh_appdata())
    times = run_times(appdata)
    eq(len(times), RUNS, "generated runs")
    # No stand-in runs here: the community rates fail to load and read 0% of 0 players.
    app = tw.App(appdata, **ui.ENGLISH, TZ=ZONE)
    try:
        ui.wait_for_frame(app)
        open_achievements(app)
        shown = check_local_evaluation(app, times)
        wait_for(lambda: all(c["rate"] == "0%" and c["players"] == "0 players" for c in cards(app)), "0% of 0 players")
        eq(app.s.script("return [...document.querySelectorAll('[data-tier] h2')].map(h => h.textContent)"),
           ["Legendary", "Epic", "Rare", "Uncommon", "Common"], "tier headings")
        sui.no_key_paths(app, "/achievements")
        sui.shoot_from_top(app, "achievements-en.png")
        shoot_bottom(app, "achievements-en-bottom.png")
        print(f"  earned: {sorted(i for i, c in shown.items() if c['earned'])}", flush=True)

        sui.set_language(app, "th")
        wait_for(lambda: app.s.script("return !!document.querySelector('a[href=\"/achievements\"]')"), "the sidebar in Thai")
        open_achievements(app)
        earned = sum(c["earned"] for c in cards(app))
        eq(progress_text(app), f"ปลดล็อกแล้ว {earned} / 24", "the header's count in Thai")
        eq(app.s.script("return [...document.querySelectorAll('[data-tier] h2')].map(h => h.textContent)"),
           ["ตำนาน", "มหากาพย์", "หายาก", "ไม่ธรรมดา", "ธรรมดา"], "tier headings in Thai")
        wait_for(lambda: cards(app)[0]["players"] == "ผู้เล่น 0 คน", "the players line in Thai")
        sui.no_key_paths(app, "/achievements in Thai")
        sui.shoot_from_top(app, "achievements-th.png")
        shoot_bottom(app, "achievements-th-bottom.png")
    finally:
        app.close()


# ---- against the cloud stand-in ----

def rest(method, path, body=None, token=None, headers=None):
    head = {"apikey": si.CLOUD_KEY, "content-type": "application/json", **(headers or {})}
    if token:
        head["authorization"] = f"Bearer {token}"
    data = json.dumps(body).encode() if body is not None else None
    req = urllib.request.Request(si.CLOUD_URL + path, data=data, method=method, headers=head)
    with urllib.request.urlopen(req, timeout=30) as r:
        text = r.read()
    return json.loads(text) if text else None


def account(standin, email, handle, mode):
    """A confirmed account through the real sign-up flow, with its handle and sharing mode."""
    rest("POST", "/auth/v1/signup", {"email": email, "password": PASSWORD})
    session = rest("POST", "/auth/v1/verify", {"type": "signup", "email": email, "token": standin.code_for(email)})
    token, uid = session["access_token"], session["user"]["id"]
    rest("POST", "/rest/v1/rpc/set_handle", {"desired_handle": handle}, token)
    rest("PATCH", f"/rest/v1/profiles?id=eq.{uid}", {"upload_mode": mode, "onboarding_completed": True}, token)
    return token


def upload(token, row, doc, visibility):
    """As the interface uploads: the row, then the run's own document for the derived facts."""
    made = rest("POST", "/rest/v1/runs", dict(row, visibility=visibility), token, {"Prefer": "return=representation"})
    answer = rest("POST", "/rest/v1/rpc/process_run_upload", {"p_run_id": made[0]["id"], "p_raw_data": doc}, token)
    check(answer is None or answer.get("status") != "error", f"facts derived: {answer}")


def fixture_players(standin):
    rows = json.load(open(os.path.join(FIXTURES, "rows.json")))
    for player, mode in (("anon", "anonymous"), ("priv", "public")):
        token = account(standin, f"{player}@fixtures.example.org", f"Fixture{player.capitalize()}", mode)
        for entry in (e for e in rows if e["player"] == player):
            upload(token, entry["row"], json.load(open(os.path.join(FIXTURES, entry["file"]))), mode)
    # The signed-in player: a fixture win played again without a single campfire rest.
    entry = next(e for e in rows if e["player"] == "priv" and e["row"]["result"] == "win")
    doc = json.load(open(os.path.join(FIXTURES, entry["file"])))
    for act in doc["map_point_history"]:
        for point in act:
            for stats in point.get("player_stats", []):
                if "rest_site_choices" in stats:
                    stats["rest_site_choices"] = ["SMITH" if c.upper() == "HEAL" else c for c in stats["rest_site_choices"]]
    row = dict(entry["row"], seed="IRONWILL27", start_time=entry["row"]["start_time"] + 86400)
    token = account(standin, "iron@example.org", "IronPlayer", "public")
    upload(token, row, doc, "public")
    req = urllib.request.Request(f"{si.CLOUD_URL}/__standin/refresh", data=b"", method="POST",
                                 headers={"x-standin-hook-key": standin.hook_key})
    urllib.request.urlopen(req, timeout=60).read()


def rate(record, id):
    players = record.get("total_players", 0)
    count = record.get(id, 0)
    value = round(count / players * 1000) / 10 if players else 0
    return f"{value:g}%", f"{count} players"


def sign_in(app, email):
    si.open_account(app, "en")
    si.type_into(app, "input[type=email]", email)
    si.type_into(app, "input[type=password]", PASSWORD)
    app.s.click(si.el(app, "button[type=submit]"))
    wait_for(lambda: si.signed_in_as(app) == email, "signed in", timeout=20)


if os.path.exists("/usr/lib/postgresql/15/bin/initdb"):
    @ui.test
    def community_rates_and_an_iron_will_win_from_the_stand_in():
        standin = si.Standin()
        app = None
        try:
            fixture_players(standin)
            record = rest("POST", "/rest/v1/rpc/get_title_global_stats", {})
            eq((record["total_players"], record.get("iron_will")), (3, 1), "three sharing players, one iron will")
            appdata = with_many_runs(fresh_appdata())
            app = tw.App(appdata, **ui.ENGLISH, TZ=ZONE)
            ui.wait_for_frame(app)
            sign_in(app, "iron@example.org")
            open_achievements(app)
            wait_for(lambda: {c["id"]: c for c in cards(app)}["iron_will"]["earned"], "iron will from the backend", timeout=20)
            wait_for(lambda: all(c["rate"] is not None for c in cards(app)), "the community column")
            for card in cards(app):
                eq((card["rate"], card["players"]), rate(record, card["id"]), f"{card['id']} unlock rate")
            earned = sum(c["earned"] for c in cards(app))
            eq(progress_text(app), f"{earned} / 24 unlocked", "the header counts the iron will")
            check(any(c["rate"] not in ("0%", "100%") for c in cards(app)), "some rate between 0 and 100")
            sui.shoot_from_top(app, "achievements-cloud-en.png")
            app.s.script("document.querySelector('[data-achievement=iron_will]').scrollIntoView({block: 'center'})")
            ui.shoot(app, "achievements-cloud-iron-will.png")
        finally:
            if app:
                app.close()
            standin.stop()
else:
    print("achievements stand-in window test: skipped, PostgreSQL 15 is missing (tools/setup.sh installs it)")


if __name__ == "__main__":
    tw.main()
