#!/bin/bash
# SPDX-License-Identifier: MIT
# The Wine session the Windows tests share: a fresh Wine prefix with fonts
# mapped to DejaVu Sans, its persistent wine server, and the session's X
# server and home (tests/lib/session.sh), kept until the session is stopped.
# Usage: wine_session.sh start STATE_DIR [GUI_PROGRAM.exe] | stop STATE_DIR
#   start  makes STATE_DIR/prefix, starts the X server and the wine server,
#          and writes STATE_DIR/env for the tests to source; GUI_PROGRAM is
#          started once and closed when its window shows
#   stop   stops the wine server and the X server of that session
set -euo pipefail

action=$1
state=$2
# shellcheck source=tests/lib/session.sh
source "$(dirname "$0")/../lib/session.sh"

if [ "$action" = stop ]; then
  if [ -f "$state/env" ]; then
    # shellcheck disable=SC1091
    source "$state/env"
    wineserver -k 2>/dev/null || true  # the server of this prefix only
  fi
  session_stop_kept "$state/session"
  exit 0
fi
[ "$action" = start ] || { echo "usage: wine_session.sh start|stop STATE_DIR" >&2; exit 2; }

# A previous run that was cut short may have left its servers behind.
bash "$0" stop "$state"
rm -rf "$state"
mkdir -p "$state"
out=$state # where a failure's picture goes

# The session's folder, home and X server; on a failure below they are
# stopped again, else kept for the tests. The X server keeps no output of
# ctest's open.
session_start "$state/session"
start_x_server </dev/null >/dev/null

# No Mono or Gecko prompts, no menu entries written into the Linux desktop.
# The tests run in the session's home, which Wine's prefix was made in.
cat >"$state/env" <<ENV
export WINEPREFIX='$state/prefix'
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
export WINEARCH=win64
export DISPLAY='$DISPLAY'
export HOME='$HOME' XDG_RUNTIME_DIR='$XDG_RUNTIME_DIR' XDG_CONFIG_HOME='$XDG_CONFIG_HOME'
export XDG_CACHE_HOME='$XDG_CACHE_HOME' XDG_DATA_HOME='$XDG_DATA_HOME'
unset WAYLAND_DISPLAY
ENV
# shellcheck disable=SC1091
source "$state/env"

# The prefix must be complete before anything runs in it: a server killed
# while it is being made leaves a prefix whose programs show no window.
wineboot --init >/dev/null 2>&1
wineserver -w
# This Wine has neither Tahoma nor Segoe UI: without a mapping Qt falls back
# to a serif face.
for font in Tahoma 'Segoe UI'; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /d 'DejaVu Sans' /f >/dev/null 2>&1
done
for font in 'MS Shell Dlg' 'MS Shell Dlg 2'; do
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v "$font" /d 'DejaVu Sans' /f >/dev/null 2>&1
done
wineserver -w
# A persistent server: otherwise each program starts one that holds the
# test's output open for seconds after the program ends.
setsid wineserver -p </dev/null >/dev/null 2>&1
# The first program starts Wine's services, which stay with the server and
# keep the output they were given: give them none.
wine cmd /c exit </dev/null >/dev/null 2>&1
# The first window of a session starts more of Wine, and that first program
# gets the session's regional settings instead of its own LC_ALL: let a first
# program take that turn, so the tests see Wine as a user would.
if [ -n "${3:-}" ]; then
  wine "$3" </dev/null >/dev/null 2>&1 &
  first=$!
  # Searched again and again: xdotool gives up with BadWindow when a window
  # vanishes under its search, as some do while Wine starts a program.
  first_shown() { xdotool search --onlyvisible --classname "^$1\$" >/dev/null 2>&1; }
  shown=0
  wait_until 30 first_shown "$(basename "$3")" || shown=$?
  kill "$first" 2>/dev/null || true
  wait "$first" 2>/dev/null || true
  # The tests would drive a session whose windows do not come up.
  [ "$shown" = 0 ] || { wineserver -k 2>/dev/null; fail "$(basename "$3") showed no window within 30 s while the session started"; }
fi
session_keep
echo "Wine prefix ready on display $DISPLAY"
