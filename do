#!/usr/bin/env bash
# Vorlin's one entry for building, running and testing.
#
#   ./do run [ARGS...]   build the main program and start it (ARGS go to vorlin, e.g. v3)
#   ./do run-lite [ARGS] the same for vorlin-lite
#   ./do test            build everything with the sanitizers and run the whole test suite
#   ./do bench [FILTER]  build the benchmarks in Release and run them
#   ./do fuzz NAME [SECONDS]  build the libFuzzer targets with clang and run fuzz_NAME
#   ./do format          apply .clang-format to every source file
#   ./do web             build both programs as WebAssembly into the static page build/web/
#   ./do serve [PORT]    build the page and serve build/web/ on this machine (default port 8000)
#   ./do bench-web       build the page's benchmark and time the same frame natively
#
# Each command installs the Debian packages it needs when they are missing (apt-get as root,
# sudo apt-get otherwise) and builds incrementally in build/<kind>.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$top"
jobs=$(nproc 2>/dev/null || echo 2)

BASE_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev)
TEST_PACKAGES=(libgtest-dev googletest)
BENCH_PACKAGES=(libbenchmark-dev)
FUZZ_PACKAGES=(clang libclang-rt-dev)
WEB_PACKAGES=(emscripten)
BROWSER_TEST_PACKAGES=(emscripten chromium)

need_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local apt=()
  if [ "$(id -u)" -eq 0 ]; then
    apt=(apt-get)
  elif command -v sudo >/dev/null 2>&1; then
    apt=(sudo apt-get)
  else
    echo "error: these packages are missing and I cannot install them without root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -q
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q "${missing[@]}"
}

configure() { # build-dir cmake-args...
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
  fi
}

run_program() { # program args...
  local program=$1
  shift
  need_packages "${BASE_PACKAGES[@]}"
  configure build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIN_TESTS=OFF
  cmake --build build/run -j "$jobs" --target "$program"
  VORL_dir="$top/build/run/bin" KIVO_fontdir="$top/build/run/bin/sansf16b.fnt" \
    exec "$top/build/run/bin/$program" "$@"
}

# The WebAssembly build: Debian's emscripten, offline (no ports), in its own build directory.
# Its optimiser runs under the machine's node and needs Debian's own node modules (acorn).
build_web() {
  need_packages "${BASE_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  if [ ! -f build/web-build/build.ninja ]; then
    emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIN_TESTS=OFF \
      -DVORLIN_WINDOW=OFF -DVORLIN_WEB_OUT="$top/build/web" >/dev/null
  fi
  cmake --build build/web-build -j "$jobs" --target vorlin vorlin-lite vorlin-bench vorlin_page
}

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
  run) run_program vorlin "$@" ;;
  run-lite) run_program vorlin-lite "$@" ;;
  test)
    need_packages "${BASE_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BROWSER_TEST_PACKAGES[@]}"
    configure build/test -DCMAKE_BUILD_TYPE=Debug -DVORLIN_SANITIZE=ON -DCMAKE_CXX_FLAGS=-O1
    cmake --build build/test -j "$jobs"
    # The browser test's page (incremental) and its driver, puppeteer-core, kept under build/.
    build_web >/dev/null
    if [ ! -d build/browser-test/node_modules/puppeteer-core ]; then
      mkdir -p build/browser-test
      (cd build/browser-test && npm install --no-save --no-audit --no-fund --silent puppeteer-core@24)
    fi
    cd build/test
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --output-on-failure -j "$jobs" "$@"
    ;;
  bench)
    need_packages "${BASE_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    configure build/bench -DCMAKE_BUILD_TYPE=Release -DVORLIN_TESTS=OFF -DVORLIN_BENCH=ON
    cmake --build build/bench -j "$jobs"
    filter=${1:-.}
    for variant in full lite; do
      echo "== bench_$variant"
      build/bench/bin/bench_$variant --benchmark_filter="$filter"
    done
    ;;
  fuzz)
    [ $# -ge 1 ] || { echo "usage: ./do fuzz NAME [SECONDS]" >&2; exit 2; }
    need_packages "${BASE_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    CC=clang CXX=clang++ configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIN_TESTS=OFF \
      -DVORLIN_FUZZ=ON -DVORLIN_WINDOW=OFF
    cmake --build build/fuzz -j "$jobs" --target "fuzz_$1"
    corpus="build/fuzz/corpus-$1"
    mkdir -p "$corpus"
    seeds="tests/fuzz/corpus/$1"
    [ -d "$seeds" ] || seeds=""
    build/fuzz/bin/fuzz_$1 -max_total_time="${2:-60}" -print_final_stats=1 "$corpus" $seeds
    ;;
  web)
    build_web
    echo "The page is in build/web/ (./do serve shows it)."
    ;;
  serve)
    build_web
    port=${1:-8000}
    echo "Vorlin is at http://localhost:$port/ (?v3 for 256 colours, ?lite for vorlin-lite); Ctrl+C stops."
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
    ;;
  bench-web)
    build_web
    need_packages "${BASE_PACKAGES[@]}"
    configure build/bench-web -DCMAKE_BUILD_TYPE=Release -DVORLIN_TESTS=OFF -DVORLIN_WINDOW=OFF
    cmake --build build/bench-web -j "$jobs" --target vorlin-bench-native
    line=$(build/bench-web/bin/vorlin-bench-native)
    echo "native: $line"
    read -r _ _ _ micros _ <<<"$line"
    printf '{"nativeFrameMicroseconds": %s}\n' "$micros" >build/web/bench-native.json
    if [ -x /usr/bin/chromium ] && [ -d build/browser-test/node_modules/puppeteer-core ]; then
      (cd build/browser-test && PUPPETEER_DIR="$PWD" node "$top/web/bench/run_page.mjs" "$top/build/web")
    else
      echo "Open http://localhost:8000/bench.html after ./do serve for the browser's figures."
    fi
    ;;
  format)
    git ls-files '*.cpp' '*.h' | xargs clang-format -i
    ;;
  *)
    sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
