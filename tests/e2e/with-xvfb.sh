#!/bin/sh
# Runs a program against its own X server: Xvfb on the first free display, stopped afterwards.
# The end-to-end tests run it inside tests/host/with-secret-service.sh, for a temporary HOME and an
# unlocked keyring of their own.
set -eu

log=$(mktemp)
display=$(mktemp)
cleanup() { rm -f "$log" "$display"; }
trap cleanup EXIT INT TERM
unset PELMORA_API_BASE_URL PELMORA_ACCESS_TOKEN PELMORA_REFRESH_TOKEN PELMORA_AUTOLOGIN PELMORA_SEED

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display" 2>"$log" &
xvfb=$!
for _ in $(seq 1 100); do
  [ -s "$display" ] && break
  sleep 0.05
done
if [ ! -s "$display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$log" >&2
  kill "$xvfb" 2>/dev/null || true
  exit 1
fi
DISPLAY=":$(head -n 1 "$display")"
export DISPLAY QT_QPA_PLATFORM=xcb

status=0
"$@" || status=$?
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
exit $status
