#!/usr/bin/env bash
# Builds the web build (emscripten) into build-web/site, with the font table
# made by the fontgen of a native build, and, with `test`, runs the browser
# tests (tests/web) against it in Debian's chromium.
# usage: scripts/web_build.sh build|test NATIVE_BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
what=${1:?usage: scripts/web_build.sh build|test NATIVE_BUILD_DIR}
native=$(cd "${2:?usage: scripts/web_build.sh build|test NATIVE_BUILD_DIR}" && pwd)
web="$top/build-web"

# emscripten's own tools run under node; a node from outside Debian does not
# look in Debian's module folder, where they find acorn.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cmake --build "$native" --target fontgen >/dev/null
emcmake cmake -S "$top" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DGRANI_HOST_TOOLS="$native/bin" -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" >/dev/null
cmake --build "$web" -j "$(nproc)"
[ "$what" = test ] || exit 0

# playwright-core drives the system's chromium; it downloads no browser.
cd "$top"
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
GRANI_WEB_SITE="$web/site" node --test --test-concurrency=1 tests/web/
