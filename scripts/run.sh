#!/usr/bin/env bash
# Builds the desktop host and runs it on the bundled sample edition.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target xhost
exec build/release/host/xhost --assets assets "$@"
