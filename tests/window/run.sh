#!/usr/bin/env bash
# Real-window tests of the varn executable under Xvfb with openbox as window manager.
# Expects a test build in build/ made with the cloud settings of cloud.env (./test.sh makes
# one); VARN_BIN overrides the binary. The sign-in tests start the local cloud stand-in.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=${VARN_BIN:-$root/build/bin/varn}
# Every outside program the tests call; a fresh machine gets them from tools/setup.sh.
for tool in xvfb-run Xvfb xauth dbus-run-session openbox WebKitWebDriver xdotool xprop import openssl gdbus \
            cc pkg-config python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "real-window tests: $tool is missing; run tools/setup.sh"
    echo "0 passed, 1 failed"
    exit 1
  fi
done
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
# Xvfb has no GPU, so WebKit's GL paths run on Mesa's software rasterizer, which now and then
# crashes the web process (segfaults in swrast_dri.so from its painting and compositing
# threads); the driver then drops its session. The tests paint without GL, as WebKit does on a
# machine without accelerated graphics.
export WEBKIT_DISABLE_COMPOSITING_MODE=1
xvfb-run -a -s "-screen 0 1920x1200x24" dbus-run-session -- bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
  python3 "$0/all.py" "${@:1}"
  rc=$?
  kill $wm 2>/dev/null
  exit $rc' "$here" "$@"
