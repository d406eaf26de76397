#!/usr/bin/env bash
# Builds the desktop host and the sample edition's package root (assets/ with
# its pictures made from their text descriptions, in build/release/assets) and
# runs the host on it: two seconds of frames at 60 a second with the log
# overlay on, then the exit. The frames go to build/run/frames as PNG (the
# last one always), the debug log to build/run/sdcard/xdebug.log. Options
# after the script's name go to the host and override these (--assets DIR,
# --frames N, --debug 0, ...; --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target xhost xc_assets
exec build/release/host/xhost --assets build/release/assets --sdcard build/run/sdcard --out build/run/frames \
  --frames 120 --debug 2 "$@"
