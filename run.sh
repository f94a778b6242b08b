#!/usr/bin/env bash
# Builds grani (in build-run/) and starts one of its programs in a working
# folder, build-run/run, that holds the data files (phelp.hlp, spiral.pln).
# usage: ./run.sh [modeler|viewer|helpview] [argument]
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
program=${1:-modeler}
case "$program" in
  modeler|viewer|helpview|web) ;;
  *) echo "usage: ./run.sh [modeler|viewer|helpview] [argument] | ./run.sh web [port]" >&2; exit 2 ;;
esac
shift || true

# The three programs on web pages: the web build's site, served on
# 127.0.0.1 (port 8080 unless another is given) until Ctrl+C.
if [ "$program" = web ]; then
  "$top/scripts/packages.sh" web
  cmake -S "$top" -B "$top/build-run" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRANI_TESTS=OFF -DGRANI_BENCH=OFF >/dev/null
  "$top/scripts/web_build.sh" build "$top/build-run"
  exec node "$top/web/serve.mjs" "$top/build-web/site" "${1:-8080}"
fi

# File names are taken where the command was typed; the program runs in the
# working folder below, so relative ones are made absolute first. The entry's
# own options (--help, --version, --record) pass as they are.
here=$PWD
args=()
for a in "$@"; do
  case "$a" in
    ""|/*|--help|--version|--record) args+=("$a") ;;
    *) args+=("$here/$a") ;;
  esac
done

"$top/scripts/packages.sh" run
# A build folder of its own: the test command's build/ has the tests on and
# another build type, and sharing one would make each undo the other's.
build="$top/build-run"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRANI_TESTS=OFF -DGRANI_BENCH=OFF >/dev/null
cmake --build "$build"

work="$build/run"
mkdir -p "$work"
# Only the data files: build-run/data is also CMake's folder for data/.
for f in "$build"/data/*.hlp "$build"/data/*.pln; do
  [ -f "$f" ] || continue
  [ -e "$work/$(basename "$f")" ] || cp "$f" "$work/"
done
cd "$work"
exec "$build/bin/$program" ${args[@]+"${args[@]}"}
