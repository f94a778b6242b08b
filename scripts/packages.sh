#!/usr/bin/env bash
# Installs the Debian packages grani needs, or says exactly what to install.
# usage: scripts/packages.sh run|test|web
set -euo pipefail

build_packages=(cmake ninja-build g++ pkg-config libsdl2-dev console-setup-linux libpng-dev zlib1g-dev libtinyobjloader-dev libassimp-dev libmeshoptimizer-dev)
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool clang libclang-rt-14-dev assimp-utils assimp-testmodels lintian dpkg-dev file)

# The web build and its browser tests. A node and npm from elsewhere serve as
# well; Debian's are installed only where there are none.
web_packages=(emscripten chromium)
command -v node >/dev/null 2>&1 || web_packages+=(nodejs)
command -v npm >/dev/null 2>&1 || web_packages+=(npm)

wanted=("${build_packages[@]}")
[ "${1:-run}" = test ] && wanted+=("${test_packages[@]}" "${web_packages[@]}")
[ "${1:-run}" = web ] && wanted+=("${web_packages[@]}")

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "grani needs these Debian packages; install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
