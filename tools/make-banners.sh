#!/usr/bin/env bash
# Draws the run header's character banners (our own simple emblems on a soft glow) into
# web/public/characters/banner_<name>.png. Needs ImageMagick.
set -euo pipefail
out=$(cd "$(dirname "$0")/.." && pwd)/web/public/characters
banner() {  # name colour draw-primitives
  convert -size 480x320 xc:none \
    -fill "radial-gradient:" \
    \( -size 480x320 radial-gradient:"$2"-none \) -compose over -composite \
    -stroke "$2" -strokewidth 10 -fill none -draw "$3" \
    -strip "$out/banner_$1.png"
}
banner ironclad "#e53e3e" "path 'M 240,40 L 340,80 L 330,190 Q 300,260 240,290 Q 180,260 150,190 L 140,80 Z' line 240,90 240,240 line 190,150 290,150"
banner silent "#38a169" "path 'M 240,30 L 262,200 L 218,200 Z' line 190,200 290,200 line 240,200 240,270 circle 240,285 240,272"
banner defect "#3182ce" "circle 240,160 240,60 circle 240,160 240,115 line 240,20 240,60 line 240,260 240,300 line 100,160 140,160 line 340,160 380,160"
banner regent "#d69e2e" "path 'M 130,240 L 120,100 L 190,160 L 240,70 L 290,160 L 360,100 L 350,240 Z' line 130,270 350,270"
banner necrobinder "#805ad5" "path 'M 170,200 Q 150,60 240,50 Q 330,60 310,200 L 290,260 L 190,260 Z' circle 205,150 205,125 circle 275,150 275,125 line 220,260 220,225 line 240,260 240,225 line 260,260 260,225"
