# SPDX-License-Identifier: MIT
# Sourced by the Windows tests: the session's environment, wine_run, the
# calculator's windows found on the session's X server, and the tests'
# library (fail, wait_until).
# Usage: source wine_lib.sh STATE_DIR
# shellcheck shell=bash disable=SC1091
source "$1/env"
shared_prefix=$WINEPREFIX
# shellcheck source=tests/lib/wait.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/wait.sh"

# Runs a Windows program with its output going through files. The programs
# Wine starts on the way (services, the desktop process) live on after it
# with its output: a pipe there, such as ctest's or a $(...), would stay open.
wine_run() {
  local out err status=0
  out=$(mktemp)
  err=$(mktemp)
  wine "$@" >"$out" 2>"$err" || status=$?
  cat "$out"
  cat "$err" >&2
  rm -f "$out" "$err"
  return $status
}

# Sets `window` to the calculator's first shown window; fails (status 1)
# while there is none. xdotool walks the whole window tree and gives up with
# BadWindow when a window vanishes under it, as some do while Wine starts a
# program: the caller asks again (wait_until 30 find_window).
find_window() {
  window=$(xdotool search --onlyvisible --classname '^kalkulyator\.exe$' 2>/dev/null | head -1) && [ -n "$window" ]
}

# The calculator's windows titled $1, shown now. Found by class and each
# one's UTF-8 title read: xdotool matches names as Latin-1 under Wine.
shown_named() {
  local w
  for w in $(xdotool search --onlyvisible --classname '^kalkulyator\.exe$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && echo "$w"
  done
  return 0
}

# A session of the test's own at DPI dots per inch: a copy of the shared
# Wine prefix in FOLDER (linked, but for what Wine rewrites), its own wine
# server, and a screen of its own large enough for 200 % windows
# (tests/lib/session.sh: the test has called session_start). One at a time;
# stop_scaled_session ends it.
# Usage: start_scaled_session DPI FOLDER
start_scaled_session() {
  WINEPREFIX=$2
  rm -rf "$WINEPREFIX"
  cp -al "$shared_prefix" "$WINEPREFIX"
  rm -f "$WINEPREFIX/wineserver"
  for file in "$shared_prefix"/*.reg "$shared_prefix"/.update-timestamp; do
    cp --remove-destination "$file" "$WINEPREFIX/"
  done
  start_x_server 2400x1800
  setsid wineserver -p </dev/null >/dev/null 2>&1
  wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
# What the tests on sessions of their own share: OUT_DIR made anew, and at
# the end the calculator (`app`, once started) killed, the session stopped
# and its prefix copies removed (the test has called session_start).
# Usage: prepare_scaled_test OUT_DIR
prepare_scaled_test() {
  out=$1
  rm -rf "$out"
  mkdir -p "$out"
  export LC_ALL=C.UTF-8
  app=""
  trap 'stop_app; stop_scaled_session; rm -rf "$out"/prefix-*; session_stop' EXIT
}
stop_app() {
  [ -z "${app:-}" ] || kill "$app" 2>/dev/null || true
  app=""
}
stop_scaled_session() {
  # The copy's server only, never the shared session's; and until it has
  # ended (-k only asks it to). A server lives on the prefix folder's device
  # and inode number, which the next copy's folder may well be given once
  # this one is removed: a new session would then reach this server, and
  # its programs show their windows on this session's X server, gone.
  if [ "$WINEPREFIX" != "$shared_prefix" ]; then
    wineserver -k 2>/dev/null || true
    timeout 60 wineserver -w 2>/dev/null || true
  fi
  [ -z "${x_server:-}" ] || stop_x_server
  x_server=""
}

# What the tests that drive the calculator's window share: OUT_DIR made, the
# program's output in `log`, the display read back and the keypad, failures
# photographed on the Wine session's X server, and the calculator (`app`,
# once started) killed when the test ends.
# Usage: prepare_window_test OUT_DIR
prepare_window_test() {
  out=$1
  mkdir -p "$out"
  log="$out/kalkulyator.log"
  export LC_ALL=C.UTF-8 # for the tools and the texts the tests compare
  unset WAYLAND_DISPLAY # the Wine session is X11's: the clipboard is read with xclip
  # shellcheck source=tests/lib/display.sh
  source "$(dirname "${BASH_SOURCE[0]}")/../lib/display.sh"
  # shellcheck source=tests/lib/keypad.sh
  source "$(dirname "${BASH_SOURCE[0]}")/../lib/keypad.sh"
  failure_screen=1 # the Wine session's X server
  app=""
  trap 'if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi' EXIT
}
