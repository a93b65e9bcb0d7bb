#!/usr/bin/env bash
# Sets up, builds and starts Varn.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
tools/setup.sh
if [ -f web/package.json ]; then (cd web && npm run --silent build); fi
cmake -S native -B build -G Ninja -DVARN_TEST_BUILD=OFF >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/bin/varn ]; then
  exec build/bin/varn "$@"
fi
echo "Built everything in build/bin. The application window comes with the desktop shell."
