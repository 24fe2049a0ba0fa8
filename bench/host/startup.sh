#!/usr/bin/env bash
# Start-up figures of the real program beside a floor, run by hand (tools/test builds but never runs
# benchmarks):
#   bench/host/startup.sh [BUILD_DIR] [STARTS] [BEFORE_BUILD_DIR]
# BUILD_DIR (build/ by default) should be an optimised build (CMAKE_BUILD_TYPE=RelWithDebInfo or
# Release) with pelmora, pelmora-server and bench_empty_window built. With BEFORE_BUILD_DIR (a build
# of an earlier commit with pelmora built) both programs are measured in the same rounds, by turns,
# so a busy machine weighs on both alike. On a busy machine every figure swings by a fifth or more;
# the programs share the noise, so compare them, and run it when the machine is quiet.
#
# Inside a temporary HOME with its own keyring and X server, against pelmora-server --seed demo,
# after one automatic sign-in has stored the session, each round (STARTS rounds, 15 by default)
# starts by turns:
#   - the floor, a bare Qt Widgets program that shows one empty 960x760 window and quits when it is
#     first painted;
#   - each program straight into the signed-in window, until a frame holding the dashboard's loaded
#     budget line went to the X server ("painted-with-data");
#   - each program with no stored sign-in, until the sign-in screen's first frame;
#   - each program signed in against a service that accepts connections and never answers, and one
#     where nothing listens, until the first frame.
# Every start is timed from before exec; the programs report their milestones under
# PELMORA_STARTUP_TRACE. Prints the medians of each milestone, the ratio to the floor, the frames
# painted up to the one with the data, the dashboard's four requests as the service logged them
# (first to last answer), the peak RSS once the dashboard is painted, and the CPU time of one idle
# signed-in run over 60 seconds with location access granted (PELMORA_BENCH_IDLE=0 leaves it out).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
starts=${2:-15}
before_build=${3:+$(cd "$3" && pwd)}
after=$build/desktop/host/pelmora
before=${before_build:+$before_build/desktop/host/pelmora}
floor=$build/bench/host/bench_empty_window
program=$after
. "$root/bench/host/common.sh"
bench_require "$after" "$build/server/pelmora-server" "$floor" ${before:+"$before"}
bench_enter "$0" "$build" "$starts" ${before_build:+"$before_build"}

variants="after"
[ -n "$before" ] && variants="before after"
program_of() { if [ "$1" = before ]; then echo "$before"; else echo "$after"; fi; }

bench_start_server --data :memory: --port 0 --seed demo
service=$url
# A service that takes connections and never answers them (the kernel accepts them for it).
silent_port=
if command -v python3 >/dev/null; then
  python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(1024)
print(s.getsockname()[1], flush=True); time.sleep(1e6)' >"$work/silent" &
  extra_pid=$!
  for _ in $(seq 1 100); do [ -s "$work/silent" ] && break; sleep 0.05; done
  silent_port=$(cat "$work/silent")
fi
# A port where nothing listens: one the kernel handed out and took back.
refused_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' 2>/dev/null || echo 9)
mkdir -p "$work/signed-out"

# Starts one program and waits for a milestone; appends "<variant> <scenario> <milestone> <us>" for
# every milestone of the trace, timed from before exec, to $work/milestones.
run() {
  local variant=$1 scenario=$2 start
  shift 2
  program=$(program_of "$variant")
  : >"$work/log"
  start=$(now_us)
  bench_start_app "$@"
  awk -v start="$start" -v v="$variant" -v s="$scenario" '{print v, s, $2, $1 - start}' "$work/trace" >>"$work/milestones"
}

signed_in() {
  local variant=$1
  run "$variant" data
  # Frames up to the one with the data: a program that marks each frame counts them; one that does
  # not shows whether its first frame held the data (both marks written by the same frame, within a
  # millisecond) or a later one.
  awk -v v="$variant" '
    $2 == "frame" { n++ } $2 == "first-paint" { first = $1 } $2 == "painted-with-data" { data = $1 }
    END { if (!data) exit; if (n) print v, n; else print v, (data - first < 1000) ? 1 : "2+" }' "$work/trace" >>"$work/frames"
  # The dashboard's four requests as the service logged them: first to last answer, in ms.
  awk -v v="$variant" '/route=\/(budget|events|groceries|transactions)/ {
         split($1, t, "T"); split(t[2], c, ":"); ms = (c[1] * 3600 + c[2] * 60 + c[3]) * 1000
         if (first == "") first = ms; last = ms; n++
       } END { if (n) print v, last - first }' "$work/log" >>"$work/requests"
  sleep 0.3
  echo "$variant $(awk '/VmHWM/ {print $2}' "/proc/$app_pid/status")" >>"$work/rss"
  bench_stop_app
}

bench_wait=painted-with-data
program=$after
bench_start_app PELMORA_AUTOLOGIN="demo@example.com:bench-password"
bench_stop_app
# One unmeasured start of each, so all find the libraries and fonts in the page cache.
: >"$work/milestones"
for variant in $variants; do run "$variant" warm-up && bench_stop_app; done
"$floor" >/dev/null

: >"$work/milestones"
: >"$work/floor"
: >"$work/frames"
: >"$work/rss"
: >"$work/requests"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for round in $(seq 1 "$starts"); do
  start=$(now_us)
  painted=$("$floor")
  echo $((painted - start)) >>"$work/floor"
  # Alternate which program goes first, so neither always follows the floor.
  order=$variants
  [ $((round % 2)) = 0 ] && order=$(echo "$variants" | tr ' ' '\n' | tac | tr '\n' ' ')
  bench_wait=painted-with-data
  for variant in $order; do signed_in "$variant"; done
  bench_wait=first-paint
  for variant in $order; do
    run "$variant" sign-in XDG_CONFIG_HOME="$work/signed-out" && bench_stop_app
    [ -n "$silent_port" ] && run "$variant" silent PELMORA_API_BASE_URL="http://127.0.0.1:$silent_port/api/v1" &&
      bench_stop_app
    run "$variant" refused PELMORA_API_BASE_URL="http://127.0.0.1:$refused_port/api/v1" && bench_stop_app
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

ms() { awk -v us="$1" 'BEGIN { if (us == "-") print "-"; else printf "%.1f", us / 1000 }'; }
of() { awk -v v="$1" -v s="$2" -v m="$3" '$1 == v && $2 == s && $3 == m {print $4}' "$work/milestones" | median; }
floor_median=$(median <"$work/floor")
echo "medians of $starts rounds, each start from before exec, interleaved; $(nproc) cores,"
echo "load average (1, 5, 15 min) $load_before before and $load_after after"
printf '  %-40s %10s ms\n' "floor: empty window painted" "$(ms "$floor_median")"
printf '  %-40s' "signed in, milestone"
for variant in $variants; do printf ' %10s' "$variant"; done
echo
for milestone in main qt-application platform unit-tree launched window-held window-shown first-paint painted-with-data; do
  printf '  %-40s' "$milestone (ms)"
  for variant in $variants; do printf ' %10s' "$(ms "$(of "$variant" data "$milestone")")"; done
  echo
done
printf '  %-40s' "painted with data / floor"
for variant in $variants; do
  printf ' %10s' "$(awk -v d="$(of "$variant" data painted-with-data)" -v f="$floor_median" \
    'BEGIN { if (d != "-" && f > 0) printf "%.2f", d / f; else print "-" }')"
done
echo
printf '  %-40s' "frames up to the one with the data"
for variant in $variants; do
  printf ' %10s' "$(awk -v v="$variant" '$1 == v {c[$2]++} END {for (k in c) s = s (s ? "," : "") k "x" c[k]; print s}' "$work/frames")"
done
echo
printf '  %-40s' "four requests, first to last answer (ms)"
for variant in $variants; do printf ' %10s' "$(awk -v v="$variant" '$1 == v {print $2}' "$work/requests" | median)"; done
echo
printf '  %-40s' "peak RSS after the dashboard (MB)"
for variant in $variants; do
  printf ' %10s' "$(awk -v v="$variant" '$1 == v {print $2}' "$work/rss" | median | awk '{printf "%.0f", $1 / 1024}')"
done
echo
for scenario in sign-in silent refused; do
  case $scenario in
    sign-in) title="no sign-in stored: first frame" ;;
    silent) title="service never answers: first frame" ;;
    refused) title="nothing listens: first frame" ;;
  esac
  printf '  %-40s' "$title (ms)"
  for variant in $variants; do printf ' %10s' "$(ms "$(of "$variant" "$scenario" first-paint)")"; done
  echo
done

[ "${PELMORA_BENCH_IDLE:-1}" = 0 ] && exit 0
# Location access granted, so the household's positions are polled every 20 seconds meanwhile.
program=$after
bench_wait=painted-with-data
mkdir -p "$XDG_CONFIG_HOME/Pelmora"
printf '[location]\nauthorizationStatus=4\n' >>"$XDG_CONFIG_HOME/Pelmora/Pelmora.conf"
url=$service
bench_start_app
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
: >"$work/log"
before_ticks=$(ticks)
sleep 60
after_ticks=$(ticks)
echo "household requests while idle: $(grep -c 'route=/household' "$work/log" || true)"
hz=$(getconf CLK_TCK)
awk -v t=$((after_ticks - before_ticks)) -v hz="$hz" 'BEGIN {printf "idle CPU over 60 s: %.3f %% of one core\n", 100 * t / hz / 60}'
echo "peak RSS after 60 s idle: $(($(awk '/VmHWM/ {print $2}' "/proc/$app_pid/status") / 1024)) MB"
bench_stop_app
