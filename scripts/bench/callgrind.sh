#!/usr/bin/env bash
# Instructions per frame of bench_frames scenarios under callgrind: each
# scenario runs once with 1 frame and once with 1 + N frames; the difference
# over N is a frame's cost without the set-up. Exact and repeatable, so it
# compares a change before and after on a shared machine.
# usage: scripts/bench/callgrind.sh [--frames N] [--bin DIR] SCENARIO...
#   --bin     folder holding bench_frames (default: build-perf/bin)
#   --frames  frames measured (default 10)
# Without scenarios: every one bench_frames lists.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
bin=$top/build-perf/bin
frames=10
while [ $# -gt 0 ]; do
  case "$1" in
    --frames) frames=$2; shift 2 ;;
    --bin) bin=$2; shift 2 ;;
    *) break ;;
  esac
done
command -v valgrind >/dev/null || { echo "valgrind is not installed (Debian package valgrind)" >&2; exit 1; }
driver=$bin/bench_frames
[ -x "$driver" ] || { echo "no $driver: build the target bench_frames first" >&2; exit 1; }
if [ $# -eq 0 ]; then
  set -- $("$driver" 2>&1 | awk '/^  / {print $1}')
fi

instructions() {  # scenario frames -> total instructions
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$driver" "$1" "$2" 2>&1 >/dev/null |
    awk '/Collected :/ {print $NF}'
}

printf '%-26s %14s\n' scenario "Ir per frame"
for s in "$@"; do
  one=$(instructions "$s" 1)
  many=$(instructions "$s" $((frames + 1)))
  printf '%-26s %14d\n' "$s" $(((many - one) / frames))
done
