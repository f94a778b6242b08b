#!/usr/bin/env bash
# The README's run command, in a copy of the tree whose build is stood in for
# (cmake, the package check and the programs are stubs): it fills build-run/run
# from the data files of build-run/data - a folder CMake also keeps its own files
# in - and starts the named program there with its argument, as often as it
# is run, without overwriting what the user changed in build-run/run; a file
# argument names a file in the folder the command was typed in.
# usage: run_command_test.sh RUN.SH
set -euo pipefail
run_sh=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

tree=$tmp/tree
mkdir -p "$tree/scripts" "$tree/build-run/bin" "$tree/build-run/data/CMakeFiles" "$tmp/stubs"
cp "$run_sh" "$tree/run.sh"
printf '#!/bin/sh\nexit 0\n' > "$tree/scripts/packages.sh"
printf '#!/bin/sh\nexit 0\n' > "$tmp/stubs/cmake"
printf 'help\r\n' > "$tree/build-run/data/phelp.hlp"
printf '0 \r\n0 \r\n\r\n' > "$tree/build-run/data/spiral.pln"
printf '# cmake\n' > "$tree/build-run/data/cmake_install.cmake"
for p in modeler viewer helpview; do
  printf '#!/bin/sh\necho "%s in $(pwd) with [$*]: $(ls | tr "\\n" " ")"\n' "$p" > "$tree/build-run/bin/$p"
done
chmod +x "$tree/scripts/packages.sh" "$tmp/stubs/cmake" "$tree"/build-run/bin/*

out=$(PATH="$tmp/stubs:$PATH" bash "$tree/run.sh" 2>&1) || fail "run.sh ended with $?: $out"
[ "$out" = "modeler in $tree/build-run/run with []: phelp.hlp spiral.pln " ] || fail "unexpected: $out"

printf 'mine\r\n' > "$tree/build-run/run/phelp.hlp"
mkdir "$tmp/typed here"
out=$(cd "$tmp/typed here" && PATH="$tmp/stubs:$PATH" bash "$tree/run.sh" viewer 'модель.pln' 2>&1) ||
  fail "second run ended with $?: $out"
[ "$out" = "viewer in $tree/build-run/run with [$tmp/typed here/модель.pln]: phelp.hlp spiral.pln " ] ||
  fail "unexpected: $out"
out=$(cd "$tmp/typed here" && PATH="$tmp/stubs:$PATH" bash "$tree/run.sh" helpview /abs/x.hlp 2>&1) ||
  fail "third run ended with $?: $out"
[ "$out" = "helpview in $tree/build-run/run with [/abs/x.hlp]: phelp.hlp spiral.pln " ] || fail "unexpected: $out"
[ "$(cat "$tree/build-run/run/phelp.hlp")" = $'mine\r' ] || fail "the user's phelp.hlp was overwritten"

if PATH="$tmp/stubs:$PATH" bash "$tree/run.sh" editor >/dev/null 2>&1; then fail "an unknown program was accepted"; fi
echo "ok"
