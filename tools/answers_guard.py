#!/usr/bin/env python3
"""Every command answer on seeded generated corpora, hashed and compared with stored hashes.

Runs `varn-probe session` over runs written by gen_runs.py with fixed seeds and asks for
every run answer: all summaries, each run's detail and raw data, runs pages and statistics
under an empty and a few narrow filters, the relic query. Each answer's SHA-256 (with the
temporary folder's path replaced by a placeholder) is compared with the stored list, so a
change meant to keep answers as they are proves that it did.

  answers_guard.py PROBE HASHES            compare; ends with "N passed, N failed"
  answers_guard.py PROBE HASHES --record   write the list from the current build
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STEAM_ID = "76561198000000001"

# name, generator arguments
CORPORA = [
    ("mixed", ["--count", "200", "--seed", "7", "--multiplayer-share", "0.25"]),
    ("odd", ["--count", "80", "--seed", "11", "--multiplayer-share", "0.3", "--unknown-keys",
             "--malformed-share", "0.1"]),
]

FILTERS = [
    None,
    {},
    {"results": ["win"]},
    {"ascension_min": 2, "ascension_max": 5, "player_count": "solo"},
    {"game_mode": ["daily", "custom"]},
    {"player_count": "multi", "last_act": "ACT.BROOD_HOLLOWS"},
    {"characters": ["CHARACTER.WARDEN"], "results": ["loss", "abandon"]},
    {"build_versions": ["v0.98.0"], "date_to": 1736500000},
    ["nonsense"],
]


def calls(summaries):
    """The question list, given the answer of get_all_runs."""
    yield "get_all_runs", {}
    for f in FILTERS:
        args = {} if f is None else {"filter": f}
        yield "get_runs_page", args
        yield "get_stats_summary", args
    ids = [s["timestamp"] if isinstance(s, dict) else s[0] for s in summaries]
    for run_id in ids + [1]:
        yield "get_run_detail", {"timestamp": run_id}
        yield "get_raw_run_data", {"timestamp": run_id}
    for relic in ("RELIC.NOPE", "RELIC.HEAVY_FEATHER", "RELIC.CINDER_JEST"):
        yield "get_runs_for_relic", {"relicId": relic}


def ask(probe, appdata, lines):
    env = dict(os.environ, APPDATA=appdata)
    text = "".join(f"{name} {json.dumps(args)}\n" for name, args in lines)
    out = subprocess.run([probe, "session"], input=text.encode(), env=env, check=True,
                         capture_output=True).stdout.decode("utf-8", "surrogateescape")
    answers = [line for line in out.split("\n") if line.startswith(("ok ", "err "))]
    if len(answers) != len(lines):
        raise SystemExit(f"expected {len(lines)} answers, got {len(answers)}")
    return [a.replace(json.dumps(appdata)[1:-1], "$APPDATA").replace(appdata, "$APPDATA")
            for a in answers]


def answers(probe):
    """(key, sha256) for every answer of every corpus, in a fixed order."""
    out = []
    for name, gen_args in CORPORA:
        appdata = tempfile.mkdtemp(prefix="varn-guard-")
        try:
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "gen_runs.py"), "--layout",
                            "appdata", "--out", appdata, "--steam-id", STEAM_ID] + gen_args,
                           check=True, capture_output=True)
            first = ask(probe, appdata, [("initialize", {}), ("get_all_runs", {})])
            summaries = json.loads(first[1][3:])
            lines = [("initialize", {})] + list(calls(summaries))
            for (cmd, args), answer in zip(lines, ask(probe, appdata, lines)):
                digest = hashlib.sha256(answer.encode("utf-8", "surrogateescape")).hexdigest()
                out.append((f"{name} {cmd} {json.dumps(args, separators=(',', ':'))}", digest))
        finally:
            shutil.rmtree(appdata, ignore_errors=True)
    return out


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] != "--record"):
        print(__doc__)
        return 2
    probe, hashes = argv[0], argv[1]
    got = answers(probe)
    if len(argv) == 3:
        with open(hashes, "w", encoding="utf-8") as f:
            f.writelines(f"{digest} {key}\n" for key, digest in got)
        print(f"recorded {len(got)} answers in {hashes}")
        return 0
    with open(hashes, encoding="utf-8") as f:
        stored = [line.rstrip("\n").split(" ", 1) for line in f if line.strip()]
    stored = [(key, digest) for digest, key in stored]
    passed = failed = 0
    if [k for k, _ in stored] != [k for k, _ in got]:
        print("the questions differ from the stored list (record it again only on purpose)")
        failed += 1
    want = dict(stored)
    for key, digest in got:
        if want.get(key) == digest:
            passed += 1
        else:
            failed += 1
            if failed <= 20:
                print(f"changed: {key}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
