#!/usr/bin/env bash
# Start-up figures of the real program beside a floor, run by hand (tools/test builds but never runs
# benchmarks):
#   bench/host/startup.sh [BUILD_DIR] [STARTS] [BEFORE_BUILD_DIR]
# BUILD_DIR (build/ by default) should be an optimised build (CMAKE_BUILD_TYPE=RelWithDebInfo or
# Release) with pelmora, pelmora-server, bench_empty_window and bench_frame_watch built. With
# BEFORE_BUILD_DIR (a build of an earlier commit with pelmora built) both programs are measured in the
# same rounds, by turns, so a busy machine weighs on both alike. On a busy machine every figure swings
# by a fifth or more; the programs share the noise, so compare them, and run it when the machine is
# quiet. PELMORA_BENCH_CPUS (a taskset list) pins every measured program to those cores.
#
# Inside a temporary HOME with its own keyring and X server, against pelmora-server --seed demo,
# after one automatic sign-in has stored the session, each round (STARTS rounds, 15 by default)
# starts by turns:
#   - the floor, a bare Qt Widgets program that shows one empty 960x760 window;
#   - each program straight into the signed-in window;
#   - each program with no stored sign-in (the sign-in screen);
#   - each program signed in against a service that accepts connections and never answers, and one
#     where nothing listens.
# What the user sees is taken from the screen itself: bench_frame_watch records every distinct
# picture the X server shows (woken by the server's change reports, so it costs nothing while the
# screen stands still). Each start runs until its picture has stood still for a second; its figures
# are the first picture, the settled one (the last distinct picture) and how many distinct pictures
# came between exec and the settled one. A start whose picture never stands still within 15 seconds
# (a spinner turning) counts as unsettled.
#
# Every start is timed from before exec; the programs also report their milestones under
# PELMORA_STARTUP_TRACE. Prints the medians of each milestone and of the screen's figures, the
# settled frame's ratio to the floor's (by round), the dashboard's four requests as the service
# logged them (first to last answer), the peak RSS once the dashboard is settled, and the CPU time of
# one idle signed-in run over 60 seconds with location access granted (PELMORA_BENCH_IDLE=0 leaves
# it out). The settled pictures of the last round go to BUILD_DIR/bench/host/startup-*.png: look at
# them.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
starts=${2:-15}
before_build=${3:+$(cd "$3" && pwd)}
after=$build/desktop/host/pelmora
before=${before_build:+$before_build/desktop/host/pelmora}
floor=$build/bench/host/bench_empty_window
watch=$build/bench/host/bench_frame_watch
program=$after
. "$root/bench/host/common.sh"
bench_require "$after" "$build/server/pelmora-server" "$floor" "$watch" ${before:+"$before"}
bench_enter "$0" "$build" "$starts" ${before_build:+"$before_build"}

variants="after"
[ -n "$before" ] && variants="before after"
program_of() { if [ "$1" = before ]; then echo "$before"; else echo "$after"; fi; }

# Every distinct picture of the screen from here on: "<microseconds> <hash>".
"$watch" >"$work/screen" &
extra_pid=$!
for _ in $(seq 1 100); do [ -s "$work/screen" ] && break; sleep 0.05; done
empty_screen=$(head -n 1 "$work/screen" | cut -d' ' -f2)
[ -n "$empty_screen" ] || { echo "bench_frame_watch saw no screen" >&2; exit 1; }

bench_start_server --data :memory: --port 0 --seed demo
service=$url
# A service that takes connections and never answers them (the kernel accepts them for it).
silent_port=
if command -v python3 >/dev/null; then
  python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(1024)
print(s.getsockname()[1], flush=True); time.sleep(1e6)' >"$work/silent" &
  extra_pid="$extra_pid $!"
  for _ in $(seq 1 100); do [ -s "$work/silent" ] && break; sleep 0.05; done
  silent_port=$(cat "$work/silent")
fi
# A port where nothing listens: one the kernel handed out and took back.
refused_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' 2>/dev/null || echo 9)
mkdir -p "$work/signed-out"

# Waits until the screen has stood still for a second after `start` (at most 15 seconds), then
# appends "<variant> <scenario> <pictures> <first us> <settled us>" to $work/screens, timed from
# `start`; an unsettled start has "-" for its settled picture. The picture goes to `png` when given.
settle() {
  local variant=$1 scenario=$2 start=$3 png=${4:-} last settled=0
  for _ in $(seq 1 150); do
    sleep 0.1
    last=$(tail -n 1 "$work/screen" | cut -d' ' -f1)
    if [ "$last" -gt "$start" ] && [ $(($(now_us) - last)) -ge 1000000 ]; then
      settled=1
      break
    fi
  done
  awk -v v="$variant" -v s="$scenario" -v start="$start" -v settled="$settled" '
    $1 > start { n++; if (!first) first = $1; last = $1 }
    END { print v, s, n + 0, n ? first - start : "-", (n && settled) ? last - start : "-" }' \
    "$work/screen" >>"$work/screens"
  if [ -n "$png" ]; then "$watch" --save "$png" || true; fi
}

# After a program ended: until the screen is empty again, so that the next start's pictures are its own.
screen_cleared() {
  for _ in $(seq 1 300); do
    [ "$(tail -n 1 "$work/screen" | cut -d' ' -f2)" = "$empty_screen" ] && return 0
    sleep 0.01
  done
}

# Starts one program, waits for a milestone and for the screen to settle; appends "<variant>
# <scenario> <milestone> <us>" for every milestone of the trace, timed from before exec, to
# $work/milestones.
run() {
  local variant=$1 scenario=$2 png=$3 start
  shift 3
  program=$(program_of "$variant")
  : >"$work/log"
  start=$(now_us)
  bench_start_app "$@"
  settle "$variant" "$scenario" "$start" "$png"
  awk -v start="$start" -v v="$variant" -v s="$scenario" \
    '{print v, s, $2, $1 - start, (NF >= 4 ? $3 : "-"), (NF >= 4 ? $4 : "-")}' "$work/trace" >>"$work/milestones"
}

stop() {
  bench_stop_app
  screen_cleared
}

signed_in() {
  local variant=$1 png=$2
  run "$variant" data "$png"
  # The dashboard's four requests as the service logged them: first to last answer, in ms.
  awk -v v="$variant" '/route=\/(budget|events|groceries|transactions)/ {
         split($1, t, "T"); split(t[2], c, ":"); ms = (c[1] * 3600 + c[2] * 60 + c[3]) * 1000
         if (first == "") first = ms; last = ms; n++
       } END { if (n) print v, last - first }' "$work/log" >>"$work/requests"
  echo "$variant $(awk '/VmHWM/ {print $2}' "/proc/$app_pid/status")" >>"$work/rss"
  stop
}

floor_start() {
  local png=$1 start painted
  start=$(now_us)
  "${bench_pin[@]}" "$floor" --stay >"$work/floor-out" &
  app_pid=$!
  for _ in $(seq 1 2000); do [ -s "$work/floor-out" ] && break; sleep 0.005; done
  painted=$(head -n 1 "$work/floor-out")
  echo $((painted - start)) >>"$work/floor"
  settle floor bare "$start" "$png"
  stop
}

bench_wait=painted-with-data
program=$after
bench_start_app PELMORA_AUTOLOGIN="demo@example.com:bench-password"
stop
# One unmeasured start of each, so all find the libraries and fonts in the page cache.
: >"$work/milestones"
: >"$work/screens"
for variant in $variants; do run "$variant" warm-up "" && stop; done
floor_start ""

: >"$work/milestones"
: >"$work/screens"
: >"$work/floor"
: >"$work/requests"
: >"$work/rss"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for round in $(seq 1 "$starts"); do
  png() { [ "$round" = "$starts" ] && echo "$build/bench/host/startup-$1.png"; true; }
  floor_start "$(png floor)"
  # Alternate which program goes first, so neither always follows the floor.
  order=$variants
  [ $((round % 2)) = 0 ] && order=$(echo "$variants" | tr ' ' '\n' | tac | tr '\n' ' ')
  bench_wait=painted-with-data
  for variant in $order; do signed_in "$variant" "$(png "$variant-signed-in")"; done
  bench_wait=first-paint
  for variant in $order; do
    run "$variant" sign-in "$(png "$variant-sign-in")" XDG_CONFIG_HOME="$work/signed-out" && stop
    [ -n "$silent_port" ] && run "$variant" silent "$(png "$variant-silent")" \
      PELMORA_API_BASE_URL="http://127.0.0.1:$silent_port/api/v1" && stop
    run "$variant" refused "" PELMORA_API_BASE_URL="http://127.0.0.1:$refused_port/api/v1" && stop
  done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

ms() { awk -v us="$1" 'BEGIN { if (us == "-" || us == "") print "-"; else printf "%.1f", us / 1000 }'; }
# Column 4 wall clock from exec, 5 the main thread's CPU, 6 the process's CPU (a program that reports it).
of() {
  awk -v v="$1" -v s="$2" -v m="$3" -v c="${4:-4}" '$1 == v && $2 == s && $3 == m && $c != "-" {print $c}' \
    "$work/milestones" | median
}
# Column $3 of the screen figures: 3 pictures, 4 first, 5 settled.
screen_of() { awk -v v="$1" -v s="$2" -v c="$3" '$1 == v && $2 == s && $c != "-" {print $c}' "$work/screens" | median; }
unsettled() { awk -v v="$1" -v s="$2" '$1 == v && $2 == s && $5 == "-" {n++} END {print n + 0}' "$work/screens"; }
pictures() {
  awk -v v="$1" -v s="$2" '$1 == v && $2 == s {c[$3]++} END {for (k in c) r = r (r ? "," : "") k "x" c[k]; print r}' \
    "$work/screens"
}
# The settled picture over the floor's of the same round: median and largest.
ratios() {
  awk -v v="$1" '$1 == "floor" {f[++nf] = $5} $1 == v && $2 == "data" {d[++nd] = $5}
    END {for (i = 1; i <= nd; i++) if (d[i] != "-" && f[i] > 0) printf "%.3f\n", d[i] / f[i]}' "$work/screens" |
    sort -n | awk '{a[NR] = $1} END {if (NR) printf "%.2f (%.2f-%.2f)", (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2, a[1], a[NR]; else print "-"}'
}
row() {
  local title=$1
  shift
  printf '  %-44s' "$title"
  for value in "$@"; do printf ' %14s' "$value"; done
  echo
}

echo "medians of $starts rounds, each start from before exec, interleaved; $(nproc) cores${PELMORA_BENCH_CPUS:+, programs on cores $PELMORA_BENCH_CPUS},"
echo "load average (1, 5, 15 min) $load_before before and $load_after after"
row "floor: empty window painted (ms)" "$(ms "$(median <"$work/floor")")"
row "floor: first picture on screen (ms)" "$(ms "$(screen_of floor bare 4)")"
row "floor: settled picture (ms)" "$(ms "$(screen_of floor bare 5)")"
row "floor: distinct pictures" "$(pictures floor bare)"
header=()
for variant in $variants; do header+=("$variant"); done
row "signed in, milestone" "${header[@]}"
for milestone in main qt-application platform unit-tree launched window-held window-shown first-paint painted-with-data; do
  values=()
  for variant in $variants; do values+=("$(ms "$(of "$variant" data "$milestone")")"); done
  row "$milestone (ms)" "${values[@]}"
done
for column in 5 6; do
  [ "$column" = 5 ] && echo "  CPU used by then (ms), main thread:" || echo "  CPU used by then (ms), whole process:"
  for milestone in main qt-application platform unit-tree launched window-shown first-paint; do
    values=()
    for variant in $variants; do values+=("$(ms "$(of "$variant" data "$milestone" "$column")")"); done
    row "  $milestone" "${values[@]}"
  done
done
for line in "first picture on screen (ms)|4" "settled picture (ms)|5"; do
  values=()
  for variant in $variants; do values+=("$(ms "$(screen_of "$variant" data "${line#*|}")")"); done
  row "${line%|*}" "${values[@]}"
done
values=()
for variant in $variants; do values+=("$(ratios "$variant")"); done
row "settled / floor's settled, by round" "${values[@]}"
values=()
for variant in $variants; do values+=("$(pictures "$variant" data)"); done
row "distinct pictures (count x starts)" "${values[@]}"
values=()
for variant in $variants; do values+=("$(awk -v v="$variant" '$1 == v {print $2}' "$work/requests" | median)"); done
row "four requests, first to last answer (ms)" "${values[@]}"
values=()
for variant in $variants; do
  values+=("$(awk -v v="$variant" '$1 == v {print $2}' "$work/rss" | median | awk '{printf "%.0f", $1 / 1024}')")
done
row "peak RSS after the dashboard (MB)" "${values[@]}"
for scenario in sign-in silent refused; do
  case $scenario in
    sign-in) title="no sign-in stored" ;;
    silent) title="service never answers" ;;
    refused) title="nothing listens" ;;
  esac
  for line in "launched milestone|launched" "window-shown milestone|window-shown" "first-paint milestone|first-paint" \
    "first picture|4" "settled picture|5"; do
    values=()
    for variant in $variants; do
      if [ "${line#*|}" -gt 0 ] 2>/dev/null; then
        values+=("$(ms "$(screen_of "$variant" "$scenario" "${line#*|}")")")
      else
        values+=("$(ms "$(of "$variant" "$scenario" "${line#*|}")")")
      fi
    done
    row "$title: ${line%|*} (ms)" "${values[@]}"
  done
  values=()
  for variant in $variants; do values+=("$(pictures "$variant" "$scenario"), $(unsettled "$variant" "$scenario") unsettled"); done
  row "$title: distinct pictures" "${values[@]}"
done

[ "${PELMORA_BENCH_IDLE:-1}" = 0 ] && exit 0
# Location access granted, so the household's positions are polled every 20 seconds meanwhile.
program=$after
bench_wait=painted-with-data
mkdir -p "$XDG_CONFIG_HOME/Pelmora"
# The answer is the signed-in account's own, kept under a hash of the account.
demo_user=$(curl -s -X POST -H 'Content-Type: application/json' \
  -d '{"email":"demo@example.com","password":"bench-password"}' "$service/auth/login" |
  sed -n 's/.*"userId":"\([^"]*\)".*/\1/p')
consent_key=$(printf 'user:%s' "$demo_user" | sha256sum | cut -d' ' -f1)
printf '[location]\n%s\\authorizationStatus=4\n' "$consent_key" >>"$XDG_CONFIG_HOME/Pelmora/Pelmora.conf"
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
