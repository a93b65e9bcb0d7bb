#!/usr/bin/env bash
# Builds the Release benchmarks into build-bench/ and runs them, printing the figures, then
# every aim once more in one table: figure, reference, ratio, aim.
# Extra arguments go to every benchmark program, e.g. --benchmark_repetitions=5 (the aims
# then use the median) or --benchmark_filter=populate.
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
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for b in "${benches[@]}"; do
  echo
  echo "=== $b"
  build-bench/bin/"$b" "$@" | tee -a "$log"
done
echo
echo "=== aims (figure, reference, figure / reference, aim)"
grep '^AIM ' "$log" | sed 's/^AIM //' || echo "no aim was measured (filtered out?)"
