#!/usr/bin/env bash
# RunPlayTest.sh XHOST XHTTPD ASSETS SERVER WORK
# A play of the sample edition's update against the HTTP test server on a
# free loopback port: the run reaches the end of its script, and its report,
# progress lines and contact sheet say what happened. Then the plays that stop
# before their end: a state wait that is never satisfied and a run whose
# frames run out make the host exit with 3, naming the step.
set -euo pipefail
host=$1 httpd=$2 assets=$3 server=$4 work=$5
rm -rf "$work"
mkdir -p "$work"
cp -r "$assets" "$work/package"
cp -r "$server" "$work/server"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

"$httpd" --root "$work/server" --port-file "$work/port" > "$work/xhttpd.log" 2>&1 &
httpd_pid=$!
trap 'kill "$httpd_pid" 2>/dev/null || true; wait "$httpd_pid" 2>/dev/null || true' EXIT
for _ in $(seq 200); do
  [ -s "$work/port" ] && break
  kill -0 "$httpd_pid" 2>/dev/null || fail "xhttpd did not start: $(cat "$work/xhttpd.log")"
  sleep 0.05
done
[ -s "$work/port" ] || fail "xhttpd gave no port"
port=$(cat "$work/port")
sed -i "s#127\.0\.0\.1:8080#127.0.0.1:$port#g" "$work/package/Core/XRFVer.ini" "$work/server/xres/XRFVer.ini"

# The keys and the keyboard on the way, which the update ignores.
cat > "$work/update.play" <<'PLAY'
wait state UPDATE_VERSIONS 600
key back
wait state UPDATE_DOWNLOADS 600
text abc
key delete
wait state UPDATE_DONE 1200
touch began 0 320 180
wait frames 2
touch ended 0 320 180
wait frames 3
PLAY
run() {  # NAME SCRIPT [OPTIONS...]: the host's exit code in $code
  local name=$1 script=$2
  shift 2
  set +e
  "$host" --assets "$work/package" --sdcard "$work/$name/sdcard" --out "$work/$name/out" --size 640x360 \
    --report "$work/$name/report.txt" --play "$script" "$@" > "$work/$name.out" 2> "$work/$name.err"
  code=$?
  set -e
}
mkdir -p "$work/update"
run update "$work/update.play"
report="$work/update/report.txt"
[ "$code" = 0 ] || fail "the update play exited with $code: $(tail -5 "$work/update.err")"
[ -s "$report" ] || fail "no report"
cat "$report"

field() { sed -n "s/^$1: //p" "$report"; }
[ "$(field outcome)" = "the play reached its end" ] || fail "outcome: $(field outcome)"
frames=$(field "frames drawn")
[ "$frames" -gt 5 ] || fail "frames drawn: $frames"
field "time to the first frame" | grep -Eq '^[0-9]+\.[0-9] ms$' || fail "time to the first frame"
field "draw calls per frame" | grep -Eq '^median [0-9.]+, maximum [1-9][0-9]* \(frame [0-9]+\)$' ||
  fail "draw calls: $(field "draw calls per frame")"
field "cpu time" | grep -Eq '^[0-9]+\.[0-9]{2} s \([0-9]+\.[0-9]% of the wall time\)$' || fail "cpu time"
field "peak resident memory" | grep -Eq '^[1-9][0-9]* KiB$' || fail "peak resident memory"
field "messages sent" | grep -Eq '^[0-9]+$' || fail "messages sent"
field "messages received" | grep -Eq '^[0-9]+$' || fail "messages received"

# The update's steps in their order, each once, from the start; each with its
# progress line and its saved frame.
states=$(sed -n '/^states reached:/,/^messages sent:/p' "$report" | sed -n 's/^  frame \([0-9]*\): \(.*\)$/\1 \2/p')
order=$(echo "$states" | cut -d' ' -f2 | tr '\n' ' ')
echo "$order" | grep -Eq \
  '^START (UPDATE_EXTRACT )?UPDATE_VERSIONS (UPDATE_DOWNLOADS )?(UPDATE_APP )?(UPDATE_SERVERS )?(UPDATE_HANDOVER )?(UPDATE_DONE|GS_LOGIN) ' ||
  fail "states out of order: $order"
while read -r frame state; do
  grep -qx "xhost: frame $frame: $state" "$work/update.out" || fail "no progress line for $state at $frame"
  [ "$frame" = 0 ] || [ -s "$work/update/out/$(printf 'frame_%06u.png' "$frame")" ] || fail "no frame for $state"
done <<< "$states"

# Every completed download, the version list and the server list among them.
downloads=$(field downloads)
listed=$(sed -n '/^downloads:/,/^error lines:/p' "$report" | grep -c '^  .*: [0-9]* bytes$' || true)
[ "$downloads" -ge 2 ] && [ "$listed" = "$downloads" ] || fail "downloads: $downloads, listed $listed"
grep -q "^  $work/update/sdcard/.*/XRFVer.ini.new: [1-9][0-9]* bytes$" "$report" || fail "no version list download"
grep -q "^  $work/update/sdcard/.*/ServerList.xls: [1-9][0-9]* bytes$" "$report" || fail "no server list download"

# Every error line of the debug log is in the report.
errors=$(field "error lines")
[ "$(sed -n '/^error lines:/,$p' "$report" | grep -c '^  ' || true)" = "$errors" ] || fail "error lines listed"
while IFS= read -r line; do
  grep -qF -- "$line" "$report" || fail "the debug log's error line is not in the report: $line"
done < <(iconv -f GBK -t UTF-8 "$work/update/sdcard/xdebug.log" | grep -E 'ERROR|错误')

# The contact sheet: a thumbnail of 320 x 180 for each state reached after the
# start (its first frame at least, however short the state), four to a row,
# labels under them.
sheet="$work/update/out/contact_sheet.png"
[ "$(head -c 8 "$sheet" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the contact sheet is no PNG"
keys=$(echo "$states" | awk '$1 > 0' | wc -l)
columns=$((keys < 4 ? keys : 4))
rows=$(((keys + 3) / 4))
size=$(od -An -tu1 -j16 -N8 "$sheet" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
[ "$size" = "$((8 + columns * 328)) $((8 + rows * 210))" ] || fail "contact sheet of $keys frames is $size"

# Plays that stop before their end: exit 3, the step and the reason on the
# terminal and in the report, the frame the play stopped at saved.
printf 'wait frames 2\nwait state GS_CITY 30 # never\nwait frames 1\n' > "$work/never.play"
printf 'wait frames 50\n' > "$work/long.play"
printf 'wait state GS_SELECTROLE\n' > "$work/bare.play"
printf 'wait state UPDATE_DONE\nwait state UPDATE_APP_DIALOG 5\n' > "$work/dialog.play"
while IFS='|' read -r name script options reason; do
  mkdir -p "$work/$name"
  # shellcheck disable=SC2086
  run "$name" "$work/$script" $options
  [ "$code" = 3 ] || fail "$name: exit $code instead of 3"
  grep -Eq "^xhost: the play stopped at $work/$script:$reason" "$work/$name.err" ||
    fail "$name: $(grep 'stopped' "$work/$name.err" || true)"
  grep -Eq "^outcome: stopped at $work/$script:$reason" "$work/$name/report.txt" || fail "$name: report outcome"
  [ -s "$work/$name/out/contact_sheet.png" ] || fail "$name: no contact sheet"
done <<'CASES'
never|never.play||2 \(wait state GS_CITY 30\): GS_CITY not reached in 30 frames \(the run is in [A-Z_]+\)$
long|long.play|--frames 10|1 \(wait frames 50\): the run's 10 frames ran out$
own|never.play|--wait-limit 5|2 \(wait state GS_CITY 30\): GS_CITY not reached in 30 frames
limit|bare.play|--wait-limit 5|1 \(wait state GS_SELECTROLE\): GS_SELECTROLE not reached in 5 frames
dialog|dialog.play||2 \(wait state UPDATE_APP_DIALOG 5\): UPDATE_APP_DIALOG not reached in 5 frames
CASES

# The update only goes forward: a wait for a step it has passed is over at once.
printf 'wait state UPDATE_DONE\nwait state UPDATE_VERSIONS 1\nwait state START 1\n' > "$work/behind.play"
mkdir -p "$work/behind"
run behind "$work/behind.play"
[ "$code" = 0 ] || fail "behind: exit $code: $(grep 'stopped' "$work/behind.err" || true)"
echo "the plays ended as they should"
