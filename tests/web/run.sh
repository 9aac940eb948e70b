#!/usr/bin/env bash
# The browser test of the WebAssembly page, run by ctest (exit 77: skipped).
#
#   tests/web/run.sh NATIVE_BIN_DIR
#
# Builds the page incrementally (./do web), installs puppeteer-core under build/browser-test
# when it is missing, and drives the system's chromium against the native program's headless
# backend (tests/web/browser_test.mjs).
set -euo pipefail
bin_dir=$1
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if ! command -v emcc >/dev/null 2>&1; then
  echo "skipped: emscripten is not installed (apt-get install emscripten, or ./do test)"
  exit 77
fi
if [ ! -x /usr/bin/chromium ]; then
  echo "skipped: chromium is not installed (apt-get install chromium, or ./do test)"
  exit 77
fi
"$top/do" web >/dev/null
modules="$top/build/browser-test"
if [ ! -d "$modules/node_modules/puppeteer-core" ]; then
  mkdir -p "$modules"
  # A package file of its own keeps npm from taking build/ (and its node_modules) for the root.
  [ -f "$modules/package.json" ] || echo '{"private": true}' >"$modules/package.json"
  (cd "$modules" && npm install --no-save --no-audit --no-fund --silent puppeteer-core@24)
fi
cd "$modules"
PUPPETEER_DIR="$modules" exec node "$top/tests/web/browser_test.mjs" "$top/build/web" "$bin_dir" "$top/data"
