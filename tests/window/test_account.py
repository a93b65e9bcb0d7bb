"""Real-window tests of the cloud account against the local stand-in, with screenshots:
onboarding (handle, then "anonymous"), the upload progress in the sidebar, the account page
and a bug report with a screenshot, in English and German."""
import base64
import json
import os
import subprocess
import sys
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_window as tw  # noqa: E402
import test_webui as ui  # noqa: E402
import test_signin as si  # noqa: E402
from test_window import check, eq, fresh_appdata, wait_for  # noqa: E402

RUNS = 60  # enough for the sidebar's progress to stay on screen for a picture
PASSWORD = "account-pass-1"


def cloud(method, path, body=None, token=None, hook_key=None):
    headers = {"apikey": si.CLOUD_KEY, "content-type": "application/json"}
    if token:
        headers["authorization"] = f"Bearer {token}"
    if hook_key:
        headers["x-standin-hook-key"] = hook_key
    data = json.dumps(body).encode() if body is not None else None
    req = urllib.request.Request(si.CLOUD_URL + path, data=data, headers=headers, method=method)
    with urllib.request.urlopen(req, timeout=20) as r:
        text = r.read()
    return json.loads(text) if text else None


def new_account(standin, email):
    cloud("POST", "/auth/v1/signup", {"email": email, "password": PASSWORD})
    cloud("POST", "/auth/v1/verify", {"type": "signup", "email": email, "token": standin.code_for(email)})


def js(app, source, *args):
    return app.s.script(source, *args)


def shot(app, name):
    si.shot(app, name)


def sign_in(app, email):
    si.type_into(app, "input[type=email]", email)
    si.type_into(app, "input[type=password]", PASSWORD)
    app.s.click(si.el(app, "button[type=submit]"))


def onboarding(app, handle, code):
    wait_for(lambda: js(app, "return !!document.querySelector('[data-testid=onboarding] input')"),
             "the onboarding dialog at the handle step", timeout=20)
    si.type_into(app, "[data-testid=onboarding] input", handle)
    wait_for(lambda: js(app, "return !!document.querySelector('[data-testid=onboarding] .text-emerald-400')"),
             "the handle reported available")
    shot(app, f"account-onboarding-handle-{code}.png")
    app.s.click(si.el(app, "[data-testid=onboarding] button[type=submit]"))
    app.s.click(si.el(app, "[data-testid=onboarding] label:has(input[value=anonymous])"))
    wait_for(lambda: js(app, "return document.querySelector('[data-testid=onboarding] input[value=anonymous]').checked"),
             "anonymous chosen")
    shot(app, f"account-onboarding-mode-{code}.png")
    # Every progress text the sidebar shows from here on.
    js(app, "window.__progress = []; new MutationObserver(() => {"
            " const m = document.querySelector('[data-testid=sidebar]').innerText.match(/\\d+\\/\\d+/);"
            " if (m && window.__progress.at(-1) !== m[0]) window.__progress.push(m[0]); })"
            ".observe(document.body, {subtree: true, childList: true, characterData: true})")
    app.s.click(si.el(app, "[data-testid=onboarding] button"))


def upload_progress(app, code):
    wait_for(lambda: js(app, "return window.__progress.length > 0"), "the sidebar's progress", timeout=20)
    shot(app, f"account-upload-progress-{code}.png")
    wait_for(lambda: len(json.loads(js(app, "return localStorage.getItem('varn_uploaded_runs') || '[]'"))) == RUNS,
             "every run uploaded", timeout=60)
    seen = js(app, "return window.__progress")
    check(all(s.endswith(f"/{RUNS}") for s in seen), f"progress counts against {RUNS}: {seen[:5]}")
    session = json.loads(js(app, f"return localStorage.getItem('{si.SESSION_KEY}')"))
    rows = cloud("GET", "/rest/v1/runs?select=visibility", token=session["access_token"])
    eq(sorted({r["visibility"] for r in rows}), ["anonymous"], "the rows' visibility")
    eq(len(rows), RUNS, "rows in the table")


def account_page(app, handle, code):
    app.s.click(app.s.find('a[href="/account"]'))
    wait_for(lambda: js(app, "const e = document.querySelector('[data-testid=display-name]'); return e && e.textContent")
             == handle, "the account page with the handle")
    app.s.click(si.el(app, "[data-testid=profile-view] button:has(svg.lucide-refresh-cw)"))
    wait_for(lambda: js(app, "return !!document.querySelector('[data-testid=sync-result]')"), "the sync result")
    check(str(RUNS) in js(app, "return document.querySelector('[data-testid=sync-result]').textContent"),
          "the manual sync finds every run already synced")
    shot(app, f"account-page-{code}.png")


def bug_report(app, standin, picture, code):
    app.s.click(si.el(app, "[data-testid=title-bar] button:has(svg.lucide-bug)"))
    si.type_into(app, "[role=dialog] textarea", f"Window test report ({code})")
    # The system file picker cannot be driven here; the picked file arrives the way the picker hands it over.
    data = base64.b64encode(open(picture, "rb").read()).decode()
    js(app, "const bytes = Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0));"
            "const dt = new DataTransfer(); dt.items.add(new File([bytes], arguments[1], {type: 'image/png'}));"
            "const input = document.querySelector('[data-testid=screenshot-picker]');"
            "input.files = dt.files; input.dispatchEvent(new Event('change', {bubbles: true}));",
       data, os.path.basename(picture))
    wait_for(lambda: js(app, "const i = document.querySelector('[role=dialog] img'); return !!i && i.naturalWidth > 0"),
             "the screenshot's thumbnail")
    eq(js(app, "const s = document.querySelector('[role=dialog] select'); return s.options[s.selectedIndex].text"),
       {"en": "Other", "de": "Sonstiges"}[code], "the category shown")
    context = js(app, "return document.querySelector('[data-testid=bug-context]').innerText")
    check(code in context and "?" not in context.splitlines()[-1], f"language and user in the context: {context}")
    shot(app, f"account-bug-report-{code}.png")
    app.s.click(si.el(app, "[role=dialog] button.bg-emerald-600"))
    wait_for(lambda: js(app, "return !document.querySelector('[role=dialog] textarea')"), "the report sent", timeout=20)
    shot(app, f"account-bug-sent-{code}.png")
    sent = [r for r in cloud("GET", "/__standin/requests", hook_key=standin.hook_key)
            if r["path"] == "/functions/v1/report-bug"]
    eq(sent[-1]["status"], 200, "the backend's answer to the report")


def run_in(standin, opener, code):
    stamp = int(time.time())
    email, handle = f"account-{code}-{stamp}@example.org", f"Win{code}{stamp % 100000}"
    new_account(standin, email)
    appdata = ui.with_runs(fresh_appdata(), ui.STEAM_A, count=RUNS)
    app = tw.App(appdata, **ui.ENGLISH, PATH=opener.dir + os.pathsep + os.environ["PATH"])
    try:
        si.open_account(app, code)
        sign_in(app, email)
        onboarding(app, handle, code)
        upload_progress(app, code)
        account_page(app, handle, code)
        bug_report(app, standin, os.path.join(tw.SHOTS, f"account-page-{code}.png"), code)
    finally:
        app.close()


if os.path.exists("/usr/lib/postgresql/15/bin/initdb"):
    @ui.test
    def onboarding_upload_progress_account_page_and_bug_report_in_english_and_german():
        standin = si.Standin()
        opener = si.Opener()
        try:
            for code in ("en", "de"):
                # Both languages upload the same generated runs; rows are unique across accounts.
                cloud("POST", "/__standin/reset", hook_key=standin.hook_key)
                run_in(standin, opener, code)
        finally:
            standin.stop()
            subprocess.run(["rm", "-rf", opener.dir], check=False)
else:
    print("account window tests: skipped, PostgreSQL 15 is missing (tools/setup.sh installs it)")


if __name__ == "__main__":
    tw.main()
