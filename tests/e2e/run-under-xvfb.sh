#!/bin/sh
# Runs the end-to-end test program as on a fresh desktop: a temporary HOME, its own D-Bus session
# with an unlocked login keyring, and its own X server (Xvfb on the first free display).
set -eu

tmp=$(mktemp -d)
cleanup() { rm -rf "$tmp"; }
trap cleanup EXIT INT TERM
mkdir -p "$tmp/config" "$tmp/data" "$tmp/cache" "$tmp/run"
chmod 700 "$tmp/run"
export HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/run"
export PELMORA_TEST_HOME="$tmp" QT_QPA_PLATFORM=xcb
unset DISPLAY WAYLAND_DISPLAY PELMORA_API_BASE_URL PELMORA_ACCESS_TOKEN PELMORA_AUTOLOGIN PELMORA_SEED

status=0
dbus-run-session -- sh -c '
  printf "%s" "keyring-password-for-tests" | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$PELMORA_TEST_HOME/display" 2>"$PELMORA_TEST_HOME/xvfb.log" &
  xvfb=$!
  for _ in $(seq 1 100); do
    [ -s "$PELMORA_TEST_HOME/display" ] && break
    sleep 0.05
  done
  if [ ! -s "$PELMORA_TEST_HOME/display" ]; then
    echo "Xvfb did not start:" >&2; cat "$PELMORA_TEST_HOME/xvfb.log" >&2
    kill "$xvfb" 2>/dev/null; exit 1
  fi
  DISPLAY=":$(head -n 1 "$PELMORA_TEST_HOME/display")"
  export DISPLAY
  status=0
  "$@" || status=$?
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  exit $status' sh "$@" || status=$?
exit $status
