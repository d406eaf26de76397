#!/usr/bin/env bash
# Builds the project four times and runs every test of each build:
#   build/fuzz     clang + libFuzzer: the fuzz targets, a few seconds each
#   build/release  gcc, optimised: the whole suite and a smoke run of the benchmarks
#   build/asan     gcc with AddressSanitizer + UndefinedBehaviorSanitizer: the whole suite
#   build/tsan     gcc with ThreadSanitizer: the suite but the JVM test, three times over
#                  so that a race which shows only now and then gets its chances
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc)

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

configure_and_build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DXC_FUZZ=ON
ctest --test-dir build/fuzz --output-on-failure -j "$jobs"

configure_and_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/release --output-on-failure -j "$jobs"

configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DXC_SANITIZE=ON
ctest --test-dir build/asan --output-on-failure -j "$jobs"

configure_and_build build/tsan -DCMAKE_BUILD_TYPE=Debug -DXC_TSAN=ON
ctest --test-dir build/tsan --output-on-failure -j "$jobs" --repeat until-fail:3
