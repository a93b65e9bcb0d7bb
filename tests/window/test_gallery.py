"""Real-window test of the entity gallery (test builds only): every drawing in English, Japanese
and German, with the built-in catalogue and the fixture, and tooltips at the window's corners.

Imports the other window tests so that one run prints one closing "N passed, N failed".
"""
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

# "section.key" on screen means a text that fell back to its key path.
KEY_PATH = re.compile(r"\b(card_type|monster|encounter|sidebar|common|game)\.[a-z_]+\b")
EDGE = 8


def window_id():
    return tw.app_window()


def shoot_window(app, name):
    app.s.async_script("const done = arguments[0];"
                       "requestAnimationFrame(() => requestAnimationFrame(() => done(1)));")
    time.sleep(0.8)
    os.makedirs(tw.SHOTS, exist_ok=True)
    subprocess.run(["import", "-window", window_id(), os.path.join(tw.SHOTS, name)], check=True)


def open_gallery(app, catalogue):
    app.s.script("history.pushState({}, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'))",
                 f"/gallery?catalogue={catalogue}")
    wait_for(lambda: app.s.script(f"return !!document.querySelector('[data-gallery={catalogue}] [data-card-preview]')"),
             f"the gallery with the {catalogue} catalogue", timeout=20)


def scroll_to(app, section):
    app.s.script("document.querySelector(arguments[0]).scrollIntoView({block: 'start'})",
                 f"[data-gallery-section={section}]")


def page_checks(app, where):
    text = app.s.script("return document.body.innerText")
    eq(KEY_PATH.findall(text), [], f"key paths in {where}")
    check(app.s.script("return !!document.querySelector('[data-testid=title-bar]')"), f"the frame stays in {where}")
    cards = app.s.script(
        "return [...document.querySelectorAll('[data-card-preview]')].map(c => ({"
        " id: c.getAttribute('data-card-preview'),"
        " cost: c.querySelector('[data-cost]')?.textContent ?? null,"
        " type: c.querySelector('[data-type-line]').textContent,"
        " name: c.querySelector('[data-card-name]').textContent,"
        " lines: c.querySelector('[data-card-description]')?.innerText ?? '',"
        " inside: (() => { const d = c.querySelector('[data-card-description]'); if (!d) return true;"
        "   const f = d.closest('foreignObject').getBoundingClientRect(), r = c.getBoundingClientRect();"
        "   return f.left >= r.left && f.right <= r.right && f.bottom <= r.bottom; })() }))")
    check(len(cards) >= 4, f"cards drawn in {where}: {cards}")
    for card in cards:
        check(card["name"], f"a name on {card['id']} in {where}")
        check(card["inside"], f"the text of {card['id']} inside its frame in {where}")
        check("{" not in card["lines"], f"no unresolved placeholder on {card['id']} in {where}: {card['lines']!r}")
        if card["id"] == "CARD.GALLERY_UNKNOWN":
            eq((card["cost"], card["type"], card["lines"]), (None, "", ""), f"the unknown card in {where}")
        else:
            check(card["type"], f"a type line on {card['id']} in {where}")
    upgraded = app.s.script("return [...document.querySelectorAll('[data-card-name]')]"
                            ".filter(n => n.textContent.endsWith('+')).map(n => n.getAttribute('fill'))")
    check(upgraded and set(upgraded) == {"#34d399"}, f"upgraded names in green in {where}: {upgraded}")
    check(app.s.script("return document.querySelectorAll('[data-paint=changed]').length") > 0,
          f"upgrade changes painted green in {where}")
    # Every picture falls back at once: no image address without a site root.
    eq(app.s.script("return document.querySelectorAll('[data-gallery] img').length"), 0, f"no picture requested in {where}")
    check(app.s.script("return document.querySelectorAll('[data-fallback]').length") >= 5, f"fallbacks in {where}")


def hover_corner(app, corner, name):
    css = f"[data-edge={corner}] .rounded"
    tw.point_at(app, css, 0.4, 0.4)
    tw.point_at(app, css)
    wait_for(lambda: app.s.script("const l = document.querySelector('[data-tooltip-layer]');"
                                  "return !!l && getComputedStyle(l).opacity === '1'"), f"the {corner} tooltip")
    box = app.s.script("const r = document.querySelector('[data-tooltip-layer]').getBoundingClientRect();"
                       "return [r.left, r.top, r.right, r.bottom, innerWidth, innerHeight]")
    left, top, right, bottom, width, height = box
    check(left >= EDGE - 0.5 and top >= EDGE - 0.5 and right <= width - EDGE + 0.5 and bottom <= height - EDGE + 0.5,
          f"the {corner} tooltip inside the window: {box}")
    shoot_window(app, name)
    tw.point_at(app, "body")
    wait_for(lambda: not app.s.script("return !!document.querySelector('[data-tooltip-layer]')"),
             f"the {corner} tooltip closed")


@ui.test
def the_entity_gallery_draws_every_entity_in_three_languages():
    app = ui.start(ui.with_runs(fresh_appdata(), ui.STEAM_A))
    try:
        ui.wait_for_frame(app)
        for code in ("en", "ja", "de"):
            st.set_language(app, code)
            wait_for(lambda: app.s.script("return !!document.querySelector('[data-testid=title-bar]') && "
                                          "!!document.querySelector('[data-testid=history-page], [data-gallery], h1')"),
                     f"the frame in {code}")
            for catalogue in ("builtin", "fixture"):
                open_gallery(app, catalogue)
                where = f"{catalogue} in {code}"
                page_checks(app, where)
                for section in ("cards", "tooltip-cards", "chips"):
                    scroll_to(app, section)
                    shoot_window(app, f"gallery-{catalogue}-{code}-{section}.png")
                if catalogue == "builtin":
                    for corner in ("top-left", "top-right", "bottom-left", "bottom-right"):
                        hover_corner(app, corner, f"gallery-{code}-tooltip-{corner}.png")
    finally:
        app.close()


if __name__ == "__main__":
    tw.main()
