#!/usr/bin/env bash
# Builds the Release benchmarks into build-bench/ and runs them, printing the figures.
# Extra arguments go to every benchmark program (e.g. --benchmark_filter=memory).
# The generated corpora are kept in build-bench/bench-corpus/ and reused.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${JOBS:-4}
cmake -S native -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVARN_BENCH=ON -DVARN_TESTS=OFF -DVARN_SHELL=OFF >/dev/null
benches=()
for src in native/bench/*_bench.cpp; do benches+=("$(basename "$src" .cpp)"); done
cmake --build build-bench -j "$jobs" --target "${benches[@]}"
for b in "${benches[@]}"; do
  echo
  echo "=== $b"
  build-bench/bin/"$b" "$@"
done
