#!/usr/bin/env bash
# A window session recorded with --record and replayed headless: the modeler
# is driven in a real window (window_e2e, xdotool: a menu, vertices, a face,
# a typed file name, a save, F12), then playback replays the recording in a
# fresh folder. The replay must save the same model file and, at the
# recorded F12, the same picture as the window's screenshot, byte for byte.
# usage: record_test.sh WINDOW_E2E PLAYBACK MODELER CASE DATA OUT
set -euo pipefail
window_e2e=$1 playback=$2 modeler=$3 case=$4 data=$5 out=$6
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$out"
mkdir -p "$out/replay"
session=$out/session.play
"$window_e2e" --case "$case" --program "$modeler" --playback "$playback" --out "$out/window" --data "$data" \
  --program-arg --record --program-arg "$session" || exit $?
window=$out/window/work-window
[ -f "$window/куб.pln" ] || fail "the window run saved no куб.pln"
[ -f "$window/grani-0001.png" ] || fail "F12 saved no grani-0001.png"
grep -q '^shot grani-0001$' "$session" || fail "the recording has no shot for the screenshot"

cp "$data/phelp.hlp" "$data/spiral.pln" "$out/replay/"
"$playback" modeler "$session" --dir "$out/replay" --shots "$out/replay" >"$out/replay.txt" ||
  { cat "$out/replay.txt"; fail "playback did not replay the recording"; }
cmp "$window/куб.pln" "$out/replay/куб.pln" || fail "the replay saved another model"
cmp "$window/grani-0001.png" "$out/replay/grani-0001.png" || fail "the replay's picture differs from the window's"
echo "ok: $(grep -cvE '^(#|wait)' "$session") inputs recorded and replayed"
