#!/usr/bin/env bash
# Opens every run of a generated set through the run detail page (Vitest, real catalogue),
# with the details answered by the freshly built varn-probe. Needs a native build in build/.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
probe=${VARN_PROBE:-$root/build/bin/varn-probe}
[ -x "$probe" ] || { echo "run-detail walk: $probe is missing"; exit 1; }
cd "$root/web" && VARN_PROBE="$probe" NO_COLOR=1 npx vitest run src/features/run-detail/generatedRuns.test.tsx
