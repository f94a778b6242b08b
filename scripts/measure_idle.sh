#!/usr/bin/env bash
# Runs a program in a window under a private Xvfb, leaves it alone for a
# while and prints the share of one core it used meanwhile (user + system
# time from /proc/PID/stat), and the X server's beside it.
# usage: scripts/measure_idle.sh [--seconds N] [--dir DIR] PROGRAM [ARGUMENT]
#   PROGRAM   the program's executable (e.g. build/bin/modeler)
#   --dir     its working folder (default: the current one)
#   --seconds how long to measure (default 10), after a settling second
set -euo pipefail

seconds=10
dir=.
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --dir) dir=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: $0 [--seconds N] [--dir DIR] PROGRAM [ARGUMENT]" >&2; exit 2; }
program=$(realpath "$1"); shift
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (Debian package xvfb)" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is not installed (Debian package xdotool)" >&2; exit 1; }

tmp=$(mktemp -d)
xvfb=
pid=
# Each step on its own: a program that ends with a non-zero status must not
# leave the X server running.
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$tmp/display")

(cd "$dir" && exec "$program" "$@") >"$tmp/output" 2>&1 &
pid=$!
name=$(basename "$program")
# The window, then a second for start-up drawing to settle.
timeout 20 xdotool search --sync --onlyvisible --name "^$name\$" >/dev/null ||
  { echo "no window of $name appeared:" >&2; cat "$tmp/output" >&2; exit 1; }
sleep 1

# utime + stime (fields 14 and 15; the name in field 2 may hold blanks).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
program_start=$(cpu_ticks "$pid")
xvfb_start=$(cpu_ticks "$xvfb")
sleep "$seconds"
program_end=$(cpu_ticks "$pid")
xvfb_end=$(cpu_ticks "$xvfb")
hz=$(getconf CLK_TCK)
awk -v p=$((program_end - program_start)) -v x=$((xvfb_end - xvfb_start)) -v hz="$hz" -v s="$seconds" -v n="$name" \
  'BEGIN { printf "%s idle for %d s: %.1f %% of one core (X server: %.1f %%)\n", n, s, 100 * p / hz / s, 100 * x / hz / s }'
