#!/usr/bin/env bash
# Builds the desktop host, the sample edition (its package root and its
# download server's folder, in build/release/assets and build/release/server)
# and the test HTTP and game servers, then runs the update as on a first start:
# the HTTP server serves a fresh copy of its folder at a low rate on a free port
# of 127.0.0.1, that port goes into fresh copies of the package's ini and of the
# server's version list; the game server speaks the sample's protocol on another
# free port, which goes into the server list the update downloads. The host runs
# on an empty external storage at 60 frames a second with the log overlay on:
# it plays the edition's script (assets/sample.play: the update, the login
# screen, the role selection, the town, the dungeon and the town again) when
# there is one and exits non-zero
# if the play does not reach its end; without one it draws ten seconds of
# frames. Then it exits. The frames go to build/run/frames as PNG (every 60th,
# the first of each state and the last one), with the contact sheet of the
# state frames (contact_sheet.png); the run's report to build/run/report.txt,
# the debug log to build/run/sdcard/xdebug.log, the servers' output to
# build/run/xhttpd.log and build/run/xgamesrv.log (one line per message the
# game server receives or sends).
# Options after the script's name go to the host and override these
# (--frames N, --debug 0, ...; --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target xhost xc_assets xhttpd xgamesrv

run=build/run
rm -rf "$run/package" "$run/server" "$run/sdcard" "$run/frames" "$run/xhttpd.port" "$run/xgamesrv.port" \
  "$run/report.txt"
mkdir -p "$run"
cp -r build/release/assets "$run/package"
cp -r build/release/server "$run/server"

# Each server in the background, its output in build/run/NAME.log, until its
# port file appears; both are stopped when the script ends, however it ends.
servers=()
stop_servers() {
  for pid in "${servers[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_servers EXIT
start_server() {
  local name=$1
  shift
  "$@" --port-file "$run/$name.port" > "$run/$name.log" 2>&1 &
  servers+=("$!")
  for _ in $(seq 100); do
    [ -s "$run/$name.port" ] && return 0
    kill -0 "${servers[-1]}" 2>/dev/null || { cat "$run/$name.log" >&2; exit 1; }
    sleep 0.05
  done
}
start_server xhttpd build/release/tools/xhttpd/xhttpd --root "$run/server" --rate 1024
start_server xgamesrv build/release/tests/peer/xgamesrv \
  --protocol build/release/sample_packs/full/Update/Script/Protocol/XProtocol.xml
port=$(cat "$run/xhttpd.port")
sed -i "s#127\.0\.0\.1:8080#127.0.0.1:$port#g" "$run/package/Core/XRFVer.ini" "$run/server/xres/XRFVer.ini"
gameport=$(cat "$run/xgamesrv.port")
sed -i "s#\t127\.0\.0\.1\t7000\t#\t127.0.0.1\t$gameport\t#" "$run/server/xres/ServerList.xls"
grep -qF $'\t127.0.0.1\t'"$gameport"$'\t' "$run/server/xres/ServerList.xls" ||
  { echo "run.sh: no game server in the server list" >&2; exit 1; }

play=(--frames 600)
[ -f assets/sample.play ] && play=(--play assets/sample.play)
build/release/host/xhost --assets "$run/package" --sdcard "$run/sdcard" --out "$run/frames" \
  --report "$run/report.txt" --fps 60 --save-every 60 --debug 2 "${play[@]}" "$@"
