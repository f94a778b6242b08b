#!/usr/bin/env bash
# The window figures of the three programs, measured from outside under a
# private Xvfb: start-up (exec to the first picture the X server holds, by
# xwatch), the share of one core while waiting in each main loop and modal
# loop (utime + stime from /proc/PID/stat), the picture rate of the viewer's
# "auto" with the spiral sample (xwatch reading the window back), and peak
# resident memory (VmHWM from /proc/PID/status). Clicks and keys by xdotool.
# The modeler starts with no model, so its view mode is timed by the
# benchmark (bench/modeler, BM_FlipAndRender), not here.
# usage: scripts/bench/window.sh [--bin DIR] [--seconds N] [--runs N] [--screen WxH]
#   --bin      folder with modeler, viewer, helpview and xwatch (default build-perf/bin)
#   --seconds  length of each CPU and picture-rate measurement (default 10)
#   --runs     start-ups timed per program (default 7)
#   --screen   Xvfb's screen (default 1024x768: the picture at scale 1;
#              1400x1100 shows it at scale 2)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
bin=$top/build-perf/bin
seconds=10
runs=7
screen=1024x768
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    *) echo "usage: $0 [--bin DIR] [--seconds N] [--runs N] [--screen WxH]" >&2; exit 2 ;;
  esac
done
bin=$(realpath "$bin")
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "$tool is not installed (Debian packages xvfb, xdotool)" >&2; exit 1; }
done
for p in modeler viewer helpview xwatch; do
  [ -x "$bin/$p" ] || { echo "no $bin/$p: build the targets modeler viewer helpview xwatch" >&2; exit 1; }
done

tmp=$(mktemp -d)
work=$tmp/work
mkdir -p "$work"
cp "$bin"/../data/*.hlp "$bin"/../data/*.pln "$work"/
xvfb=
pid=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# A desktop larger than the window: the picture is shown at the largest whole
# scale that fits, so window coordinates are picture pixels times that.
scale=$(awk -F x '{a = int($1 / 640); b = int($2 / 480); s = a < b ? a : b; print s < 1 ? 1 : s}' <<<"$screen")
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$tmp/display")

hz=$(getconf CLK_TCK)
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
# Share of one core the process used over the next $seconds seconds.
cpu_percent() {
  local a b
  a=$(cpu_ticks "$1"); sleep "$seconds"; b=$(cpu_ticks "$1")
  awk -v t=$((b - a)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}
peak_mb() { awk '/^VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# Starts a program in the working folder; sets pid and startup_ms.
# (xwatch writes to a file: the program it leaves running holds the output.)
start() {
  (cd "$work" && exec "$bin/xwatch" startup "$1" 20 -- "$bin/$1" "${@:2}") >"$tmp/start" 2>&1
  pid=$(awk '/^pid/ {print $2}' "$tmp/start")
  startup_ms=$(awk '/^first picture/ {print $3}' "$tmp/start")
  window=
  for _ in $(seq 40); do  # the title may name a file too
    window=$(xdotool search --onlyvisible --name "^$1( |$)" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
}
stop() {
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -9 "$pid" 2>/dev/null || true
  pid=
}
# Picture coordinates (of a 640 x 350 mode when $3 is 350) to the window's.
click() {
  local x=$(($1 * scale)) y=$(($2 * scale))
  [ "${3:-480}" = 350 ] && y=$(((2 * $2 + 1) * 480 * scale / 700))
  xdotool mousemove --window "$window" "$x" "$y" sleep 0.3 click 1 sleep 0.3
}
pictures() { "$bin/xwatch" frames "$1" "$seconds"; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; screen $screen, scale $scale"
echo "== start-up: exec to the first picture, median of $runs (ms)"
for p in modeler viewer helpview; do
  times=()
  for _ in $(seq "$runs"); do
    start $p
    times+=("$startup_ms")
    stop
  done
  printf '%-9s %s   (runs: %s)\n' $p "$(printf '%s\n' "${times[@]}" | median)" "${times[*]}"
done

echo "== waiting, share of one core over $seconds s"
start helpview
sleep 1
echo "helpview main loop: $(cpu_percent $pid) %   peak $(peak_mb $pid) MB"
stop

start viewer
sleep 1
echo "viewer main loop: $(cpu_percent $pid) %"
click 22 35 350  # "auto"
sleep 0.5
echo "viewer auto: $(pictures viewer)"
echo "viewer auto: $(cpu_percent $pid) % of one core"
xdotool key --window "$window" space
echo "viewer peak $(peak_mb $pid) MB"
stop

start modeler
sleep 1
echo "modeler main loop, hint running: $(cpu_percent $pid) %"
click 22 8  # "Файл": the pull-down is modal, the hint stands still
sleep 1
echo "modeler in the File menu: $(cpu_percent $pid) %"
xdotool key --window "$window" Escape
sleep 0.5
stop
start modeler
sleep 1
click 430 8  # "Просмотр"
sleep 1
echo "modeler view mode waiting: $(cpu_percent $pid) %"
echo "modeler peak $(peak_mb $pid) MB"
stop
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
