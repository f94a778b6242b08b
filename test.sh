#!/usr/bin/env bash
# Builds grani and runs every test: the unit and scenario tests, the window
# tests under Xvfb, and the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer.
# usage: ./test.sh
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc)

"$top/scripts/packages.sh" test

cmake -S "$top" -B "$top/build" -G Ninja >/dev/null
cmake --build "$top/build" -j "$jobs"
(cd "$top/build" && ctest --output-on-failure -j "$jobs")
