#!/usr/bin/env bash
# Builds Varn and runs every test: web units, native units (plain, ASan+UBSan, TSan),
# the reader's fuzzer for a bounded time, the real-window tests under Xvfb, a window soak
# (VARN_SOAK_MINUTES, default 3) and the window under ASan.
set -uo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
jobs=$(nproc)
passed=0
failed=0
log=$(mktemp)
all=$(mktemp)  # every stage's output, for the closing recap of failures

stage() { echo; echo "=== $*"; }
count_ctest() {  # adds the counts of a ctest run's closing line
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then failed=$((failed + 1)); return; fi
  bad=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  passed=$((passed + total - bad)); failed=$((failed + bad))
}
run_ctest() {  # build dir, extra ctest args
  local dir=$1; shift
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$log"
  cat "$log" >> "$all"
  count_ctest
}
run_counted() {  # a script closing with "N passed, N failed"; no such line counts as one failure
  local w
  "$@" 2>&1 | tee "$log"
  cat "$log" >> "$all"
  w=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$log" | tail -n 1)
  if [ -n "$w" ]; then
    passed=$((passed + $(cut -d' ' -f1 <<<"$w"))); failed=$((failed + $(cut -d' ' -f3 <<<"$w")))
  else
    failed=$((failed + 1))
  fi
}

stage "set-up"
tools/setup.sh || { echo "0 passed, 1 failed"; exit 1; }

if [ -f web/package.json ]; then
  stage "web: build and unit tests"
  # The test build talks to the local cloud stand-in that the sign-in window tests start, and
  # carries the developer gallery (route /gallery).
  if (set -a && . tests/window/cloud.env && cd web && VITE_VARN_TEST_BUILD=1 npm run --silent build) &&
     (cd web && NO_COLOR=1 npm test --silent 2>&1 | tee "$log"; rc=${PIPESTATUS[0]}; cat "$log" >> "$all"; exit "$rc"); then
    w=$(grep -E '^ *Tests +[0-9]+ passed' "$log" | tail -n 1 | sed -E 's/.*Tests +([0-9]+) passed.*/\1/')
    passed=$((passed + ${w:-0}))
  else
    w=$(grep -E '^ *Tests +.*failed' "$log" | tail -n 1 | sed -E 's/.* ([0-9]+) failed.*/\1/')
    failed=$((failed + ${w:-1}))
  fi
fi

stage "native: build"
if cmake -S native -B build -G Ninja -DVARN_TEST_BUILD=ON -DVARN_WERROR=ON >/dev/null && cmake --build build -j "$jobs"; then
  stage "native: unit tests"
  run_ctest build -LE 'window|stress'
else
  failed=$((failed + 1))
fi

for check in tools/check-layers.sh tools/check-version.sh; do
  [ -x "$check" ] || continue
  stage "structure: $check"
  run_counted "$check"
done

if [ -x tests/stats_probe.sh ]; then
  stage "web: statistics against the native engine"
  run_counted tests/stats_probe.sh
fi

if [ -x cloud/test/run.sh ]; then
  stage "cloud: database (pgTAP) and function tests"
  run_counted cloud/test/all.sh
fi

if [ -x cloud/standin/run-tests.sh ]; then
  stage "cloud: stand-in end-to-end tests (real client library)"
  run_counted cloud/standin/run-tests.sh
fi

if [ -x web/scripts/standin-e2e.sh ]; then
  stage "web: sign-in flows against the cloud stand-in (real client library)"
  run_counted web/scripts/standin-e2e.sh
fi

stage "web: generated runs through the run detail page"
if tools/run-detail-walk.sh 2>&1 | tee "$log"; then
  w=$(grep -E '^ *Tests +[0-9]+ passed' "$log" | tail -n 1 | sed -E 's/.*Tests +([0-9]+) passed.*/\1/')
  passed=$((passed + ${w:-0}))
else
  failed=$((failed + 1))
fi
cat "$log" >> "$all"

stage "native: AddressSanitizer + UndefinedBehaviorSanitizer"
if cmake -S native -B build-asan -G Ninja -DVARN_SANITIZE=address,undefined -DVARN_BENCH=OFF -DVARN_SHELL=OFF -DVARN_WERROR=ON >/dev/null &&
   cmake --build build-asan -j "$jobs"; then
  run_ctest build-asan -LE 'window|stress'
else
  failed=$((failed + 1))
fi

stage "native: ThreadSanitizer stress tests"
if cmake -S native -B build-tsan -G Ninja -DVARN_SANITIZE=thread -DVARN_BENCH=OFF -DVARN_SHELL=OFF -DVARN_WERROR=ON >/dev/null &&
   cmake --build build-tsan -j "$jobs" --target $(basename -s .cpp native/tests/*_stress_test.cpp); then
  if ctest --test-dir build-tsan -N -L stress | grep -q 'Total Tests: [1-9]'; then
    run_ctest build-tsan -L stress
  fi
else
  failed=$((failed + 1))
fi

if [ -f native/fuzz/CMakeLists.txt ]; then
  stage "native: fuzzing (bounded)"
  if CC=clang CXX=clang++ cmake -S native -B build-fuzz -G Ninja -DVARN_FUZZ=ON -DVARN_TESTS=OFF -DVARN_BENCH=OFF -DVARN_SHELL=OFF -DVARN_WERROR=ON >/dev/null &&
     cmake --build build-fuzz -j "$jobs"; then
    run_ctest build-fuzz -L fuzz
  else
    failed=$((failed + 1))
  fi
fi

if [ -x tests/window/run.sh ]; then
  stage "real-window tests"
  run_counted tests/window/run.sh
fi

# Window soak and the window under ASan: scripts of their own (tests/window/soak.sh, asan.sh).
if [ -x tests/window/soak.sh ]; then
  stage "real-window soak (${VARN_SOAK_MINUTES:-3} minutes)"
  if tests/window/soak.sh --minutes "${VARN_SOAK_MINUTES:-3}" 2>&1 | tee "$log"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
  cat "$log" >> "$all"
fi
if [ -x tests/window/asan.sh ]; then
  stage "real-window tests and soak under AddressSanitizer"
  run_counted tests/window/asan.sh
fi

# A long run is often read from its end only: the failures once more, where they are seen.
if [ "$failed" -ne 0 ]; then
  echo
  echo "=== failures"
  awk '/^failures of this run:/ {on = 1; next}
       /^[0-9]+ passed, [0-9]+ failed/ {on = 0}
       /^The following tests FAILED:/ {ct = 1; next}
       ct && !/^[[:space:]]+[0-9]+ - / {ct = 0}
       on || ct || /^ FAIL / {print}
       /soak: CRASH/ {soak = 4}
       soak-- > 0 {print}
       /^window under ASan: reports follow/ {asan = 20}
       asan-- > 0 {print}' "$all"
fi
rm -f "$log" "$all"
echo
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
