#!/usr/bin/env bash
# Installs Varn for the current user into a folder of its own, with a launcher on the
# PATH, a desktop entry and the "uninstall" file whose presence makes the copy
# "installed" (a copy run from build/bin stays portable).
#
#   tools/install.sh            build a release binary and install it
#   VARN_BIN=path tools/install.sh   install that binary instead of building one
#
# Where: VARN_INSTALL_DIR (default ~/.local/opt/Varn), the launcher in VARN_BIN_DIR
# (default ~/.local/bin), the desktop entry under $XDG_DATA_HOME/applications.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
dest=${VARN_INSTALL_DIR:-$HOME/.local/opt/Varn}
bin_dir=${VARN_BIN_DIR:-$HOME/.local/bin}
apps="$data_home/applications"
entry="$apps/com.morvi.varn.desktop"
launcher="$bin_dir/varn"

binary=${VARN_BIN:-}
if [ -z "$binary" ]; then
  # A release build: none of the test hooks.
  cmake -S "$root/native" -B "$root/build-release" -G Ninja -DVARN_TEST_BUILD=OFF -DVARN_TESTS=OFF \
    -DVARN_BENCH=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build-release" -j "$(nproc)" --target varn
  binary="$root/build-release/bin/varn"
fi

mkdir -p "$dest" "$bin_dir" "$apps"
# Replace the executable atomically, as the updater does, so a running copy keeps its file.
install -m 0755 "$binary" "$dest/varn.new"
mv -f "$dest/varn.new" "$dest/varn"
install -m 0644 "$root/native/icons/128x128.png" "$dest/varn.png"

q() { printf '%q' "$1"; }
cat > "$dest/uninstall" <<UNINSTALL
#!/bin/bash
# Removes this installation of Varn. The user's data under \$APPDATA stays.
rm -f $(q "$launcher") $(q "$entry")
rm -rf $(q "$dest")
echo "Varn was removed."
UNINSTALL
chmod 0755 "$dest/uninstall"

cat > "$launcher" <<LAUNCHER
#!/bin/bash
exec $(q "$dest/varn") "\$@"
LAUNCHER
chmod 0755 "$launcher"

cat > "$entry" <<ENTRY
[Desktop Entry]
Type=Application
Name=Varn
Comment=Run history and statistics for Slay the Spire 2
Exec="$dest/varn"
Icon=$dest/varn.png
Terminal=false
Categories=Game;Utility;
StartupWMClass=varn
ENTRY

echo "Varn installed in $dest (launcher $launcher; remove with $dest/uninstall)."
