#!/usr/bin/env bash
# Sets up, builds and starts Varn: a release build of its own in build-release/ (./test.sh
# keeps its test build in build/, so alternating the two rebuilds nothing needlessly).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
tools/setup.sh
if [ -f web/package.json ]; then (cd web && npm run --silent build); fi
cmake -S native -B build-release -G Ninja -DVARN_TEST_BUILD=OFF -DVARN_TESTS=OFF -DVARN_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j "$(nproc)"
if [ -x build-release/bin/varn ]; then
  exec build-release/bin/varn "$@"
fi
echo "Built everything in build-release/bin. The application window comes with the desktop shell."
