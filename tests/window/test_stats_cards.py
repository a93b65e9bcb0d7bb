"""Real-window tests of the cards and relics tabs on 1,000 generated runs with the real catalogue."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_window as tw  # noqa: E402
import test_webui as ui  # noqa: E402
import test_settings_ui as st  # noqa: E402
import test_stats_ui as su  # noqa: E402
from test_window import check, eq, fresh_appdata, wait_for  # noqa: E402

RAW_ID = re.compile(r"\b(CARD|RELIC|POTION|CHARACTER)\.[A-Z_]{3,}\b")

# The rows of one table: its row keys and the text of every cell.
ROWS = """
return [...document.querySelectorAll(`[data-grid=${arguments[0]}] tbody tr`)].map(tr => ({
  id: tr.getAttribute('data-card-row') || tr.getAttribute('data-relic-row') || tr.getAttribute('data-potion-row'),
  sub: tr.className.includes('opacity-50'),
  cells: [...tr.querySelectorAll('td')].map(td => td.innerText.trim()),
}));
"""

# Table cells that stick out of their table's scroll box (a column cut off).
CLIPPED = """
const out = [];
for (const box of document.querySelectorAll('[data-grid-scroll]')) {
  const right = box.getBoundingClientRect().right;
  for (const cell of box.querySelectorAll('th, td')) {
    if (cell.getBoundingClientRect().right > right + 1) out.push(box.closest('[data-grid]').dataset.grid + ': ' + cell.innerText);
  }
}
return out.slice(0, 5);
"""


def rows(app, grid):
    return app.s.script(ROWS, grid)


def number(text):
    """The leading figure of a cell ("41.7%" or "41.7%(+3.0)" reads 41.7; "—" reads None)."""
    m = re.match(r"[↑↓]?([+-]?\d+(?:\.\d+)?)", text)
    return float(m.group(1)) if m else None


def open_tab(app, label, testid):
    # A card tooltip left open by the pointer would take the click. A hover that arrived
    # while the page was busy may have moved nothing: move again until the tooltip is gone.
    spots = [0.5, 0.4]

    def closed():
        if not app.s.script("return !!document.querySelector('[data-card-preview]')"):
            return True
        spots.reverse()
        su.hover(app, "[data-testid=title-bar]", spots[0], 0.5)
        return False
    su.hover(app, "[data-testid=title-bar]", 0.5, 0.5)
    wait_for(closed, "no tooltip left open")
    app.s.click(st.xpath(app, f"//button[@role='tab'][text()='{label}']"))
    st.find(app, f"[data-testid={testid}]")


def table_drawn(app, grid, what):
    su.scroll_into_view(app, f"[data-table={grid}]" if app.s.script(
        f"return !!document.querySelector('[data-table={grid}]')") else f"[data-grid={grid}]")
    wait_for(lambda: len(rows(app, grid)) > 0 and rows(app, grid)[0]["id"], f"{what} drawn", timeout=30)
    return rows(app, grid)


def sort_by(app, grid, field):
    # The page's sticky header would take a click on a header cell scrolled under it.
    su.scroll_into_view(app, f"[data-grid={grid}] th[data-sort-field={field}]")
    app.s.click(app.s.find(f"[data-grid={grid}] th[data-sort-field={field}]"))
    return app.s.script(f"return document.querySelector('[data-grid={grid}] th[data-sort-field={field}]').getAttribute('aria-sort')")


def column(table, index, primaries_only=True):
    return [number(r["cells"][index]) for r in table if not (primaries_only and r["sub"])]


def ordered(values, descending):
    known = [v if v is not None else 0 for v in values]
    return known == sorted(known, reverse=descending)


def card_search_box(app, grid):
    """The search box of the frame that holds the table."""
    return app.s.script(
        "const g = document.querySelector(`[data-grid=${arguments[0]}]`);"
        "let f = g; while (f && !f.querySelector('input[type=text]')) f = f.parentElement;"
        "return f && f.querySelector('input[type=text]')", grid)


def type_into(app, element, text):
    """Replaces the field's text with keystrokes (backspaces, then the text), as a user would."""
    eid = next(iter(element.values()))
    old = app.s.script("return arguments[0].value", element)
    keys = "\ue003" * len(old) + text
    if keys:
        app.s.call("POST", f"/element/{eid}/value", {"text": keys})


def card_tooltip(app, what):
    """Hovers the first card name of the pick-rate table until its card tooltip shows."""
    css = "[data-grid=card-pick-rates] tbody tr [data-card-name]"
    su.scroll_into_view(app, css)

    def shown():
        if app.s.script("return !!document.querySelector('[data-card-preview]')"):
            return True
        su.hover(app, css, 0.3, 0.5)
        su.hover(app, css, 0.5, 0.5)
        return False
    wait_for(shown, f"card tooltip ({what})", timeout=15, report=lambda: tw.pointer_report(app))
    return app.s.script("return document.querySelector('[data-card-preview]').getAttribute('data-card-preview')")


def no_raw_ids(app, where):
    eq(RAW_ID.findall(app.s.script("return document.querySelector('main')?.innerText ?? document.body.innerText")), [],
       f"raw ids on {where}")


def cards_tab_checks(app, lang, tab_label, summary):
    open_tab(app, tab_label, "cards-tab")
    su.scroll_into_view(app, "[data-chart=deck-size]")
    wait_for(lambda: app.s.script("const c = document.querySelector('[data-chart=deck-size]');"
                                  "return !!c && !c.querySelector('[data-chart-loading]') && !!c.querySelector('svg.recharts-surface')"),
             f"deck sizes drawn ({lang})", timeout=30)
    picks = table_drawn(app, "card-pick-rates", f"pick rates ({lang})")
    check(ordered(column(picks, 2), True), f"pick rates sorted by offers at first ({lang})")
    # Every base card with three offers or more and a catalogue type: the shown offers are the summary's sums.
    offered = {}
    for r in summary["card_picks"]:
        if not r["upgraded"]:
            offered[r["card_id"]] = offered.get(r["card_id"], 0) + r["offered"]
    for r in picks:
        if not r["sub"] and r["cells"][0] and not r["cells"][0].endswith("+"):
            eq(number(r["cells"][2]), offered[r["id"]], f"offers of {r['id']} ({lang})")
    correlation = table_drawn(app, "card-correlation", f"correlation ({lang})")
    check(ordered(column(correlation, 3), True), f"correlation sorted by delta at first ({lang})")
    su.no_key_paths(app, f"cards tab ({lang})")
    no_raw_ids(app, f"cards tab ({lang})")
    clipped = app.s.script(CLIPPED)
    if clipped:
        ui.shoot(app, f"stats-cards-clipped-{lang}.png")
    eq(clipped, [], f"tables wider than their frame ({lang})")
    return picks


@ui.test
def cards_and_relics_tabs_in_english_and_korean_sorted_searched_with_card_tooltips():
    app = ui.start(su.with_many_runs(fresh_appdata()))
    try:
        su.wait_for_frame(app)
        st.go(app, "/stats")
        ok, summary = app.s.invoke("get_stats_summary", {"filter": {"game_mode": ["standard"]}})
        eq(ok, "ok", "summary")

        picks = cards_tab_checks(app, "en", "Cards", summary)
        st.shoot_from_top(app, "stats-cards-en.png")

        # Two columns: pick rate (descending, then ascending), then the correlation's in-wins share.
        eq(sort_by(app, "card-pick-rates", "pick_rate"), "descending", "pick rate sorted")
        check(ordered(column(rows(app, "card-pick-rates"), 4), True), "pick rates descending")
        eq(sort_by(app, "card-pick-rates", "pick_rate"), "ascending", "pick rate reversed")
        check(ordered(column(rows(app, "card-pick-rates"), 4), False), "pick rates ascending")
        su.scroll_into_view(app, "[data-grid=card-pick-rates]")
        ui.shoot(app, "stats-cards-sorted-en.png")
        eq(sort_by(app, "card-correlation", "winPct"), "descending", "in wins sorted")
        check(ordered(column(rows(app, "card-correlation"), 1), True), "in-wins shares descending")
        eq(sort_by(app, "card-correlation", "name"), "descending", "names sorted")

        # A search for the first card's name keeps it.
        first = next(r for r in picks if not r["sub"])
        name = first["cells"][0].rstrip("+")
        su.scroll_into_view(app, "[data-grid=card-pick-rates]")
        su.hover(app, "[data-grid=card-pick-rates]", 0.5, 0.2)
        type_into(app, card_search_box(app, "card-pick-rates"), name)
        wait_for(lambda: first["id"] in [r["id"] for r in rows(app, "card-pick-rates")]
                 and len(rows(app, "card-pick-rates")) < len(picks), f"search for {name!r}")
        ui.shoot(app, "stats-cards-search-en.png")
        type_into(app, card_search_box(app, "card-pick-rates"), "")
        wait_for(lambda: len(rows(app, "card-pick-rates")) == len(picks), "every row back after the search is emptied")

        shown = card_tooltip(app, "en")
        check(shown.startswith("CARD."), f"card tooltip for {shown!r}")
        ui.shoot(app, "stats-card-tooltip-en.png")

        open_tab(app, "Relics & Potions", "relics-tab")
        relics = table_drawn(app, "relic-winrate", "relic win rates")
        # Deltas under five runs read "—" but sort by their value: the difference of the two shares.
        deltas = [number(r["cells"][2]) - number(r["cells"][3]) for r in relics]
        check(all(a >= b - 0.11 for a, b in zip(deltas, deltas[1:])), "relics sorted by delta at first")
        potions = table_drawn(app, "potion-stats", "potion statistics")
        eq(len(potions), len(summary["potion_stats"]), "one potion row per potion")
        for r in potions:
            p = next(p for p in summary["potion_stats"] if p["potion_id"] == r["id"])
            eq([number(c) for c in (r["cells"][1], r["cells"][2], r["cells"][4])],
               [p["obtained"], p["used"], p["obtained"] - p["used"]], f"potion {r['id']}")
        eq(sort_by(app, "relic-winrate", "lossPct"), "descending", "relics by in-losses")
        check(ordered(column(rows(app, "relic-winrate"), 3), True), "in-losses descending")
        su.no_key_paths(app, "relics tab")
        no_raw_ids(app, "relics tab")
        st.shoot_from_top(app, "stats-relics-en.png")

        st.set_language(app, "ko")
        wait_for(lambda: app.s.script("return location.pathname") == "/stats", "statistics page in ko", timeout=20)
        cards_tab_checks(app, "ko", "카드", summary)
        wait_for(lambda: "카드 선택률 (최소 3회 제시)" in st.texts(app, "[data-testid=cards-tab] h3"), "Korean table titles")
        eq(sort_by(app, "card-pick-rates", "picked"), "descending", "picked sorted (ko)")
        check(ordered(column(rows(app, "card-pick-rates"), 3), True), "picks descending (ko)")
        card_tooltip(app, "ko")
        ui.shoot(app, "stats-card-tooltip-ko.png")
        st.shoot_from_top(app, "stats-cards-ko.png")
        open_tab(app, "유물 및 포션", "relics-tab")
        table_drawn(app, "relic-winrate", "relic win rates (ko)")
        table_drawn(app, "potion-stats", "potion statistics (ko)")
        wait_for(lambda: "포션 통계" in st.texts(app, "[data-testid=relics-tab] h3"), "Korean potion title")
        su.no_key_paths(app, "relics tab (ko)")
        no_raw_ids(app, "relics tab (ko)")
        st.shoot_from_top(app, "stats-relics-ko.png")
    finally:
        app.close()


if __name__ == "__main__":
    tw.main()
