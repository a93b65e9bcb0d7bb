"""A small WebDriver client over WebKitWebDriver's HTTP protocol (stdlib only)."""
import json
import os
import socket
import subprocess
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriverError(Exception):
    pass


class Driver:
    """Starts WebKitWebDriver; each session launches the application through it, or, with a
    target ("host:port"), attaches to an application already serving automation there."""

    def __init__(self, env=None, log=None, target=None):
        self.port = free_port()
        out = open(log, "ab") if log else subprocess.DEVNULL
        argv = ["WebKitWebDriver", f"--port={self.port}"] + ([f"--target={target}"] if target else [])
        self.proc = subprocess.Popen(argv, env=env, stdout=out, stderr=out)
        deadline = time.time() + 10
        while time.time() < deadline:
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                    return
            except OSError:
                time.sleep(0.05)
        raise WebDriverError("WebKitWebDriver did not start")

    def request(self, method, path, body=None, timeout=30):
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request(f"http://127.0.0.1:{self.port}{path}", data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=timeout) as r:
                return json.loads(r.read() or b"null")["value"]
        except urllib.error.HTTPError as e:
            raise WebDriverError(e.read().decode(errors="replace")) from None

    def session(self, binary=None, args=()):
        always = {"webkitgtk:browserOptions": {"binary": binary, "args": list(args)}} if binary else {}
        value = self.request("POST", "/session", {"capabilities": {"alwaysMatch": always}}, timeout=60)
        return Session(self, value["sessionId"])

    def quit(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class Session:
    def __init__(self, driver, sid):
        self.driver = driver
        self.sid = sid

    def call(self, method, path, body=None, timeout=30):
        return self.driver.request(method, f"/session/{self.sid}{path}", body, timeout)

    def url(self):
        return self.call("GET", "/url")

    # On a busy page WebKitWebDriver now and then loses a script's answer and says only this;
    # a script that reads the page or sets it to a state is sent again, one that runs an
    # application command never is.
    LOST = "Could not parse script result"

    def _again_if_lost(self, send, source, tries=3):
        if "__VARN__.invoke" in source:
            tries = 1
        for attempt in range(tries):
            try:
                return send()
            except WebDriverError as e:
                if self.LOST not in str(e) or attempt == tries - 1:
                    raise
                time.sleep(0.2)

    def script(self, source, *args):
        return self._again_if_lost(lambda: self.call("POST", "/execute/sync", {"script": source, "args": list(args)}),
                                   source)

    def async_script(self, source, *args, timeout=20):
        return self._again_if_lost(
            lambda: self.call("POST", "/execute/async", {"script": source, "args": list(args)}, timeout), source)

    def invoke(self, name, args=None):
        """Returns ["ok", answer] or ["err", message]. A command is never sent twice."""
        return self.async_script(
            "const done = arguments[arguments.length - 1];"
            "window.__VARN__.invoke(arguments[0], arguments[1])"
            ".then(v => done(['ok', v]), e => done(['err', e instanceof Error ? e.message : 'not an Error: ' + e]));",
            name, args if args is not None else {})

    def find(self, css):
        return self.call("POST", "/element", {"using": "css selector", "value": css})

    def click(self, element):
        eid = next(iter(element.values()))
        return self.call("POST", f"/element/{eid}/click", {})

    def move_to(self, x, y):
        """Moves the session's pointer to (x, y) of the page's viewport: the engine delivers the
        move to the page itself, whatever the real pointer and windows do."""
        return self.call("POST", "/actions", {"actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "duration": 0, "origin": "viewport", "x": x, "y": y}]}]})

    def delete(self):
        try:
            self.call("DELETE", "", timeout=10)
        except Exception:
            pass
