#!/usr/bin/env bash
# The soak test (soak.py) under Xvfb with openbox, as the real-window tests run.
# Options go to soak.py, e.g. --minutes 60; VARN_BIN picks the binary (default build/bin/varn).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in gdb xdotool xvfb-run dbus-run-session openbox WebKitWebDriver openssl; do
  command -v "$tool" >/dev/null || { echo "soak: $tool is missing (tools/setup.sh installs it)"; exit 1; }
done
# Painted without GL, as in run.sh: Mesa's software GL under Xvfb now and then crashes the
# web process.
export WEBKIT_DISABLE_COMPOSITING_MODE=1
xvfb-run -a -s "-screen 0 1920x1200x24" dbus-run-session -- bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
  python3 "$0/soak.py" "${@:1}"
  rc=$?
  kill $wm 2>/dev/null
  exit $rc' "$here" "$@"
