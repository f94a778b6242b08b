#!/usr/bin/env bash
# Rewrites golden references on purpose: builds golden_tests in a build folder
# and runs them with GRANI_GOLDEN_UPDATE=1, which rewrites every reference that
# is missing or differs (and only those), then lists what changed in git.
# usage: tests/golden/update.sh [BUILD_DIR] [SCREEN]   e.g. update.sh build viewer_wire
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build}
screen=${2:-}

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$top" -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --target golden_tests
filter="Screens/GoldenScreen.*"
[[ -n "$screen" ]] && filter="Screens/GoldenScreen.MatchesReference/$screen"
GRANI_GOLDEN_UPDATE=1 "$build/bin/golden_tests" --gtest_filter="$filter" | grep -E 'rewrote|FAILED|PASSED' || true
echo "== references changed (look at each before committing it):"
git -C "$top" status --short -- tests/golden/modeler tests/golden/viewer tests/golden/helpview
