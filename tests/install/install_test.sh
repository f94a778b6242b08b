#!/usr/bin/env bash
# The installed programs: `cmake --install` into a scratch prefix, then each
# program started from another folder, one without its data files. --help
# and --version answer on stdout with status 0; in a window (window_e2e
# against playback's shots) each finds its data in PREFIX/share/grani, and a
# save lands in the current folder, the installed data untouched.
# usage: install_test.sh CMAKE BUILD WINDOW_E2E PLAYBACK CASES DATA OUT
set -euo pipefail
cmake=$1 build=$2 window_e2e=$3 playback=$4 cases=$5 data=$6 out=$7
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$out"
prefix=$out/prefix
mkdir -p "$out/elsewhere" "$out/empty"
"$cmake" --install "$build" --prefix "$prefix" >"$out/install.txt" || fail "cmake --install failed"
cd "$out/elsewhere"

for p in modeler viewer helpview; do
  help=$("$prefix/bin/$p" --help) || fail "$p --help ended with $?"
  [[ $help == "usage: $p "* ]] || fail "$p --help printed: $help"
  version=$(env -u DISPLAY "$prefix/bin/$p" --version) || fail "$p --version ended with $?"
  [[ $version =~ ^$p\ \(grani\)\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$p --version printed: $version"
done

status=0
for p in modeler viewer helpview; do
  "$window_e2e" --case "$cases/installed_$p.play" --program "$prefix/bin/$p" --playback "$playback" \
    --out "$out/$p" --data "$data" --window-data "$out/empty" || status=$?
  [ "$status" -eq 0 ] || exit "$status"
done

cmp "$out/viewer/work-window/kept.pln" "$out/viewer/work-headless/kept.pln" ||
  fail "the window's save differs from playback's"
cmp "$prefix/share/grani/spiral.pln" "$data/spiral.pln" || fail "the installed spiral.pln was changed"
[ ! -e "$prefix/share/grani/kept.pln" ] || fail "the save went to the data folder"
echo "ok"
