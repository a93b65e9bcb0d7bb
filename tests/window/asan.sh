#!/usr/bin/env bash
# The window under AddressSanitizer: builds the test build of varn with ASan in
# build-asan-window/, then runs real-window tests and a short soak with it. Any ASan report
# fails the stage. Options: --soak-minutes N (default 1); test names pick window tests
# (default: all of them).
# Closing line: "N passed, N failed".
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
soak_minutes=1
tests=()
while [ $# -gt 0 ]; do
  case $1 in
    --soak-minutes) soak_minutes=$2; shift 2 ;;
    *) tests+=("$1"); shift ;;
  esac
done
build=$root/build-asan-window
if ! { cmake -S "$root/native" -B "$build" -G Ninja -DVARN_SANITIZE=address -DVARN_TEST_BUILD=ON -DVARN_TESTS=OFF \
         -DVARN_BENCH=OFF >/dev/null && cmake --build "$build" -j "$(nproc)" --target varn; }; then
  echo "window under ASan: the build failed"
  echo "0 passed, 1 failed"
  exit 1
fi

reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
# Reports go to files: the application's own output is swallowed by the driver.
# detect_leaks=0: the application ends through _exit, so a leak check never runs; the
# native unit tests carry the leak checks. detect_stack_use_after_return=0: the engine's
# collector scans the real stack for live values and cannot see ASan's fake frames.
# handle_abort=1: an abort (a failed check, an unhandled exception) leaves a report with its stack.
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=0:detect_stack_use_after_return=0:abort_on_error=1:handle_abort=1:suppressions=$here/asan.supp"
# The verdict here is the sanitizer's: a test that fails for a slow machine's timing runs once
# more (the plain window stage gives no second try).
export VARN_WINDOW_SECOND_TRY=1
export VARN_BIN=$build/bin/varn

passed=0
failed=0
out=$(mktemp)
"$here/run.sh" ${tests[@]+"${tests[@]}"} 2>&1 | tee "$out"
line=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$out" | tail -n 1)
if [ -n "$line" ]; then
  passed=$((passed + $(cut -d' ' -f1 <<<"$line"))); failed=$((failed + $(cut -d' ' -f3 <<<"$line")))
else
  failed=$((failed + 1))
fi
if [ "$soak_minutes" != 0 ]; then
  if "$here/soak.sh" --minutes "$soak_minutes" --restart-every 30 --runs 300; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
fi
rm -f "$out"
if compgen -G "$reports/asan*" >/dev/null; then
  echo "window under ASan: reports follow"
  cat "$reports"/asan*
  failed=$((failed + 1))
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
