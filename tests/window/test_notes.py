"""Real-window test of run notes against the local stand-in, signed in and public: a note
with a card picked after "@" is saved, shows with a chip on the run page and as a marker with
its tooltip in the history, and the share button copies the site's link; English and Chinese."""
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_window as tw  # noqa: E402
import test_webui as ui  # noqa: E402
import test_signin as si  # noqa: E402
import test_account as ac  # noqa: E402
from test_run_detail import hover  # noqa: E402
from test_window import check, eq, fresh_appdata, wait_for  # noqa: E402

RUNS = 4
SITE = "https://varn.example.invalid"  # the test build's web site address (no trailing "/")
ENTER = "\ue007"


def js(app, source, *args):
    return app.s.script(source, *args)


def onboard_public(app, handle):
    wait_for(lambda: js(app, "return !!document.querySelector('[data-testid=onboarding] input')"),
             "the onboarding dialog at the handle step", timeout=20)
    si.type_into(app, "[data-testid=onboarding] input", handle)
    wait_for(lambda: js(app, "return !!document.querySelector('[data-testid=onboarding] .text-emerald-400')"),
             "the handle reported available")
    app.s.click(si.el(app, "[data-testid=onboarding] button[type=submit]"))
    app.s.click(si.el(app, "[data-testid=onboarding] label:has(input[value=public])"))
    wait_for(lambda: js(app, "return document.querySelector('[data-testid=onboarding] input[value=public]').checked"),
             "public chosen")
    app.s.click(si.el(app, "[data-testid=onboarding] button"))
    wait_for(lambda: len(json.loads(js(app, "return localStorage.getItem('varn_uploaded_runs') || '[]'"))) == RUNS,
             "every run uploaded", timeout=60)


def open_first_run(app):
    app.s.click(app.s.find('a[href="/"]'))
    wait_for(lambda: js(app, "return !!document.querySelector('tr[data-ts]')"), "the history's rows", timeout=20)
    run_id = js(app, "return document.querySelector('tr[data-ts]').dataset.ts")
    app.s.click(app.s.find(f"tr[data-ts='{run_id}'] td"))
    wait_for(lambda: js(app, "return !!document.querySelector('[data-testid=run-notes-block]')"),
             "the notes block of an uploaded run", timeout=20)
    return run_id


def write_note(app, code):
    app.s.click(si.el(app, "[data-testid=run-notes-block][data-state=empty]"))
    wait_for(lambda: js(app, "return !!document.querySelector('[data-notes-editor]')"), "the editor", timeout=20)
    si.type_into(app, "[data-notes-editor]", "Strong start with @bas")
    wait_for(lambda: js(app, "return !!document.querySelector('[data-mention-list] [aria-selected=true]')"),
             "the mention picker")
    picked = js(app, "return document.querySelector('[data-mention-list] [aria-selected=true]').textContent")
    ui.shoot(app, f"notes-picker-{code}.png")
    si.type_into(app, "[data-notes-editor]", ENTER)
    wait_for(lambda: js(app, "return !!document.querySelector('[data-mention-chip=card]')"), "the card chip in the editor")
    app.s.click(si.el(app, "[data-notes-save]"))
    wait_for(lambda: js(app, "return !!document.querySelector('[data-testid=run-notes-block][data-state=notes] "
                             "[data-entity-chip=card]')"), "the saved note with its chip", timeout=20)
    return picked


def share(app):
    js(app, "window.__copied = []; const write = navigator.clipboard.writeText.bind(navigator.clipboard);"
            "navigator.clipboard.writeText = t => { window.__copied.push(t); return write(t); };")
    app.s.click(si.el(app, "[data-testid=share-run]"))
    wait_for(lambda: js(app, "return document.querySelector('[data-testid=share-run] .lucide-check-check') !== null"),
             "the copied state")
    return js(app, "return window.__copied")


def run_in(standin, opener, code):
    stamp = int(time.time())
    email, handle = f"notes-{code}-{stamp}@example.org", f"Note{code}{stamp % 100000}"
    ac.new_account(standin, email)
    app = tw.App(ui.with_runs(fresh_appdata(), ui.STEAM_A, count=RUNS), **ui.ENGLISH,
                 PATH=opener.dir + os.pathsep + os.environ["PATH"])
    try:
        si.open_account(app, code)
        ac.sign_in(app, email)
        onboard_public(app, handle)
        run_id = open_first_run(app)
        picked = write_note(app, code)
        session = json.loads(js(app, f"return localStorage.getItem('{si.SESSION_KEY}')"))
        rows = ac.cloud("GET", "/rest/v1/runs?select=id,short_id,notes,start_time&notes=not.is.null",
                        token=session["access_token"])
        eq(len(rows), 1, "rows with notes")
        row = rows[0]
        check(row["notes"].startswith("Strong start with @[") and "](card:CARD." in row["notes"],
              f"the stored note holds the written mention: {row['notes']!r}")
        check(row["notes"].split("@[")[1].split("]")[0] in picked, f"the label is the picked name: {picked!r}")
        copied = share(app)
        share_id = row["short_id"] or row["id"]
        eq(copied, [f"{SITE}/runs/{share_id}"], "the copied share link")
        check("//runs" not in copied[0], "no '//' in the link")
        ui.shoot(app, f"notes-run-page-{code}.png")
        app.s.click(app.s.find('a[href="/"]'))
        wait_for(lambda: js(app, f"return !!document.querySelector(\"tr[data-ts='{run_id}'] .lucide-sticky-note\")"),
                 "the note marker in the date cell", timeout=20)
        cell = f"tr[data-ts='{run_id}'] td"
        hover(app, cell)
        # A hover that arrived while the page was busy may be lost: every two seconds without
        # the tooltip, the pointer leaves the row and comes back.
        last = [time.time()]

        def tooltip_shown():
            if js(app, "return !!document.querySelector('[data-notes-tooltip] [data-entity-chip=card]')"):
                return True
            if time.time() - last[0] > 2:
                hover(app, "[data-testid=title-bar]")
                hover(app, cell)
                last[0] = time.time()
            return False
        wait_for(tooltip_shown, "the notes tooltip with the chip", timeout=20, report=lambda: tw.pointer_report(app))
        ui.shoot(app, f"notes-history-tooltip-{code}.png")
        tw.point_at(app, "[data-testid=title-bar]")
    finally:
        app.close()


if os.path.exists("/usr/lib/postgresql/15/bin/initdb"):
    @ui.test
    def a_note_with_a_card_mention_shows_on_the_run_page_and_in_the_history_with_its_share_link():
        standin = si.Standin()
        opener = si.Opener()
        try:
            for code in ("en", "zh"):
                ac.cloud("POST", "/__standin/reset", hook_key=standin.hook_key)
                run_in(standin, opener, code)
        finally:
            standin.stop()
            subprocess.run(["rm", "-rf", opener.dir], check=False)
else:
    print("notes window tests: skipped, PostgreSQL 15 is missing (tools/setup.sh installs it)")


if __name__ == "__main__":
    tw.main()
