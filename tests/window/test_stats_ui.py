"""Real-window tests of the personal statistics page on 1,000 generated runs, with screenshots."""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_window as tw  # noqa: E402
import test_webui as ui  # noqa: E402
import test_settings_ui as st  # noqa: E402
from test_window import check, eq, fresh_appdata, wait_for  # noqa: E402

# Texts of the statistics sections that fell back to their key paths.
STATS_KEY_PATH = re.compile(r"\b(overview|filter|stats_page|stats_run|tables|community)\.[a-z_]+\b")

GAMEDATA = os.environ.get("VARN_GAME_DATA") or next(
    (d for d in (os.path.join(tw.ROOT, "..", "shared", "gamedata"), "/work/shared/gamedata") if os.path.isdir(d)),
    "/work/shared/gamedata")

# Every overview chart drawn: no loading frame or placeholder left, one chart surface each.
OVERVIEW_STATE = """
const tab = document.querySelector('[data-testid=overview-tab]');
if (!tab) return null;
const charts = [...tab.querySelectorAll('[data-chart]')];
return {
  values: [...tab.querySelectorAll('[data-testid=stat-value]')].map(e => e.textContent),
  loading: tab.querySelectorAll('[data-chart-loading], [data-skeleton]').length,
  drawn: charts.filter(c => c.querySelector('svg.recharts-surface, [data-testid=ascension-sparkline]')).length,
  charts: charts.length,
};
"""

# Texts of the chart surfaces that stick out of their surface or their card.
CLIPPED_TEXTS = """
const out = [];
for (const chart of document.querySelectorAll('[data-testid=overview-tab] [data-chart]')) {
  const card = chart.getBoundingClientRect();
  for (const svg of chart.querySelectorAll('svg.recharts-surface')) {
    const box = svg.getBoundingClientRect();
    for (const t of svg.querySelectorAll('text')) {
      if (!t.textContent.trim()) continue;
      const r = t.getBoundingClientRect();
      const inside = (b) => r.left >= b.left - 1 && r.right <= b.right + 1 && r.top >= b.top - 1 && r.bottom <= b.bottom + 1;
      if (!inside(box) || !inside(card)) out.push(chart.dataset.chart + ': ' + t.textContent);
    }
  }
}
return out;
"""


def with_many_runs(appdata, count=1000):
    args = [sys.executable, os.path.join(tw.ROOT, "tools", "gen_runs.py"), "--layout", "appdata",
            "--steam-id", ui.STEAM_A, "--profile", "profile1", "--out", appdata, "--count", str(count),
            "--seed", "9", "--multiplayer-share", "0.2"]
    if os.path.isdir(GAMEDATA):
        args += ["--gamedata", GAMEDATA]
    subprocess.run(args, check=True, capture_output=True)
    return appdata


def wait_for_frame(app):
    """The frame under the own title bar; reading 1,000 runs takes longer than a few."""
    wait_for(lambda: app.s.script(
        "return !document.querySelector('[role=status]') && !!document.querySelector('[data-testid=title-bar]')"
        " && !!document.querySelector('a[href=\"/stats\"]')"), "the frame", timeout=90)


def no_key_paths(app, where):
    st.no_key_paths(app, where)
    eq(STATS_KEY_PATH.findall(app.s.script("return document.body.innerText")), [], f"statistics key paths on {where}")


def window_id():
    return tw.app_window()


def hover(app, css, dx=0.5, dy=0.5):
    """Hovers a point of the element (fractions of its box)."""
    tw.point_at(app, css, dx, dy)


def real_click(app, css, dx=0.5, dy=0.5):
    """A click of the real pointer on a point of the element (fractions of its box)."""
    x, y = app.s.script("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                        "return [Math.round(r.left + r.width * arguments[1]), Math.round(r.top + r.height * arguments[2])]",
                        css, dx, dy)
    subprocess.run(["xdotool", "mousemove", "--window", window_id(), "--sync", str(x), str(y)], check=True)
    subprocess.run(["xdotool", "click", "1"], check=True)


def scroll_into_view(app, css):
    app.s.script("document.querySelector(arguments[0]).scrollIntoView({block: 'center'})", css)


def overview_drawn(app, what):
    """Scrolls each chart into view so the deferred ones load, then waits for all to draw."""
    st.find(app, "[data-testid=overview-tab]")
    for chart in ("by-character", "by-ascension", "over-time"):
        scroll_into_view(app, f"[data-chart={chart}]")
        wait_for(lambda: app.s.script(
            "const c = document.querySelector(arguments[0]); return !!c && !c.querySelector('[data-chart-loading]')",
            f"[data-chart={chart}]"), f"{chart} out of its loading frame ({what})", timeout=20)
    wait_for(lambda: (lambda s: s and s["loading"] == 0 and s["drawn"] == s["charts"] == 3 and len(s["values"]) == 7)(
        app.s.script(OVERVIEW_STATE)), f"every overview chart drawn ({what})", timeout=20)
    # Drawn charts animate in; the labels are measured once they have settled.
    time.sleep(1.6)
    eq(app.s.script(CLIPPED_TEXTS), [], f"chart texts outside their chart ({what})")
    return app.s.script(OVERVIEW_STATE)


def tooltip_on(app, css, what, dx=0.5, dy=0.5):
    """Hovers until a tooltip shows and reads it in the same step: a chart that redraws under
    the pointer (an animation finishing) drops its tooltip, and a new hover brings it back."""
    scroll_into_view(app, css)
    text = []

    def shown():
        # Only the hovered chart's tooltip: another chart's may still be fading out.
        value = app.s.script("const host = document.querySelector(arguments[0]).closest('[data-chart]') ?? document;"
                             "return host.querySelector('[data-testid=chart-tooltip]')?.innerText ?? null", css)
        if value:
            text.append(value)
            return True
        hover(app, css, dx + 0.02, dy)  # the same point again would send no motion event
        hover(app, css, dx, dy)
        return False
    hover(app, css, dx, dy)
    wait_for(shown, f"tooltip over {what}", timeout=20, report=lambda: tw.pointer_report(app))
    return text[-1]


@ui.test
def overview_in_english_and_japanese_with_a_drill_down_into_a_run():
    app = ui.start(with_many_runs(fresh_appdata()))
    try:
        wait_for_frame(app)
        try:
            st.go(app, "/stats")
        except AssertionError:
            ui.shoot(app, "stats-no-route.png")
            raise
        state = overview_drawn(app, "en")
        ok, summary = app.s.invoke("get_stats_summary", {"filter": {"game_mode": ["standard"]}})
        eq(ok, "ok", "summary")
        eq(state["values"][0], str(summary["total_runs"]), "total runs shown")
        eq(state["values"][1], f"{summary['winrate']:.1f}%", "win rate shown")
        no_key_paths(app, "/stats")

        scroll_into_view(app, "[data-chart=by-character]")
        text = tooltip_on(app, "[data-testid=character-bar]", "the first character's bar", 0.5, 0.5)
        first = summary["by_character"][0]
        check(f"{first['total']} runs" in text and "Winrate:" in text, f"bar tooltip: {text!r}")
        st.shoot_from_top(app, "stats-overview-en.png")
        scroll_into_view(app, "[data-chart=by-character]")
        hover(app, "[data-testid=character-bar]")
        ui.shoot(app, "stats-tooltip-character-en.png")
        text = tooltip_on(app, "[data-chart=over-time] svg.recharts-surface", "results over time", 0.6, 0.5)
        check("Wins:" in text and "Total:" in text, f"results tooltip: {text!r}")
        ui.shoot(app, "stats-tooltip-over-time-en.png")
        text = tooltip_on(app, "[data-chart=by-ascension] svg.recharts-surface", "win rate by ascension", 0.5, 0.5)
        check("Ascension" in text, f"ascension tooltip: {text!r}")

        # The split form of the ascension chart, remembered across the language change.
        scroll_into_view(app, "[data-chart=by-ascension]")
        app.s.click(st.xpath(app, "//*[@data-chart='by-ascension']//button[text()='Split']"))
        wait_for(lambda: app.s.script("return document.querySelectorAll('[data-testid=ascension-sparkline]').length")
                 == len({r["character"] for r in summary["by_character_ascension"]}), "one sparkline per character")
        ui.shoot(app, "stats-ascension-split-en.png")

        # A bar opens its runs; a run opens its page.
        scroll_into_view(app, "[data-chart=by-character]")
        # The drill-down lists every cached run of the character, whatever the page's filter.
        ok, everything = app.s.invoke("get_stats_summary", {"filter": None})
        all_runs = next(r["total"] for r in everything["by_character"] if r["character"] == first["character"])
        real_click(app, "[data-testid=character-bar] rect:last-of-type")
        wait_for(lambda: app.s.script("return document.querySelector('[role=dialog] [data-testid=drilldown-count]')?.textContent")
                 == f"{all_runs} runs", "the drill-down with the character's runs", timeout=20)
        check(app.s.script("return document.querySelector('[role=dialog] h2').textContent").startswith("Runs — "),
              "drill-down title")
        ui.shoot(app, "stats-drilldown-en.png")
        first_run = app.s.script("return document.querySelector('[role=dialog] button.group')")
        check(first_run, "a run in the drill-down")
        app.s.click(app.s.find("[role=dialog] button.group"))
        wait_for(lambda: app.s.script("return location.pathname").startswith("/run/"), "the run's page")
        ok, runs = app.s.invoke("get_all_runs")
        wanted = [r["timestamp"] for r in runs if r["character"] == first["character"]][0]
        eq(app.s.script("return location.pathname"), f"/run/{wanted}", "the newest run of the character")
        ui.shoot(app, "stats-run-from-drilldown.png")

        app.s.script("history.back()")
        wait_for(lambda: app.s.script("return location.pathname") == "/stats", "back on the statistics page")
        st.set_language(app, "ja")
        wait_for(lambda: app.s.script("return location.pathname") == "/stats", "statistics page in ja", timeout=20)
        overview_drawn(app, "ja")
        wait_for(lambda: "キャラクター別勝率" in st.texts(app, "[data-testid=overview-tab] h3"), "Japanese chart titles")
        eq(app.s.script("return document.querySelectorAll('[data-testid=ascension-sparkline]').length > 0"), True,
           "split mode kept")
        no_key_paths(app, "/stats in ja")
        scroll_into_view(app, "[data-chart=by-character]")
        text = tooltip_on(app, "[data-testid=character-bar]", "a bar in Japanese")
        check("勝率" in text, f"Japanese bar tooltip: {text!r}")
        st.shoot_from_top(app, "stats-overview-ja.png")
        scroll_into_view(app, "[data-chart=over-time]")
        tooltip_on(app, "[data-chart=over-time] svg.recharts-surface", "results over time in Japanese", 0.6, 0.5)
        ui.shoot(app, "stats-over-time-ja.png")
    finally:
        app.close()


if __name__ == "__main__":
    tw.main()
