"""Real-window tests of the sign-in form against the local cloud stand-in, with screenshots.

The test build carries the cloud settings of cloud.env; these tests start the stand-in on that
address themselves (a private PostgreSQL 15 over a throw-away folder). The system opener is
replaced by a program that records each address and, once told to, follows it the way a
browser would, so the stand-in's provider page sends its code to the loopback listener.

Imports the other window tests, so that one run prints one closing "N passed, N failed".
"""
import json
import os
import secrets
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_window as tw  # noqa: E402
import test_webui as ui  # noqa: E402
import test_settings_ui as sui  # noqa: E402
from test_window import check, eq, fresh_appdata, wait_for  # noqa: E402

CLOUD_ENV = dict(line.split("=", 1) for line in open(os.path.join(tw.HERE, "cloud.env")).read().splitlines()
                 if line and not line.startswith("#"))
CLOUD_URL = CLOUD_ENV["VITE_VARN_CLOUD_URL"]
CLOUD_KEY = CLOUD_ENV["VITE_VARN_CLOUD_PUBLISHABLE_KEY"]
OAUTH_EMAIL = "google.player@example.org"
PASSWORD = "window-pass-1"
SESSION_KEY = "sb-127-auth-token"


class Standin:
    """cloud/standin/start.sh on the test build's address; stopped with SIGTERM."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="varn-window-cloud-")
        os.chmod(self.dir, 0o755)  # the database runs as its own user
        data = os.path.join(self.dir, "data")
        os.makedirs(data)
        self.hook_key = secrets.token_urlsafe(24)
        with open(os.open(os.path.join(data, "secrets.env"), os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
            f.write(f"STANDIN_JWT_SECRET={secrets.token_urlsafe(32)}\nSTANDIN_PUBLISHABLE_KEY={CLOUD_KEY}\n"
                    f"STANDIN_HOOK_KEY={self.hook_key}\n")
        self.out = os.path.join(self.dir, "start.out")
        env = dict(os.environ, VARN_CLOUD_DIR=data, STANDIN_PORT=CLOUD_URL.rsplit(":", 1)[1],
                   STANDIN_EMAIL_INTERVAL="0", STANDIN_OAUTH_EMAIL=OAUTH_EMAIL)
        self.proc = subprocess.Popen([os.path.join(tw.ROOT, "cloud", "standin", "start.sh")], env=env,
                                     stdout=open(self.out, "w"), stderr=subprocess.STDOUT)
        try:
            wait_for(lambda: "Local cloud ready" in open(self.out).read() or self.proc.poll() is not None,
                     "the stand-in", timeout=120)
            check(self.proc.poll() is None, "the stand-in started: " + open(self.out).read()[-2000:])
        except Exception:
            self.stop()
            raise

    def code_for(self, email, kind="signup"):
        req = urllib.request.Request(f"{CLOUD_URL}/__standin/mailbox?email={urllib.request.quote(email)}",
                                     headers={"x-standin-hook-key": self.hook_key})
        with urllib.request.urlopen(req, timeout=10) as r:
            mails = [m for m in json.load(r) if m["kind"] == kind]
        check(mails, f"a {kind} code mailed to {email}")
        return mails[-1]["code"]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(60)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        subprocess.run(["rm", "-rf", self.dir], check=False)


class Opener:
    """An xdg-open that records each address and follows it once `follow` is set."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="varn-opener-")
        self.log = os.path.join(self.dir, "opened")
        self.flag = os.path.join(self.dir, "follow")
        path = os.path.join(self.dir, "xdg-open")
        with open(path, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.log}"\n'
                    f'[ -f "{self.flag}" ] && exec {sys.executable} -c '
                    '"import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=20).read()" "$1"\n'
                    'exit 0\n')
        os.chmod(path, 0o755)

    def follow(self, on=True):
        if on:
            open(self.flag, "w").close()
        elif os.path.exists(self.flag):
            os.remove(self.flag)

    def reset(self):
        if os.path.exists(self.log):
            os.remove(self.log)

    def opened(self):
        return open(self.log).read().split() if os.path.exists(self.log) else []


def start_app(opener):
    appdata = ui.with_runs(fresh_appdata(), ui.STEAM_A)
    return tw.App(appdata, **ui.ENGLISH, PATH=opener.dir + os.pathsep + os.environ["PATH"]), appdata


def js(app, source, *args):
    return app.s.script(source, *args)


def el(app, css):
    return sui.find(app, css)


def type_into(app, css, text):
    eid = next(iter(el(app, css).values()))
    app.s.call("POST", f"/element/{eid}/value", {"text": text})


def open_account(app, code):
    ui.wait_for_frame(app)
    if code != "en":
        sui.set_language(app, code)
    # The sidebar may still be rendering its parts; the click is retried until the route moves.
    def clicked():
        app.s.click(app.s.find('a[href="/account"]'))
        return js(app, "return location.pathname") == "/account"
    wait_for(clicked, "route /account")
    wait_for(lambda: js(app, "return !!document.querySelector('input[type=email]')"),
             "the sign-in form (a test build without the settings of tests/window/cloud.env shows none)", timeout=20)


def shot(app, name):
    sui.no_key_paths(app, name)
    sui.shoot_from_top(app, name)


def signed_in_as(app):
    return js(app, "const e = document.querySelector('[data-testid=signed-in-as]'); return e && e.textContent")


def sign_up_with_code(standin, opener, code):
    email = f"window-{code}-{int(time.time())}@example.org"
    app, appdata = start_app(opener)
    try:
        open_account(app, code)
        shot(app, f"signin-login-{code}.png")
        # "Create one" is the last line's link.
        app.s.click(app.s.call("POST", "/element", {"using": "xpath", "value": "(//form/following::p/button)[last()]"}))
        wait_for(lambda: js(app, "return !document.querySelector('input[type=checkbox]')"), "the sign-up mode")
        type_into(app, "input[type=email]", email)
        type_into(app, "input[type=password]", PASSWORD)
        shot(app, f"signin-signup-{code}.png")
        app.s.click(el(app, "button[type=submit]"))
        wait_for(lambda: js(app, "return document.querySelectorAll('input[inputmode=numeric]').length") == 8,
                 "the code step with eight boxes")
        check(email in js(app, "return document.body.innerText"), "the prompt names the address")
        mailed = standin.code_for(email)
        boxes = app.s.call("POST", "/elements", {"using": "css selector", "value": "input[inputmode=numeric]"})
        for box, digit in list(zip(boxes, mailed))[:7]:
            app.s.call("POST", f"/element/{next(iter(box.values()))}/value", {"text": digit})
        wait_for(lambda: js(app, "return document.activeElement === document.querySelectorAll('input[inputmode=numeric]')[7]"),
                 "the focus on the last box")
        shot(app, f"signin-code-{code}.png")
        app.s.call("POST", f"/element/{next(iter(boxes[7].values()))}/value", {"text": mailed[7]})
        wait_for(lambda: signed_in_as(app) == email, "signed in with the new account", timeout=20)
        stored = json.loads(js(app, f"return localStorage.getItem('{SESSION_KEY}')"))
        eq(stored["user"]["email"], email, "the stored session's user")
        # The session is mirrored to the native backup, so it survives a wiped web view.
        backup = ui.app_file(appdata, "local_storage.json")
        wait_for(lambda: SESSION_KEY in json.load(open(backup)), "the session in local_storage.json")
        shot(app, f"signin-signed-up-{code}.png")
        logs = js(app, "return localStorage.getItem('varn_logs') || ''")
        for secret in (stored["access_token"], stored["refresh_token"], mailed):
            check(secret not in logs, "no session data in the persistent log")
    finally:
        app.close()


def google_with_cancel(opener, code):
    app, _ = start_app(opener)
    try:
        open_account(app, code)
        opener.reset()
        opener.follow(False)
        app.s.click(el(app, 'button:has(path[fill="#4285F4"])'))
        wait_for(lambda: len(opener.opened()) == 1, "the provider's address opened")
        url = urllib.parse.urlparse(opener.opened()[0])
        query = urllib.parse.parse_qs(url.query)
        eq(f"{url.scheme}://{url.netloc}{url.path}", f"{CLOUD_URL}/auth/v1/authorize", "authorisation address")
        eq((query["provider"], query["redirect_to"]), (["google"], ["http://127.0.0.1:17170"]), "provider and redirect")
        # While waiting every button is disabled except Cancel.
        enabled = js(app, "return [...document.querySelectorAll('button')].filter(b => !b.disabled && b.closest('.max-w-sm'))"
                          ".map(b => b.textContent)")
        eq(len(enabled), 1, f"one enabled button while waiting: {enabled}")
        shot(app, f"signin-google-wait-{code}.png")
        app.s.click(app.s.call("POST", "/element", {"using": "xpath",
                                                    "value": "//div[contains(@class,'max-w-sm')]//button[not(@disabled)]"}))
        wait_for(lambda: js(app, "const a = document.querySelector('[role=alert]'); return a && a.textContent"),
                 "the cancel message")
        check(js(app, "return !document.querySelector('.max-w-sm button:disabled')"), "the form is free again")
        shot(app, f"signin-google-cancelled-{code}.png")

        opener.follow(True)
        app.s.click(el(app, 'button:has(path[fill="#4285F4"])'))
        wait_for(lambda: signed_in_as(app) == OAUTH_EMAIL, "signed in through the browser", timeout=30)
        eq(len(opener.opened()), 2, "addresses opened")
        eq(js(app, f"return localStorage.getItem('{SESSION_KEY}-code-verifier')"), None, "the verifier is used up")
        stored = json.loads(js(app, f"return localStorage.getItem('{SESSION_KEY}')"))
        logs = js(app, "return localStorage.getItem('varn_logs') || ''")
        for secret in (stored["access_token"], stored["refresh_token"]):
            check(secret not in logs, "no session data in the persistent log after the exchange")
        shot(app, f"signin-google-done-{code}.png")
    finally:
        app.close()



if os.path.exists("/usr/lib/postgresql/15/bin/initdb"):
    @ui.test
    def sign_up_with_the_mailed_code_and_sign_in_with_google_through_the_loopback_listener():
        standin = Standin()
        opener = Opener()
        try:
            for code in ("en", "de"):
                sign_up_with_code(standin, opener, code)
                google_with_cancel(opener, code)
        finally:
            standin.stop()
            subprocess.run(["rm", "-rf", opener.dir], check=False)
else:
    print("sign-in window tests: skipped, PostgreSQL 15 is missing (tools/setup.sh installs it)")


if __name__ == "__main__":
    tw.main()
