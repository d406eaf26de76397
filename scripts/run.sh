#!/usr/bin/env bash
# Builds the desktop host, the sample edition (its package root and its
# download server's folder, in build/release/assets and build/release/server)
# and the test HTTP and game servers, then plays the edition as on a first
# start with scripts/sample_run.sh: the HTTP server serves a fresh copy of its
# folder at a low rate on a free port of 127.0.0.1, the game server speaks the
# sample's protocol on another free port that goes into the server list the
# update downloads, and the host runs on an empty external storage at 60 frames
# a second with the frame statistics overlay (mode 1: the rate in a corner, so
# the frames show the game; --debug 2 shows the log over them, 3 the device
# report, 0 nothing). It plays the edition's script
# (assets/sample.play: the update, the login, the role selection, the town, the
# dungeon and the town again, each step answered by the game server) and exits
# non-zero if the play does not reach its end. The frames go to
# build/run/frames as PNG (every 60th, the first of each state and the last
# one), with the contact sheet (contact_sheet.png: each state as it ended); the
# run's report to build/run/report.txt, the debug log to
# build/run/sdcard/xdebug.log, the servers' output to build/run/xhttpd.log and
# build/run/xgamesrv.log (one line per message the game server receives or
# sends).
# Options after the script's name go to the host and override these
# (--frames N, --debug 0, ...; --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target xhost xc_assets xhttpd xgamesrv
exec ./scripts/sample_run.sh build/release build/run --fps 60 --save-every 60 --debug 1 "$@"
