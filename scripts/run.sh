#!/usr/bin/env bash
# Builds the desktop host and runs it on the bundled sample edition: two seconds
# of frames at 60 a second with the log overlay on, then the exit. The frames
# go to build/run/frames as PNG (the last one always), the debug log to
# build/run/sdcard/xdebug.log. Options after the script's name go to the host
# and override these (--assets DIR, --frames N, --debug 0, ...; --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target xhost
exec build/release/host/xhost --assets assets --sdcard build/run/sdcard --out build/run/frames \
  --frames 120 --debug 2 "$@"
