#!/usr/bin/env bash
# Installs what Varn needs on Debian 12. Idempotent: apt-get runs only when a package is missing.
# Needs root or sudo for apt-get. Node.js 20 is not installed here (Debian 12 carries 18 only).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libbrotli-dev libsodium-dev libssl-dev libcurl4-openssl-dev
  libsimdjson-dev nlohmann-json3-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libayatana-appindicator3-dev
  clang libclang-rt-14-dev
  xvfb xauth openbox webkit2gtk-driver x11-utils imagemagick
  xdotool dbus-daemon openssl gdb libglib2.0-bin
  fonts-noto-cjk fonts-thai-tlwg fonts-noto-core
  postgresql-15 postgresql-client-15 postgresql-15-pgtap libtap-parser-sourcehandler-pgtap-perl  # psql, pg_ctl, pg_prove for the cloud tests
)
# Node.js may come from elsewhere than Debian (Debian 12's own is too old); install it only when absent.
command -v node >/dev/null 2>&1 || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "setup: installing packages needs root or sudo" >&2; exit 1; }
    sudo_cmd=(sudo)
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  # The cloud tests start a PostgreSQL of their own; keep the package from creating and
  # starting a system-wide cluster.
  if [[ " ${missing[*]} " == *" postgresql-15 "* ]]; then
    "${sudo_cmd[@]}" mkdir -p /etc/postgresql-common/createcluster.d
    echo "create_main_cluster = false" | "${sudo_cmd[@]}" tee /etc/postgresql-common/createcluster.d/varn.conf >/dev/null
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
if [ "$node_major" -lt 20 ]; then
  echo "setup: Node.js 20 or newer is required (found $(node --version 2>/dev/null || echo none))" >&2
  exit 1
fi

for dir in web cloud; do
  if [ -f "$root/$dir/package-lock.json" ]; then
    stamp="$root/$dir/node_modules/.varn-lock"
    if [ ! -f "$stamp" ] || ! cmp -s "$root/$dir/package-lock.json" "$stamp"; then
      (cd "$root/$dir" && npm ci --no-audit --no-fund --loglevel=error)
      cp "$root/$dir/package-lock.json" "$stamp"
    fi
  fi
done
