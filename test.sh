#!/usr/bin/env bash
# Builds grani and runs every test: the unit and scenario tests and the window
# tests under Xvfb, then the same suite (without the window) built with
# AddressSanitizer and UndefinedBehaviorSanitizer, halting on the first report.
# Last, each fuzz target runs for 20 seconds (scripts/fuzz.sh).
# usage: ./test.sh
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc)

"$top/scripts/packages.sh" test

echo "== build and test"
cmake -S "$top" -B "$top/build" -G Ninja >/dev/null
cmake --build "$top/build" -j "$jobs"
# Every ctest stage fails when it finds no tests, so a build configured
# without them cannot pass for a tested one.
# The window tests drive real windows with real timing: they run on their own,
# after the rest, so a loaded machine cannot starve them.
(cd "$top/build" && ctest --no-tests=error --output-on-failure -j "$jobs" -LE window)
(cd "$top/build" && ctest --no-tests=error --output-on-failure -L window)

echo "== web build (emscripten) and its tests in headless chromium"
"$top/scripts/web_build.sh" test "$top/build"

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$top" -B "$top/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DGRANI_SANITIZE=ON -DGRANI_SDL=OFF -DGRANI_BENCH=OFF >/dev/null
cmake --build "$top/build-sanitize" -j "$jobs"
(cd "$top/build-sanitize" &&
  ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --no-tests=error --output-on-failure -j "$jobs")

echo "== fuzz every input reader for 20 s (clang, libFuzzer)"
"$top/scripts/fuzz.sh" all 20
