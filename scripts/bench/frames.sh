#!/usr/bin/env bash
# Wall-clock medians of the frame benchmarks (Google Benchmark), with the
# machine's load before and after, since a shared machine slows them: the
# viewer's Redraw and its cost model, the modeler's renderRotated,
# redrawViews and flipAndRender, the raster primitives and the present.
# usage: scripts/bench/frames.sh [--bin DIR] [--repetitions N]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
bin=$top/build-perf/bin
reps=9
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin=$2; shift 2 ;;
    --repetitions) reps=$2; shift 2 ;;
    *) echo "usage: $0 [--bin DIR] [--repetitions N]" >&2; exit 2 ;;
  esac
done
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for b in viewer_bench modeler_bench platform_bench window_bench sdl_bench; do
  [ -x "$bin/$b" ] || { echo "($b not built)"; continue; }
  "$bin/$b" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '/_median/ {sub(/_median/, "", $1); rest = ""; for (i = 6; i <= NF; ++i) rest = rest " " $i;
                    printf "%-40s %9s %-3s%s\n", $1, $2, $3, rest}'
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
