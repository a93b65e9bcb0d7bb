#!/usr/bin/env bash
# Real-window tests of the varn executable under Xvfb with openbox as window manager.
# Expects a test build in build/ (./test.sh makes one); VARN_BIN overrides the binary.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=${VARN_BIN:-$root/build/bin/varn}
if [ ! -x "$bin" ]; then
  echo "real-window tests: $bin is missing"
  echo "0 passed, 1 failed"
  exit 1
fi
export VARN_BIN=$bin
# A stand-in StatusNotifier host for the tray test, built from source each run.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VARN_SNI_WATCHER=$work/sni_watcher
cc -o "$VARN_SNI_WATCHER" "$here/sni_watcher.c" $(pkg-config --cflags --libs gio-2.0) || {
  echo "real-window tests: the StatusNotifier stand-in does not build"; echo "0 passed, 1 failed"; exit 1; }
export VARN_XEMBED_TRAY=$work/xembed_tray
cc -o "$VARN_XEMBED_TRAY" "$here/xembed_tray.c" $(pkg-config --cflags --libs x11) || {
  echo "real-window tests: the XEmbed tray stand-in does not build"; echo "0 passed, 1 failed"; exit 1; }
xvfb-run -a -s "-screen 0 1920x1200x24" dbus-run-session -- bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
  python3 "$0/test_stats_ui.py" "${@:1}"
  rc=$?
  kill $wm 2>/dev/null
  exit $rc' "$here" "$@"
