#!/usr/bin/env bash
# Plays the built sample edition once against its own servers:
#   scripts/sample_run.sh BUILD_DIR RUN_DIR [host options...]
# RUN_DIR is emptied, then gets fresh copies of the package (RUN_DIR/package)
# and of the download server's folder (RUN_DIR/server). The HTTP server serves
# that folder at a low rate on a free port of 127.0.0.1, which goes into both
# copies of XRFVer.ini; the game server speaks the sample's protocol on another
# free port, which goes into the server list the update downloads. Then the
# host runs on an empty external storage (RUN_DIR/sdcard) with its frames in
# RUN_DIR/frames and its report in RUN_DIR/report.txt, playing
# assets/sample.play unless the host options say otherwise (they come last and
# so override). The servers' output goes to RUN_DIR/xhttpd.log and
# RUN_DIR/xgamesrv.log. Both servers are stopped however the script ends, and
# it exits with the host's exit code.
# From the environment, for the runs that test what goes wrong:
#   XC_SERVER_DIR   the download server's folder to serve (default BUILD_DIR/server)
#   XHTTPD_ARGS     more options for the HTTP server (e.g. "--rate 4096")
#   XGAMESRV_ARGS   more options for the game server (e.g. "--close-after 9")
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR RUN_DIR [host options...]" >&2; exit 2; }
build=$(cd "$1" && pwd)
run=$2
shift 2
server_dir=${XC_SERVER_DIR:-$build/server}
read -r -a httpd_args <<< "${XHTTPD_ARGS:-}"
read -r -a gamesrv_args <<< "${XGAMESRV_ARGS:-}"

rm -rf "$run"
mkdir -p "$run"
run=$(cd "$run" && pwd)
cp -r "$build/assets" "$run/package"
cp -r "$server_dir" "$run/server"

# Each server (and the host) in the background, so that a signal to the script
# ends it at once and still stops them all.
children=()
stop_children() {
  for pid in "${children[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_children EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# A server's output goes to RUN_DIR/NAME.log; it is up once its port file is written.
start_server() {
  local name=$1
  shift
  "$@" --port-file "$run/$name.port" > "$run/$name.log" 2>&1 &
  children+=("$!")
  for _ in $(seq 400); do
    [ -s "$run/$name.port" ] && return 0
    kill -0 "${children[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  echo "sample_run.sh: $name did not start" >&2
  cat "$run/$name.log" >&2
  exit 1
}
start_server xhttpd "$build/tools/xhttpd/xhttpd" --root "$run/server" --rate 1024 "${httpd_args[@]}"
start_server xgamesrv "$build/tests/peer/xgamesrv" \
  --protocol "$build/sample_packs/full/Update/Script/Protocol/XProtocol.xml" "${gamesrv_args[@]}"

port=$(cat "$run/xhttpd.port")
sed -i "s#127\.0\.0\.1:8080#127.0.0.1:$port#g" "$run/package/Core/XRFVer.ini" "$run/server/xres/XRFVer.ini"
gameport=$(cat "$run/xgamesrv.port")
sed -i "s#\t127\.0\.0\.1\t7000\t#\t127.0.0.1\t$gameport\t#" "$run/server/xres/ServerList.xls"
grep -qF $'\t127.0.0.1\t'"$gameport"$'\t' "$run/server/xres/ServerList.xls" ||
  { echo "sample_run.sh: no game server in the server list" >&2; exit 1; }

"$build/host/xhost" --assets "$run/package" --sdcard "$run/sdcard" --out "$run/frames" \
  --report "$run/report.txt" --play "$source_dir/assets/sample.play" "$@" &
host=$!
children+=("$host")
status=0
wait "$host" || status=$?
exit "$status"
