#!/usr/bin/env bash
# Vorlin's one entry for building, running and testing.
#
#   ./do run [ARGS...]   build the main program and start it (ARGS go to vorlin, e.g. v3)
#   ./do run-lite [ARGS] the same for vorlin-lite
#   ./do test            the CI gates: every source formatted, the whole tree warning-free with
#                        gcc and with clang, and the whole test suite under the sanitizers
#   ./do bench [FILTER]  build the benchmarks in Release and run them
#   ./do fuzz NAME [SECONDS]  build the libFuzzer targets with clang and run fuzz_NAME
#   ./do fuzz-all MINUTES [RUNS]  run every fuzz target side by side over the cores for MINUTES
#                        or until each has made RUNS runs, and print a table
#   ./do random-sessions [N]  N random user sessions per program under the sanitizers (default 200)
#   ./do install [PREFIX] build in Release and install (default PREFIX: /usr/local)
#   ./do package         build the Debian package build/package/vorlin_*.deb (CPack)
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
jobs=${VORLIN_JOBS:-$(nproc 2>/dev/null || echo 2)}  # VORLIN_JOBS caps the parallel jobs

BASE_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev nlohmann-json3-dev python3)
TEST_PACKAGES=(libgtest-dev googletest)
# The real programs the tests hand Vorlin's files to (POV-Ray, Coin3D's VRML reader, javac, OSMesa,
# netpbm, Blender, assimp), the X server and tools of the window test, and the sources the
# data-file generators rebuild from. With all of them present no test skips.
REAL_PROGRAM_PACKAGES=(povray libcoin-dev libosmesa6-dev default-jdk-headless netpbm blender
  assimp-utils xvfb xdotool x11-apps python3-xlib console-setup-linux hershey-fonts-data python3 nodejs)
# npm packages installed locally under build/node_modules (Debian's node modules are not always
# seen by the node on the path). The tests find them through NODE_PATH and VORLIN_NODE_MODULES.
NPM_PACKAGES=(gltf-validator)
PACKAGE_PACKAGES=(dpkg-dev file)
BENCH_PACKAGES=(libbenchmark-dev)
FUZZ_PACKAGES=(clang libclang-rt-dev)
GATE_PACKAGES=(clang clang-format)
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
  # Wait for another apt-get (a second build beside this one) instead of failing on its lock.
  apt+=(-o DPkg::Lock::Timeout=1800)
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -q
  DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q "${missing[@]}"
}

need_npm_packages() { # installs NPM_PACKAGES into build/node_modules once
  local missing=()
  for package in "${NPM_PACKAGES[@]}"; do
    [ -f "build/node_modules/$package/package.json" ] || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  command -v npm >/dev/null 2>&1 || need_packages npm
  echo "Installing npm packages under build/: ${missing[*]}"
  mkdir -p build
  npm install --prefix "$top/build" --no-save --no-audit --no-fund "${missing[@]}"
}

configure() { # build-dir cmake-args...
  local dir=$1
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
  else
    cmake -S . -B "$dir" "$@" >/dev/null # options added since the first configure take effect
  fi
}

sources() { # every C++ source of the tree
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files '*.cpp' '*.h'
  else
    find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print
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

# ---- fuzzing ---------------------------------------------------------------------------------
fuzz_build() { # targets...
  need_packages "${BASE_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
  CC=clang CXX=clang++ configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIN_TESTS=OFF \
    -DVORLIN_FUZZ=ON -DVORLIN_WINDOW=OFF
  cmake --build build/fuzz -j "$jobs" --target "$@"
}

# The readers take file names: their scratch files go to memory where the machine has tmpfs.
fuzz_scratch() {
  if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
}

# A target's own libFuzzer options: the line "// libFuzzer options: ..." of its source.
fuzz_options() { # name
  local options
  options=$(sed -n 's|^// libFuzzer options: ||p' "tests/fuzz/fuzz_$1.cpp" | head -n 1)
  echo "${options:--max_len=4096}"
}

fuzz_seeds() { # name
  if [ -d "tests/fuzz/corpus/$1" ]; then echo "tests/fuzz/corpus/$1"; fi
}

# A target's rounds so far, one line each in build/fuzz/logs/NAME.rounds: runs, CPU seconds, end.
fuzz_totals() { # name -> "runs cpu-seconds last-end"
  awk '{ r += $1; c += $2; if ($3 > e) e = $3 } END { printf "%d %d %d\n", r, c, e }' \
    "build/fuzz/logs/$1.rounds" 2>/dev/null || echo "0 0 0"
}

# The target a free core takes next, empty when none is left. With a goal of runs, the target
# with the fewest runs (counting those its running rounds will likely add), so the slow targets
# get the cores once the fast ones are done; without one, the target that has had the least CPU.
fuzz_pick() { # goal names...
  local goal=$1 name best="" best_score=-1 runs cpu active rate score
  shift
  for name in "$@"; do
    [ ! -e "build/fuzz/logs/$name.stopped" ] || continue
    read -r runs cpu _ < <(fuzz_totals "$name")
    [ "$goal" -eq 0 ] || [ "$runs" -lt "$goal" ] || continue
    active=$(cat build/fuzz/logs/core*.target 2>/dev/null | grep -c -x "$name" || true)
    rate=$((cpu > 0 ? runs / cpu : 1000))
    if [ "$goal" -gt 0 ]; then score=$((runs + active * rate * 300)); else score=$((cpu + active * 300)); fi
    if [ "$best_score" -lt 0 ] || [ "$score" -lt "$best_score" ]; then
      best=$name
      best_score=$score
    fi
  done
  echo "$best"
}

# Shrinks a target's corpus to the inputs that add coverage: the campaign's rounds each add what
# they find new, often the same as another round found, and every round starts by running the
# whole corpus.
fuzz_merge() { # name
  local name=$1 merged="build/fuzz/merged-$1"
  [ -n "$(ls -A "build/fuzz/corpus-$name" 2>/dev/null)" ] || return 0
  rm -rf "$merged"
  mkdir -p "$merged"
  # shellcheck disable=SC2046
  if nice -n 10 "build/fuzz/bin/fuzz_$name" -merge=1 $(fuzz_options "$name") "$merged" \
    "build/fuzz/corpus-$name" >"build/fuzz/logs/$name.merge.log" 2>&1; then
    rm -rf "build/fuzz/corpus-$name"
    mv "$merged" "build/fuzz/corpus-$name"
  else
    rm -rf "$merged"
  fi
}

# One core of the campaign: runs a target for a round of at most five minutes (or the runs it
# still lacks), then picks again, until the deadline or until every target has its goal. The
# rounds of a target share its corpus (libFuzzer reloads it as other rounds add to it).
fuzz_core() { # core deadline goal names...
  local core=$1 deadline=$2 goal=$3 name left round=0 runs units log started spent
  local TIMEFORMAT='%3U %3S'
  shift 3
  while left=$((deadline - $(date +%s))) && [ "$left" -gt 0 ]; do
    name=$(fuzz_pick "$goal" "$@")
    [ -n "$name" ] || break
    echo "$name" >"build/fuzz/logs/core$core.target"
    runs=-1  # libFuzzer's "no limit"
    if [ "$goal" -gt 0 ]; then read -r runs _ < <(fuzz_totals "$name") && runs=$((goal - runs)); fi
    [ "$left" -le 300 ] || left=300
    round=$((round + 1))
    started=$(date +%s)
    log="build/fuzz/logs/$name.core$core.$round.log"
    # shellcheck disable=SC2046
    spent=$( { time taskset -c "$core" nice -n 10 "build/fuzz/bin/fuzz_$name" -max_total_time="$left" \
      -runs="$runs" -print_final_stats=1 -timeout=10 -artifact_prefix="build/fuzz/findings-$name/" \
      $(fuzz_options "$name") "build/fuzz/corpus-$name" $(fuzz_seeds "$name") >"$log" 2>&1 || true; } 2>&1)
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    [ -n "$units" ] || units=$(sed -n 's/^#\([0-9][0-9]*\)[[:space:]].*/\1/p' "$log" | tail -n 1)
    echo "${units:-0} $(echo "$spent" | awk '{ print $1 + $2 }') $(date +%s)" >>"build/fuzz/logs/$name.rounds"
    rm -f "build/fuzz/logs/core$core.target"
    # A target that stops within seconds without having made its runs (a seed that crashes)
    # would only stop again.
    if [ $(($(date +%s) - started)) -lt 5 ] && [ "$(($(date +%s) - deadline))" -lt 0 ] &&
      { [ "$runs" -lt 0 ] || [ "${units:-0}" -lt "$runs" ]; }; then
      echo "fuzz_$name stopped at once (see $log); not started again" >&2
      touch "build/fuzz/logs/$name.stopped"
    fi
  done
}

fuzz_table() { # start names...
  local start=$1 name runs cpu ended cov ft corpus findings
  shift
  printf '\n%-12s %12s %8s %12s %8s %7s %7s %9s\n' target runs minutes 'runs/s/core' cov ft corpus \
    findings
  for name in "$@"; do
    read -r runs cpu ended < <(fuzz_totals "$name")
    [ "$ended" -gt 0 ] || ended=$start
    cov=$(cat build/fuzz/logs/"$name".core*.log 2>/dev/null |
      sed -n 's/.* cov: \([0-9]*\) ft: \([0-9]*\).*/\1 \2/p' | sort -n -k2 | tail -n 1)
    ft=${cov#* }
    cov=${cov% *}
    corpus=$(find "build/fuzz/corpus-$name" -type f | wc -l)
    findings=$(find "build/fuzz/findings-$name" -type f \( -name 'crash-*' -o -name 'leak-*' -o \
      -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
    printf '%-12s %12s %8s %12s %8s %7s %7s %9s\n' "$name" "$runs" "$(((ended - start + 30) / 60))" \
      "$((runs / (cpu > 0 ? cpu : 1)))" "${cov:-0}" "${ft:-0}" "$corpus" "$findings"
  done
  echo "(minutes: until the target's last round ended; runs/s/core: runs per CPU second of its"
  echo " rounds, sanitizers included; findings are in build/fuzz/findings-NAME/)"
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
    need_packages "${BASE_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${GATE_PACKAGES[@]}" "${REAL_PROGRAM_PACKAGES[@]}" \
      "${BROWSER_TEST_PACKAGES[@]}"
    need_npm_packages
    echo "== every source formatted (clang-format)"
    sources | xargs clang-format --dry-run --Werror
    echo "== gcc: the whole tree with the sanitizers, warnings as errors"
    configure build/test -DCMAKE_BUILD_TYPE=Debug -DVORLIN_SANITIZE=ON -DCMAKE_CXX_FLAGS=-O1 -DVORLIN_WERROR=ON
    cmake --build build/test -j "$jobs"
    echo "== clang: the whole tree, warnings as errors"
    # No debug information: this build is only the compiler check, the suite runs on the gcc one.
    CC=clang CXX=clang++ configure build/clang -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DVORLIN_WERROR=ON
    cmake --build build/clang -j "$jobs"
    # The browser test's page (incremental) and its driver, puppeteer-core, kept under build/.
    echo "== the WebAssembly page"
    build_web >/dev/null
    if [ ! -d build/browser-test/node_modules/puppeteer-core ]; then
      mkdir -p build/browser-test
      # A package file of its own keeps npm from taking build/ (and its node_modules) for the root.
      [ -f build/browser-test/package.json ] || echo '{"private": true}' >build/browser-test/package.json
      (cd build/browser-test && npm install --no-save --no-audit --no-fund --silent puppeteer-core@24)
    fi
    echo "== the test suite"
    cd build/test
    NODE_PATH="$top/build/node_modules${NODE_PATH:+:$NODE_PATH}" VORLIN_NODE_MODULES="$top/build/node_modules" \
      ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1 \
      UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs" "$@"
    ;;
  random-sessions)
    # The random sessions of the suite's sanitized build, N of them per program (default 200).
    need_packages "${BASE_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    configure build/test -DCMAKE_BUILD_TYPE=Debug -DVORLIN_SANITIZE=ON -DCMAKE_CXX_FLAGS=-O1 -DVORLIN_WERROR=ON
    cmake --build build/test -j "$jobs" --target test_app vorlin vorlin-lite
    cd build/test
    sessions=${1:-200}
    VORLIN_RANDOM_SESSIONS=$sessions ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
      UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs" -R RandomSessions \
      --timeout $((sessions * 10 + 300))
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
    fuzz_build "fuzz_$1"
    mkdir -p "build/fuzz/corpus-$1" "build/fuzz/findings-$1"
    fuzz_scratch
    # shellcheck disable=SC2046
    build/fuzz/bin/fuzz_$1 -max_total_time="${2:-60}" -print_final_stats=1 -timeout=10 \
      -artifact_prefix="build/fuzz/findings-$1/" $(fuzz_options "$1") "build/fuzz/corpus-$1" $(fuzz_seeds "$1")
    ;;
  fuzz-all)
    [ $# -ge 1 ] || { echo "usage: ./do fuzz-all MINUTES [RUNS]" >&2; exit 2; }
    names=()
    for source in tests/fuzz/fuzz_*.cpp; do
      name=${source##*/fuzz_}
      names+=("${name%.cpp}")
    done
    fuzz_build "${names[@]/#/fuzz_}"
    fuzz_scratch
    cores=${VORLIN_FUZZ_CORES:-$jobs}
    goal=${2:-0}
    rm -rf build/fuzz/logs
    mkdir -p build/fuzz/logs
    echo "Fuzzing ${#names[@]} targets on $cores cores for $1 minutes${2:+ or until each has made $2 runs}" \
      "(logs in build/fuzz/logs/)"
    for name in "${names[@]}"; do
      mkdir -p "build/fuzz/corpus-$name" "build/fuzz/findings-$name"
      fuzz_merge "$name" &
    done
    wait
    start=$(date +%s)
    deadline=$((start + $1 * 60))
    for core in $(seq 0 $((cores - 1))); do
      fuzz_core "$core" "$deadline" "$goal" "${names[@]}" &
      sleep 1  # the cores pick one after the other, each seeing the others' choices
    done
    wait
    fuzz_table "$start" "${names[@]}"
    ;;
  install)
    need_packages "${BASE_PACKAGES[@]}"
    configure build/release -DCMAKE_BUILD_TYPE=Release -DVORLIN_TESTS=OFF
    cmake --build build/release -j "$jobs"
    cmake --install build/release --prefix "${1:-/usr/local}"
    ;;
  package)
    need_packages "${BASE_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
    configure build/package -DCMAKE_BUILD_TYPE=Release -DVORLIN_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
    cmake --build build/package -j "$jobs"
    (cd build/package && cpack -G DEB)
    ls build/package/vorlin_*.deb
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
    sed -n '2,/^set -euo/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
