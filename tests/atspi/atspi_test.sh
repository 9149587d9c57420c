#!/bin/bash
# Screen readers: the calculator on a private X server, D-Bus session and
# accessibility bus, read and driven through AT-SPI by atspi_test.py.
# Usage: atspi_test.sh KALKULYATOR OUTPUT_DIR
set -euo pipefail

kalkulyator=$1
out=$2
here=$(dirname "$0")
mkdir -p "$out"
log="$out/atspi.log"
: >"$log"

xvfb="" bus="" launcher="" app=""
display_file=$(mktemp)
address_file=$(mktemp)
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  # The accessibility bus launcher was started by our session bus: ask the
  # bus for its process, and stop it (it stops its own bus and registry).
  [ -n "$launcher" ] && kill "$launcher" 2>/dev/null || true
  [ -n "$bus" ] && kill "$bus" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -f "$display_file" "$address_file"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- kalkulyator's output:" >&2
  cat "$log" >&2
  exit 1
}

Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$display_file" 2>/dev/null &
xvfb=$!
dbus-daemon --session --nofork --print-address=6 6>"$address_file" 2>/dev/null &
bus=$!
for _ in $(seq 100); do
  [ -s "$display_file" ] && [ -s "$address_file" ] && break
  sleep 0.1
done
[ -s "$display_file" ] || fail "Xvfb did not start"
[ -s "$address_file" ] || fail "the D-Bus session did not start"
export DISPLAY=":$(cat "$display_file")"
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$address_file")
export DBUS_SESSION_BUS_ADDRESS
unset WAYLAND_DISPLAY QT_QPA_PLATFORM AT_SPI_BUS_ADDRESS
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

LC_ALL=ru_RU.UTF-8 "$kalkulyator" >"$log" 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --classname kalkulyator | head -1) ||
  fail "the window did not appear"
xdotool windowfocus "$window"  # as a window manager does with a new window

status=0
/usr/bin/python3 "$here/atspi_test.py" || status=$?
launcher=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
  org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus 2>/dev/null | awk '/uint32/ {print $2}')
[ "$status" = 0 ] || fail "the AT-SPI checks failed"
# shellcheck source=tests/e2e/window_lib.sh
source "$here/../e2e/window_lib.sh"
expect_exit_ok "$app"
app=""
