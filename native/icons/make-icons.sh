#!/usr/bin/env bash
# Redraws the application's icons (ImageMagick 6 and Python 3). The results are committed;
# the build only reads them.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The design: a "V" cut as a bright chevron into a rounded slate square, with an ember dot.
convert -size 1024x1024 xc:none \
  -fill '#1f2a44' -draw 'roundrectangle 64,64 960,960 200,200' \
  -fill '#2f4170' -draw 'roundrectangle 64,64 960,560 200,200' \
  -fill '#1f2a44' -draw 'rectangle 64,420 960,560' \
  -fill '#f2e6c9' -draw 'polygon 200,290 340,290 512,640 684,290 824,290 560,800 464,800' \
  -stroke none -fill '#e8773a' -draw 'circle 512,250 512,320' \
  PNG32:"$work/master.png"

size() { convert "$work/master.png" -filter Lanczos -resize "$1x$1" PNG32:"$2"; }
size 32 32x32.png
size 128 128x128.png
size 256 128x128@2x.png
size 512 tray.png

# icon.ico: 32, 16, 24, 48, 64 and 256 pixels in that order, 32-bit images.
for s in 32 16 24 48 64 256; do size "$s" "$work/ico-$s.png"; done
convert "$work"/ico-{32,16,24,48,64,256}.png icon.ico

# icon.icns: PNG-coded members of the sizes macOS looks for.
for s in 16 32 64 128 256 512 1024; do size "$s" "$work/icns-$s.png"; done
python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
members = [(b"icp4", 16), (b"icp5", 32), (b"icp6", 64), (b"ic07", 128), (b"ic08", 256),
           (b"ic09", 512), (b"ic10", 1024), (b"ic11", 32), (b"ic12", 64), (b"ic13", 256),
           (b"ic14", 512)]
body = b""
for kind, s in members:
    data = open(f"{work}/icns-{s}.png", "rb").read()
    body += kind + struct.pack(">I", len(data) + 8) + data
open("icon.icns", "wb").write(b"icns" + struct.pack(">I", len(body) + 8) + body)
PY
