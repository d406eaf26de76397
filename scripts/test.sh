#!/usr/bin/env bash
# Builds the project four times and runs every test of each build:
#   build/fuzz     clang + libFuzzer: the fuzz targets, a few seconds each
#   build/release  gcc, optimised: the whole suite and a smoke run of the benchmarks
#   build/asan     gcc with AddressSanitizer + UndefinedBehaviorSanitizer: the whole suite
#   build/tsan     gcc with ThreadSanitizer: the suite but the JVM test, three times over
#                  so that a race which shows only now and then gets its chances
# The three builds besides the fuzz one must each have built every benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc)

# Runs a build's tests. When some fail, their output is printed once more at the
# very end, where a log that keeps only its tail still shows why.
run_tests() {
  local dir=$1; shift
  local log="$dir/ctest-output.log"
  local status=0
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$log" || status=$?
  [ "$status" -eq 0 ] && return 0
  echo "==== the output of the failed tests in $dir, again ===="
  awk '/\*\*\*(Failed|Exception|Timeout)|\(Failed\)|\(SEGFAULT\)|\(Timeout\)/ { show = 1; n = 0 }
       / Test +#[0-9]+: .* +Passed / { show = 0 }
       /^ *Start +[0-9]+: / { next }
       show && n < 120 { print; n++ }' "$log"
  exit "$status"
}

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# Every benchmark of bench/ was built in the build (only the optimised one runs
# them): a program that drops out of the CMake graph fails the run here.
check_benchmarks_built() {
  local dir=$1 src missing=0
  for src in bench/bench_*.cpp; do
    [ -x "$dir/bench/$(basename "$src" .cpp)" ] && continue
    echo "the benchmark $(basename "$src" .cpp) was not built in $dir" >&2
    missing=1
  done
  [ "$missing" -eq 0 ]
}

configure_and_build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DXC_FUZZ=ON
run_tests build/fuzz

configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
check_benchmarks_built build/release
run_tests build/release

configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DXC_SANITIZE=ON
check_benchmarks_built build/asan
run_tests build/asan

configure_and_build build/tsan -DCMAKE_BUILD_TYPE=Debug -DXC_TSAN=ON
check_benchmarks_built build/tsan
run_tests build/tsan --repeat until-fail:3
