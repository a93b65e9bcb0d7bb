"""Real-window test of the statistics page's runs tab on 1,000 generated runs, with screenshots."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_window as tw  # noqa: E402
import test_webui as ui  # noqa: E402
import test_settings_ui as st  # noqa: E402
import test_stats_ui as su  # noqa: E402
from test_window import check, eq, fresh_appdata, wait_for  # noqa: E402

RUN_CHARTS = ("causes-of-death", "damage-taken", "deaths-by-act", "death-hp", "hp-by-act", "gold-by-act", "run-duration")

# Raw entity ids that a chart shows instead of a name.
RAW_ID = re.compile(r"\b(ENCOUNTER|EVENT|MONSTER|ACT|CARD|RELIC)\.[A-Z0-9_]+\b")

# A chart is drawn when it left its loading frame and shows its surface (the damage list is rows).
RUNS_STATE = """
const tab = document.querySelector('[data-testid=runs-tab]');
if (!tab) return null;
const charts = [...tab.querySelectorAll('[data-chart]')];
return {
  charts: charts.length,
  loading: tab.querySelectorAll('[data-chart-loading], [data-skeleton]').length,
  drawn: charts.filter(c => c.querySelector('svg.recharts-surface .recharts-layer, [data-testid=damage-row]')).map(c => c.dataset.chart),
  slices: tab.querySelectorAll('[data-chart=causes-of-death] .recharts-pie-sector path').length,
  labels: tab.querySelectorAll('[data-testid=donut-label]').length,
};
"""

# Texts of the runs charts that stick out of their card.
CLIPPED = """
const out = [];
for (const chart of document.querySelectorAll('[data-testid=runs-tab] [data-chart]')) {
  const card = chart.getBoundingClientRect();
  for (const t of chart.querySelectorAll('svg text, h3')) {
    if (!t.textContent.trim()) continue;
    const r = t.getBoundingClientRect();
    if (r.left < card.left - 1 || r.right > card.right + 1 || r.top < card.top - 1 || r.bottom > card.bottom + 1)
      out.push(chart.dataset.chart + ': ' + t.textContent);
  }
}
return out;
"""


def runs_drawn(app, what):
    st.find(app, "[data-testid=runs-tab]")
    for chart in RUN_CHARTS:
        su.scroll_into_view(app, f"[data-chart={chart}]")
        wait_for(lambda: app.s.script(
            "const c = document.querySelector(arguments[0]); return !!c && !c.querySelector('[data-chart-loading]')",
            f"[data-chart={chart}]"), f"{chart} out of its loading frame ({what})", timeout=30)
    wait_for(lambda: (lambda s: s and s["loading"] == 0 and sorted(s["drawn"]) == sorted(RUN_CHARTS) and s["slices"] > 0)(
        app.s.script(RUNS_STATE)), f"every runs chart drawn ({what})", timeout=30)
    time.sleep(1.6)
    eq(app.s.script(CLIPPED), [], f"runs chart texts outside their card ({what})")
    text = app.s.script("return document.querySelector('[data-testid=runs-tab]').innerText")
    eq(RAW_ID.findall(text), [], f"raw ids on the runs tab ({what})")
    return app.s.script(RUNS_STATE)


def shoot_charts(app, prefix):
    """The tab in four pictures, from the donut down to the run durations."""
    for chart, name in (("causes-of-death", "top"), ("deaths-by-act", "acts"), ("hp-by-act", "middle"),
                        ("run-duration", "bottom")):
        # The chart's top just under the page's sticky header.
        app.s.script("const c = document.querySelector(arguments[0]); c.scrollIntoView({block: 'start'});"
                     "let s = c.parentElement; while (s && s.scrollHeight <= s.clientHeight) s = s.parentElement;"
                     "s?.scrollBy(0, -document.querySelector('[data-testid=stats-header]').offsetHeight - 8)",
                     f"[data-chart={chart}]")
        time.sleep(0.3)
        ui.shoot(app, f"{prefix}-{name}.png")


# Where slice i's middle lies in the donut's box, as fractions of the box: its leader line
# starts just beyond the ring on the slice's middle angle, on the way out from the centre.
SLICE_POINT = """
const box = document.querySelector('[data-testid=causes-of-death]').getBoundingClientRect();
const line = document.querySelectorAll('[data-testid=donut-label] polyline')[arguments[0]];
const [x, y] = line.getAttribute('points').split(' ')[0].split(',').map(Number);
const cx = box.width / 2, cy = box.height / 2, k = 92.5 / 119;
return [(cx + (x - cx) * k) / box.width, (cy + (y - cy) * k) / box.height];
"""
# The drawing layer over the donut covers its box and lets the pointer through to the slices.
DONUT_BOX = "[data-chart=causes-of-death] [data-testid=donut-overlay]"


def slice_tooltip(app, index):
    su.scroll_into_view(app, "[data-chart=causes-of-death]")
    dx, dy = app.s.script(SLICE_POINT, index)
    return su.tooltip_on(app, DONUT_BOX, f"slice {index}", dx, dy)


def click_slice(app, index):
    su.scroll_into_view(app, "[data-chart=causes-of-death]")
    dx, dy = app.s.script(SLICE_POINT, index)
    su.real_click(app, DONUT_BOX, dx, dy)


def killed_by_runs(runs, name):
    key = name.replace(" ", "_").upper()
    return [r for r in runs if r["killed_by"] and key in r["killed_by"]]


@ui.test
def runs_tab_in_english_and_korean_with_a_slice_drill_down():
    app = ui.start(su.with_many_runs(fresh_appdata()))
    try:
        su.wait_for_frame(app)
        st.go(app, "/stats")
        app.s.click(st.find(app, "[role=tab]:nth-child(2)"))
        wait_for(lambda: app.s.script("return location.search") == "?tab=runs", "the runs tab in the address")
        state = runs_drawn(app, "en")
        ok, summary = app.s.invoke("get_stats_summary", {"filter": {"game_mode": ["standard"]}})
        eq(ok, "ok", "summary")
        shown = min(11, len({k["name"] for k in summary["top_killed_by"]}))
        eq(state["slices"], shown, "one slice per cause, ten at most and others")
        eq(state["labels"], shown, "one label per slice")
        eq(st.texts(app, "[data-testid=runs-tab] h3").split("\n"),
           ["Causes of Death", "Damage Taken by Encounter", "Deaths by Act", "Death HP Distribution", "HP by Act",
            "Gold by Act", "Run Duration"], "chart titles")
        su.no_key_paths(app, "the runs tab")

        text = slice_tooltip(app, 0)
        check(re.search(r"\d+ deaths? \(\d+\.\d%\)", text), f"slice tooltip: {text!r}")
        ui.shoot(app, "stats-runs-tooltip-en.png")
        text = su.tooltip_on(app, "[data-chart=run-duration] svg.recharts-surface", "run durations", 0.5, 0.5)
        check(" min" in text and "Total" in text, f"duration tooltip: {text!r}")
        shoot_charts(app, "stats-runs-en")

        # The largest slice opens every cached run killed by its encounter, whatever the filter.
        ok, runs = app.s.invoke("get_all_runs")
        groups = {}
        for k in summary["top_killed_by"]:
            groups[k["name"]] = groups.get(k["name"], 0) + k["count"]
        largest = max(groups, key=lambda name: groups[name])
        wanted = killed_by_runs(runs, largest)
        first = app.s.script("return document.querySelector('[data-chart=causes-of-death] [data-testid=donut-label] tspan').textContent")
        click_slice(app, 0)
        wait_for(lambda: app.s.script("return document.querySelector('[role=dialog] [data-testid=drilldown-count]')?.textContent")
                 == f"{len(wanted)} runs", "the drill-down with the runs killed by the slice", timeout=20)
        eq(app.s.script("return document.querySelector('[role=dialog] h2').textContent"), f"Killed by — {largest}",
           "drill-down title")
        check(first, "the slice's label")
        ui.shoot(app, "stats-runs-drilldown-en.png")
        app.s.click(app.s.find("[data-testid=drilldown-backdrop]"))
        wait_for(lambda: not app.s.script("return !!document.querySelector('[role=dialog]')"), "drill-down closed")

        st.set_language(app, "ko")
        wait_for(lambda: app.s.script("return location.search") == "?tab=runs", "runs tab in ko", timeout=20)
        runs_drawn(app, "ko")
        wait_for(lambda: "사망 원인" in st.texts(app, "[data-testid=runs-tab] h3"), "Korean chart titles")
        su.no_key_paths(app, "the runs tab in ko")
        shoot_charts(app, "stats-runs-ko")
        click_slice(app, 0)
        wait_for(lambda: app.s.script("return document.querySelector('[role=dialog] h2')?.textContent")
                 == f"사망 원인: {largest}", "the Korean drill-down", timeout=20)
        ui.shoot(app, "stats-runs-drilldown-ko.png")
    finally:
        app.close()


if __name__ == "__main__":
    tw.main()
