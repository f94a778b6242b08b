#!/usr/bin/env bash
# The Debian package as a user gets it: `cpack -G DEB` builds it, lintian
# finds no error in it, its Depends name the libraries the programs link,
# it holds the programs, data, desktop entries, icons and manual pages, and
# unpacked into a scratch root (dpkg -x) each window program, started from
# another folder without its data, draws its first pictures exactly as
# playback does (window_e2e, the cases of the install test).
# usage: package_test.sh CPACK BUILD WINDOW_E2E PLAYBACK CASES DATA OUT
set -euo pipefail
cpack=$1 build=$2 window_e2e=$3 playback=$4 cases=$5 data=$6 out=$7
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$out"
mkdir -p "$out/empty"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.txt" 2>&1 ||
  { cat "$out/cpack.txt"; fail "cpack -G DEB failed"; }
debs=("$out"/grani_*.deb)
[ -f "${debs[0]}" ] || fail "cpack wrote no grani_*.deb"
deb=${debs[0]}

lintian --fail-on error "$deb" || fail "lintian reports errors"

depends=$(dpkg-deb --field "$deb" Depends)
for lib in libsdl2 libpng16 libtinyobjloader libstdc++6 libc6; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

root=$out/root
dpkg -x "$deb" "$root"
expected=(usr/share/grani/phelp.hlp usr/share/grani/spiral.pln usr/share/doc/grani/copyright)
for p in modeler viewer helpview playback plnconv; do
  expected+=("usr/bin/$p" "usr/share/man/man1/$p.1.gz")
done
for p in modeler viewer helpview; do
  expected+=("usr/share/applications/grani-$p.desktop")
  for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/grani-$p.png")
  done
done
for f in "${expected[@]}"; do [ -e "$root/$f" ] || fail "the package lacks /$f"; done
for p in modeler viewer helpview; do
  exec_line=$(grep '^Exec=' "$root/usr/share/applications/grani-$p.desktop")
  [[ $exec_line == "Exec=$p"* ]] || fail "grani-$p.desktop starts $exec_line"
  file "$root/usr/share/icons/hicolor/48x48/apps/grani-$p.png" | grep -q '48 x 48' || fail "grani-$p.png is not 48 x 48"
done

cd "$out/empty"
for p in modeler viewer helpview; do
  "$window_e2e" --case "$cases/installed_$p.play" --program "$root/usr/bin/$p" --playback "$playback" \
    --out "$out/$p" --data "$data" --window-data "$out/empty" || exit $?
done
echo "ok"
