#!/usr/bin/env bash
# Builds grani and starts one of its programs in a working folder that holds
# the data files (phelp.hlp, spiral.pln).
# usage: ./run.sh [modeler|viewer|helpview] [argument]
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
program=${1:-modeler}
case "$program" in
  modeler|viewer|helpview) ;;
  *) echo "usage: ./run.sh [modeler|viewer|helpview] [argument]" >&2; exit 2 ;;
esac
shift || true

"$top/scripts/packages.sh" run
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRANI_TESTS=OFF -DGRANI_BENCH=OFF >/dev/null
cmake --build "$top/build"

work="$top/build/run"
mkdir -p "$work"
# Only the data files: build/data is also CMake's folder for data/.
for f in "$top"/build/data/*.hlp "$top"/build/data/*.pln; do
  [ -f "$f" ] || continue
  [ -e "$work/$(basename "$f")" ] || cp "$f" "$work/"
done
cd "$work"
exec "$top/build/bin/$program" "$@"
