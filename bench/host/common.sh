# Shared by the benchmarks in this folder that drive the real program (sourced, never run). Each
# run gets a temporary HOME with its own keyring and X server, a pelmora-server of its own, and a
# program whose start-up milestones it can read.
#   bench_enter SCRIPT ARGS...    re-runs SCRIPT inside the keyring and the X server; there, makes
#                                 the folder $work, removed at exit with whatever still runs
#   bench_start_server ARGS...    starts pelmora-server with ARGS; sets server_pid and url
#   bench_stop_server
#   bench_start_app ENV...        starts the program with ENV and waits until it reports the
#                                 dashboard painted with its data (or the milestone named in
#                                 $bench_wait); sets app_pid
#   bench_stop_app
#   median                        of the numbers on standard input, one a line
#   bench_require BINARY...       stops the script with a hint when a binary of the build is missing
# Expects root, build and program to be set. Helper processes of the script's own go in $extra_pid
# (pids separated by spaces), so that they are stopped at exit too. With PELMORA_BENCH_CPUS set (a
# taskset list such as "2,3") every program the benchmark starts runs on those cores alone, so a
# machine busy elsewhere weighs on each start alike.

server_pid=
app_pid=
extra_pid=
bench_cleanup() {
  for pid in $extra_pid $app_pid $server_pid; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}

bench_enter() {
  if [ -z "${PELMORA_BENCH_INNER:-}" ]; then
    PELMORA_BENCH_INNER=1 exec "$root/tests/host/with-secret-service.sh" unlocked "$root/tests/e2e/with-xvfb.sh" "$@"
  fi
  work=$(mktemp -d)
  trap bench_cleanup EXIT
}

now_us() { date +%s%6N; }

# Prefixed to every start of a measured program.
bench_pin=()
[ -n "${PELMORA_BENCH_CPUS:-}" ] && bench_pin=(taskset -c "$PELMORA_BENCH_CPUS")

bench_require() {
  local binary names=()
  for binary in "$@"; do names+=("$(basename "$binary")"); done
  for binary in "$@"; do
    [ -x "$binary" ] || {
      echo "build $(basename "$binary") first (cmake --build $build --target ${names[*]})" >&2
      exit 1
    }
  done
}

bench_start_server() {
  PELMORA_SERVER_DEMO_PASSWORD=bench-password "$build/server/pelmora-server" "$@" >"$work/out" 2>"$work/log" &
  server_pid=$!
  for _ in $(seq 1 100); do grep -q "^listening on" "$work/out" 2>/dev/null && break; sleep 0.05; done
  url=$(sed -n 's/^listening on //p' "$work/out")
}
bench_stop_server() {
  kill "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=
}

bench_start_app() {
  rm -f "$work/trace"
  "${bench_pin[@]}" env PELMORA_API_BASE_URL="$url" "$@" PELMORA_STARTUP_TRACE="$work/trace" "$program" 2>/dev/null &
  app_pid=$!
  for _ in $(seq 1 2000); do
    grep -Eq " ${bench_wait:-painted-with-data}( |$)" "$work/trace" 2>/dev/null && break
    sleep 0.005
  done
}
bench_stop_app() {
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

median() { sort -n | awk '{a[NR]=$1} END {if (NR == 0) print "-"; else print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
