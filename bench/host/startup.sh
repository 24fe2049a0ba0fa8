#!/usr/bin/env bash
# Start-up figures of the real program beside a floor, run by hand (tools/test builds but never runs
# benchmarks):
#   bench/host/startup.sh [BUILD_DIR] [STARTS]
# BUILD_DIR (build/ by default) should be an optimised build (CMAKE_BUILD_TYPE=Release) with
# pelmora, pelmora-server and bench_empty_window built. On a busy machine every figure swings by a
# fifth or more; the two programs share the noise, so compare them, and run it when the machine
# is quiet.
#
# Inside a temporary HOME with its own keyring and X server, against pelmora-server --seed demo,
# after one automatic sign-in has stored the session, it starts by turns (STARTS times each, 15 by
# default) the floor, a bare Qt Widgets program that shows one empty 960x760 window and quits when
# it is first painted, and the real program straight into the signed-in window. Every start is timed
# from before exec; the real program reports its milestones under PELMORA_STARTUP_TRACE, the last
# being "painted-with-data": a frame holding the dashboard's loaded budget line went to the X server.
# Prints the medians of each milestone, the dashboard's requests as the service logged them, the
# peak RSS once the dashboard is painted, and the CPU time of one idle signed-in run over 60 seconds
# with location access granted (PELMORA_BENCH_IDLE=0 leaves that out).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
starts=${2:-15}
program=$build/desktop/host/pelmora
floor=$build/bench/host/bench_empty_window
. "$root/bench/host/common.sh"
bench_require "$program" "$build/server/pelmora-server" "$floor"
bench_enter "$0" "$build" "$starts"

bench_start_server --data :memory: --port 0 --seed demo

# Starts the real program and waits until it reports the dashboard painted; writes, per milestone,
# the microseconds from before exec in $work/run.
start_signed_in() {
  rm -f "$work/run"
  : >"$work/log"
  local start
  start=$(now_us)
  bench_start_app "$@"
  awk -v start="$start" '{print $2, $1 - start}' "$work/trace" >"$work/run"
}

start_signed_in PELMORA_AUTOLOGIN="demo@example.com:bench-password"
bench_stop_app
# One unmeasured start of each, so both find the libraries and fonts in the page cache.
start_signed_in
bench_stop_app
"$floor" >/dev/null

: >"$work/milestones"
: >"$work/floor"
: >"$work/rss"
: >"$work/requests"
for _ in $(seq 1 "$starts"); do
  start=$(now_us)
  painted=$("$floor")
  echo $((painted - start)) >>"$work/floor"

  start_signed_in
  cat "$work/run" >>"$work/milestones"
  # The dashboard's four requests as the service logged them: first to last answer, in ms.
  awk '/route=\/(budget|events|groceries|transactions)/ {
         split($1, t, "T"); split(t[2], c, ":"); ms = (c[1] * 3600 + c[2] * 60 + c[3]) * 1000
         if (first == "") first = ms; last = ms; n++
       } END { if (n) print last - first }' "$work/log" >>"$work/requests"
  sleep 0.3
  awk '/VmHWM/ {print $2}' "/proc/$app_pid/status" >>"$work/rss"
  bench_stop_app
done

ms() { awk -v us="$1" 'BEGIN { if (us == "-") print "-"; else printf "%.1f", us / 1000 }'; }
floor_median=$(median <"$work/floor")
echo "medians of $starts starts each, from before exec, interleaved:"
printf '  %-28s %8s ms\n' "floor: empty window painted" "$(ms "$floor_median")"
for milestone in main qt-application platform unit-tree launched window-shown first-paint painted-with-data; do
  value=$(awk -v m="$milestone" '$1 == m {print $2}' "$work/milestones" | median)
  printf '  %-28s %8s ms\n' "pelmora: $milestone" "$(ms "$value")"
done
data=$(awk '$1 == "painted-with-data" {print $2}' "$work/milestones" | median)
awk -v d="$data" -v f="$floor_median" 'BEGIN { if (d != "-" && f > 0) printf "  painted with data / floor:   %8.2f\n", d / f }'
echo "  dashboard requests, first to last answer in the service's log: $(median <"$work/requests") ms"
echo "  peak RSS after the dashboard: $(($(median <"$work/rss") / 1024)) MB"

[ "${PELMORA_BENCH_IDLE:-1}" = 0 ] && exit 0
# Location access granted, so the household's positions are polled every 20 seconds meanwhile.
mkdir -p "$XDG_CONFIG_HOME/Pelmora"
printf '[location]\nauthorizationStatus=4\n' >>"$XDG_CONFIG_HOME/Pelmora/Pelmora.conf"
start_signed_in
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
: >"$work/log"
before=$(ticks)
sleep 60
after=$(ticks)
echo "household requests while idle: $(grep -c 'route=/household' "$work/log" || true)"
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" 'BEGIN {printf "idle CPU over 60 s: %.3f %% of one core\n", 100 * t / hz / 60}'
echo "peak RSS after 60 s idle: $(($(awk '/VmHWM/ {print $2}' "/proc/$app_pid/status") / 1024)) MB"
bench_stop_app
