#!/usr/bin/env python3
"""Checks that gen_runs.py writes files shaped like the game's, and the same bytes per seed.

Measured on real run files: keys of every object in alphabetical order, two-space
indentation with about 54 % of the bytes white space, about 46 % of the integers 0, about
half of the strings longer than 15 bytes, and the same entity ids repeated throughout.
Ends with "N passed, N failed".
"""
import filecmp
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ID_KINDS = ("CARD", "RELIC", "ENCOUNTER")


def generate(out, count, seed):
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "gen_runs.py"), "--out", out,
                    "--count", str(count), "--seed", str(seed), "--multiplayer-share", "0.2"],
                   check=True, capture_output=True)


class Shape:
    def __init__(self):
        self.bytes = self.white = 0
        self.objects = self.sorted_objects = 0
        self.ints = self.zeros = 0
        self.strings = self.long_strings = 0
        self.bad_indent = 0
        self.ids = {}

    def add_file(self, data):
        self.bytes += len(data)
        self.white += sum(data.count(c) for c in b" \n\r\t")
        for line in data.split(b"\n"):
            body = line.lstrip(b" ")
            depth = len(line) - len(body)
            if depth % 2 or body.startswith((b"\t", b" ")):
                self.bad_indent += 1
        self.walk(json.loads(data, object_pairs_hook=lambda pairs: pairs))

    def walk(self, v):
        if isinstance(v, list) and v and all(isinstance(p, tuple) and len(p) == 2 for p in v) \
                and all(isinstance(p[0], str) for p in v):
            self.objects += 1
            keys = [k for k, _ in v]
            self.sorted_objects += keys == sorted(keys)
            for _, x in v:
                self.walk(x)
        elif isinstance(v, list):
            for x in v:
                self.walk(x)
        elif isinstance(v, bool) or v is None or isinstance(v, float):
            pass
        elif isinstance(v, int):
            self.ints += 1
            self.zeros += v == 0
        elif isinstance(v, str):
            self.strings += 1
            self.long_strings += len(v.encode("utf-8")) > 15
            if v.split(".", 1)[0] in ID_KINDS:
                self.ids[v] = self.ids.get(v, 0) + 1


def main():
    passed = failed = 0

    def check(ok, what):
        nonlocal passed, failed
        print(("ok     " if ok else "FAILED ") + what)
        passed += ok
        failed += not ok

    with tempfile.TemporaryDirectory(prefix="varn-shape-") as tmp:
        corpus = os.path.join(tmp, "runs")
        generate(corpus, 200, 7)
        shape = Shape()
        for name in sorted(os.listdir(corpus)):
            with open(os.path.join(corpus, name), "rb") as f:
                shape.add_file(f.read())
        white = shape.white / shape.bytes
        zeros = shape.zeros / shape.ints
        long_share = shape.long_strings / shape.strings
        uses = sum(shape.ids.values())
        check(shape.sorted_objects == shape.objects,
              f"keys in alphabetical order in {shape.sorted_objects} of {shape.objects} objects")
        check(shape.bad_indent == 0, f"two-space indentation ({shape.bad_indent} odd lines)")
        check(0.50 <= white <= 0.58, f"white space {white:.1%} of the bytes (about 54 %)")
        check(0.42 <= zeros <= 0.50, f"zeros {zeros:.1%} of the integers (about 46 %)")
        check(0.45 <= long_share <= 0.60,
              f"strings longer than 15 bytes {long_share:.1%} (about half)")
        check(uses >= 20 * len(shape.ids),
              f"{len(shape.ids)} distinct {'/'.join(ID_KINDS)} ids used {uses} times")

        again = [os.path.join(tmp, "again-1"), os.path.join(tmp, "again-2")]
        for out in again:
            generate(out, 30, 3)
        names = sorted(os.listdir(again[0]))
        _, mismatch, errors = filecmp.cmpfiles(again[0], again[1], names, shallow=False)
        check(names == sorted(os.listdir(again[1])) and not mismatch and not errors,
              "one seed, the same bytes")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
