#!/bin/sh
# Runs a test program with a temporary HOME and, depending on the first argument:
#   unlocked  its own D-Bus session with a fresh login keyring, unlocked with a password on stdin;
#   absent    a session bus address where nothing listens, so no Secret Service can answer.
set -eu
mode=$1
shift

tmp=$(mktemp -d)
cleanup() { rm -rf "$tmp"; }
trap cleanup EXIT INT TERM
mkdir -p "$tmp/config" "$tmp/data" "$tmp/cache" "$tmp/run"
chmod 700 "$tmp/run"
export HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/run"
export PELMORA_TEST_HOME="$tmp"
unset DISPLAY WAYLAND_DISPLAY

status=0
case "$mode" in
  unlocked)
    dbus-run-session -- sh -c '
      printf "%s" "keyring-password-for-tests" | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
      "$@"' sh "$@" || status=$?
    ;;
  absent)
    DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/run/no-bus" "$@" || status=$?
    ;;
  *)
    echo "with-secret-service.sh: unknown mode '$mode'" >&2
    status=2
    ;;
esac
exit $status
