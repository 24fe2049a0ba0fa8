#!/usr/bin/env bash
# Start-up figures of the real program, run by hand (tools/test builds but never runs benchmarks):
#   bench/host/startup.sh [BUILD_DIR]
# Inside a temporary HOME with its own keyring and X server, against pelmora-server --data :memory:,
# after one automatic sign-in has stored the session: ten starts straight into the signed-in window,
# each timed from launch to the window's id file (the window is shown) and to the dashboard's last
# request reaching the service (the signed-in window has its data), with the peak RSS then; and the
# CPU time of one idle signed-in run over 60 seconds, with location access granted. Prints medians.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
[ -x "$build/desktop/host/pelmora" ] && [ -x "$build/server/pelmora-server" ] || {
  echo "build pelmora and pelmora-server first (cmake --build $build --target pelmora pelmora-server)" >&2
  exit 1
}
if [ -z "${PELMORA_BENCH_INNER:-}" ]; then
  PELMORA_BENCH_INNER=1 exec "$root/tests/host/with-secret-service.sh" unlocked "$root/tests/e2e/with-xvfb.sh" "$0" "$build"
fi

work=$(mktemp -d)
server_pid=
app_pid=
stop() { [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null; [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap stop EXIT

PELMORA_SERVER_DEMO_PASSWORD=bench-password "$build/server/pelmora-server" --data :memory: --port 0 --seed demo >"$work/out" 2>"$work/log" &
server_pid=$!
for _ in $(seq 1 100); do grep -q "^listening on" "$work/out" 2>/dev/null && break; sleep 0.05; done
url=$(sed -n 's/^listening on //p' "$work/out")
now_ms() { date +%s%3N; }

# Starts the program and waits until the dashboard's last request is logged; sets app_pid.
start_signed_in() {
  local extra=("$@")
  rm -f "$work/wid"
  : >"$work/log"
  start=$(now_ms)
  env "${extra[@]}" PELMORA_API_BASE_URL="$url" PELMORA_WINDOW_ID_FILE="$work/wid" "$build/desktop/host/pelmora" 2>/dev/null &
  app_pid=$!
  shown=
  for _ in $(seq 1 2000); do
    [ -z "$shown" ] && [ -s "$work/wid" ] && shown=$(( $(now_ms) - start ))
    grep -q "route=/transactions status=200" "$work/log" && break
    sleep 0.005
  done
  loaded=$(( $(now_ms) - start ))
}
stop_app() { kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=; }

start_signed_in PELMORA_AUTOLOGIN="demo@example.com:bench-password"
stop_app

: >"$work/shown"; : >"$work/loaded"; : >"$work/rss"
for _ in $(seq 1 10); do
  start_signed_in
  sleep 0.3
  echo "$shown" >>"$work/shown"
  echo "$loaded" >>"$work/loaded"
  awk '/VmHWM/ {print $2}' "/proc/$app_pid/status" >>"$work/rss"
  stop_app
done
median() { sort -n "$1" | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
echo "window shown:            median $(median "$work/shown") ms of 10 starts"
echo "signed-in window loaded: median $(median "$work/loaded") ms"
echo "peak RSS:                median $(( $(median "$work/rss") / 1024 )) MB"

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
awk -v t=$((after - before)) -v hz="$hz" 'BEGIN {printf "idle CPU over 60 s:      %.3f %% of one core\n", 100 * t / hz / 60}'
stop_app
