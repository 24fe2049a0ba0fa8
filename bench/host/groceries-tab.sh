#!/usr/bin/env bash
# How long a household with a long grocery list waits for its groceries tab, run by hand (tools/test
# builds but never runs benchmarks):
#   bench/host/groceries-tab.sh [BUILD_DIR] [ITEMS] [RUNS]
# BUILD_DIR (build/ by default) should be an optimised build with pelmora, pelmora-server and
# bench_frame_watch built; sqlite3 fills the list. ITEMS is 50,000 by default, RUNS 5.
#
# Inside a temporary HOME with its own keyring and X server, against pelmora-server holding the demo
# household with ITEMS groceries, it starts the signed-in program RUNS times; each time, once the
# dashboard is painted and settled, it presses Ctrl+3 and watches the screen until the picture has
# stood still for three seconds. The figure is the time from the key to the first frame that already
# shows that final picture (late by at most one screen grab). Prints each run, their median, the
# service's own time for the list, and the program's peak memory; the last run's final picture goes
# to BUILD_DIR/bench/host/groceries-tab.png (look at it: the list should be there). With
# PELMORA_BENCH_FRAMES=1 each run also lists the picture's changes after the key.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
items=${2:-50000}
runs=${3:-5}
program=$build/desktop/host/pelmora
server=$build/server/pelmora-server
watch=$build/bench/host/bench_frame_watch
. "$root/bench/host/common.sh"
bench_require "$program" "$server" "$watch"
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing (apt-get install sqlite3)" >&2; exit 1; }
bench_enter "$0" "$build" "$items" "$runs"

# The demo household, then its long list straight into the file while the service is down.
bench_start_server --data "$work/household.db" --port 0 --seed demo
bench_stop_server
sqlite3 "$work/household.db" "
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $items)
  INSERT INTO groceries (household_id, name, quantity, checked)
  SELECT (SELECT household_id FROM users WHERE email = 'demo@example.com'), 'Item ' || i, (i % 5) + 1, i % 7 = 0
  FROM n;"
bench_start_server --data "$work/household.db" --port 0

bench_start_app PELMORA_AUTOLOGIN="demo@example.com:bench-password"
bench_stop_app

: >"$work/figures"
: >"$work/rss"
for run in $(seq 1 "$runs"); do
  bench_start_app
  sleep 1.5
  "$watch" >"$work/frames" 2>/dev/null &
  extra_pid=$!
  sleep 0.5
  : >"$work/log"
  pressed=$(now_us)
  xdotool key ctrl+3
  # Until the picture has stood still for three seconds (at most 30 seconds).
  for _ in $(seq 1 300); do
    sleep 0.1
    last=$(tail -n 1 "$work/frames" | cut -d' ' -f1)
    [ -n "$last" ] && [ $(($(now_us) - last)) -gt 3000000 ] && [ "$last" -gt "$pressed" ] && break
  done
  if [ "${PELMORA_BENCH_FRAMES:-0}" = 1 ]; then
    awk -v p="$pressed" '$1 > p {printf "  picture changed %.0f ms after the key\n", ($1 - p) / 1000}' "$work/frames"
  fi
  kill "$extra_pid"
  wait "$extra_pid" 2>/dev/null || true
  extra_pid=
  final=$(tail -n 1 "$work/frames" | cut -d' ' -f2)
  shown=$(awk -v p="$pressed" -v f="$final" '$1 > p && $2 == f {print $1; exit}' "$work/frames")
  figure=$(awk -v s="$shown" -v p="$pressed" 'BEGIN {printf "%.0f", (s - p) / 1000}')
  echo "$figure" >>"$work/figures"
  served=$(awk '/route=\/groceries / {for (i = 1; i <= NF; i++) if ($i ~ /^duration_ms=/) {sub("duration_ms=", "", $i); print $i}}' \
    "$work/log" | head -n 1)
  awk '/VmHWM/ {print $2}' "/proc/$app_pid/status" >>"$work/rss"
  echo "run $run: groceries tab final picture $figure ms after Ctrl+3 (the service answered in ${served:-?} ms)"
  [ "$run" = "$runs" ] && "$watch" --save "$build/bench/host/groceries-tab.png"
  bench_stop_app
done
echo "$items groceries: median $(median <"$work/figures") ms from Ctrl+3 to the final picture over $runs runs"
echo "peak RSS with the list shown: median $(($(median <"$work/rss") / 1024)) MB"
