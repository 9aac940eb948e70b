#!/usr/bin/env bash
# Vorlin's one entry for building, running and testing.
#
#   ./do run [ARGS...]   build the main program and start it (ARGS go to vorlin, e.g. v3)
#   ./do run-lite [ARGS] the same for vorlin-lite
#   ./do test            the CI gates: every source formatted, the whole tree warning-free with
#                        gcc and with clang, and the whole test suite under the sanitizers
#   ./do bench [FILTER]  build the benchmarks in Release and run them
#   ./do fuzz NAME [SECONDS]  build the libFuzzer targets with clang and run fuzz_NAME
#   ./do format          apply .clang-format to every source file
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
GATE_PACKAGES=(clang clang-format)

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

command=${1:-}
[ $# -gt 0 ] && shift
case "$command" in
  run) run_program vorlin "$@" ;;
  run-lite) run_program vorlin-lite "$@" ;;
  test)
    need_packages "${BASE_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${GATE_PACKAGES[@]}"
    echo "== every source formatted (clang-format)"
    sources | xargs clang-format --dry-run --Werror
    echo "== gcc: the whole tree with the sanitizers, warnings as errors"
    configure build/test -DCMAKE_BUILD_TYPE=Debug -DVORLIN_SANITIZE=ON -DCMAKE_CXX_FLAGS=-O1 -DVORLIN_WERROR=ON
    cmake --build build/test -j "$jobs"
    echo "== clang: the whole tree, warnings as errors"
    CC=clang CXX=clang++ configure build/clang -DCMAKE_BUILD_TYPE=Debug -DVORLIN_WERROR=ON
    cmake --build build/clang -j "$jobs"
    echo "== the test suite"
    cd build/test
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1 \
      UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs" "$@"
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
  format)
    git ls-files '*.cpp' '*.h' | xargs clang-format -i
    ;;
  *)
    sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
