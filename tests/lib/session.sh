# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# A private session for a test: a folder of its own (runtime folder, home,
# settings, sockets), an X server, a session bus, and whatever else the test
# starts in it. Every process is stopped by its own id, the last started
# first, when the test exits; the folder is removed.
# Call session_start first; then start_x_server, start_session_bus and
# what else the test needs on the bus (start_accessibility_bus, start_desktop_portal).
# A session may outlive the script that starts it (session_keep), to be
# stopped by another (session_stop_kept).

# shellcheck source=tests/lib/wait.sh
source "${BASH_SOURCE[0]%/*}/wait.sh"

session_pids=()

# Adds process $1 to those stopped with the session; session_forget takes
# it off again once the test has seen it end (its id may be used anew).
session_track() { session_pids+=("$1"); }
session_forget() {
  local i
  for i in "${!session_pids[@]}"; do
    [ "${session_pids[i]}" != "$1" ] || unset 'session_pids[i]'
  done
  session_pids=(${session_pids[@]+"${session_pids[@]}"})
}

# Stops process $1: asks it to end, and ends it at once if it has not in
# 3 seconds (Orca may not heed SIGTERM). Its own loop, not wait_until: a
# program that died must not fail the test again while it is being stopped.
stop_process() {
  local parent _
  parent=$(ps -o ppid= -p "$1" 2>/dev/null | tr -d " ") || true
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 30); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  # A process of this shell's is reaped; one another started (the
  # accessibility bus's launcher) is its parent's to reap.
  [ "$parent" != "$$" ] || wait "$1" 2>/dev/null || true
}

session_stop() {
  set +e  # the test is over: stop everything, whatever fails on the way
  local i
  for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do stop_process "${session_pids[i]}"; done
  session_pids=()
  [ -z "${session_dir:-}" ] || rm -rf "$session_dir"
}

# Makes the session's folder (FOLDER, made anew, where given) and points the
# runtime folder, home and settings there, so that nothing the desktop, the
# program or the screen reader writes reaches the user's; no display is
# inherited.
# Usage: session_start [FOLDER]
session_start() {
  if [ -n "${1:-}" ]; then
    session_dir=$1
    rm -rf "$session_dir"
    mkdir -p "$session_dir"
  else
    session_dir=$(mktemp -d)
  fi
  chmod 700 "$session_dir"
  trap session_stop EXIT
  mkdir -m 700 "$session_dir/runtime" "$session_dir/home"
  export XDG_RUNTIME_DIR="$session_dir/runtime" HOME="$session_dir/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
  export XDG_STATE_HOME="$HOME/.local/state"  # the kept journal
  unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS
}

# Leaves the session's processes and folder running when this script ends:
# their ids go to the folder, for session_stop_kept FOLDER in another script
# (the Windows tests' Wine session is started by one test, stopped by another).
session_keep() {
  printf '%s\n' ${session_pids[@]+"${session_pids[@]}"} >"$session_dir/pids"
  session_pids=()
  session_dir=""
}
# Stops the processes of the session kept in FOLDER, the last started
# first, and removes the folder.
session_stop_kept() {
  local pids=() i
  [ -d "$1" ] || return 0
  [ ! -f "$1/pids" ] || mapfile -t pids <"$1/pids"
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop_process "${pids[i]}"; done
  rm -rf "$1"
}

# Starts the session's X server, a screen of $1 (1024x768 by default), and
# sets DISPLAY and x_server (its id). The tests start their X servers here
# (a test that needs another screen stops the first: stop_x_server), but for
# the clean install's chroot (scripts/clean-install-check), which starts its own.
start_x_server() {
  Xvfb -displayfd 5 -screen 0 "${1:-1024x768}x24" -nolisten tcp 5>"$session_dir/display" 2>/dev/null &
  x_server=$!
  session_track "$x_server"
  wait_until 10 test -s "$session_dir/display" || fail "Xvfb did not start"
  DISPLAY=":$(cat "$session_dir/display")"
  export DISPLAY
  failure_screen=1
}
stop_x_server() {
  stop_process "$x_server"
  session_forget "$x_server"
  rm -f "$session_dir/display"
}

# Starts the session's D-Bus bus, its socket in the session's folder, and
# sets DBUS_SESSION_BUS_ADDRESS and session_bus (its id). The programs the
# bus starts when asked for (the desktop portal, dconf) get the environment
# it has now. With `bare`, the bus starts nothing: no service is installed.
# Usage: start_session_bus [bare]
start_session_bus() {
  local config=(--session)
  if [ "${1:-}" = bare ]; then
    cat >"$session_dir/bare-bus.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    config=(--config-file="$session_dir/bare-bus.conf")
  fi
  rm -f "$session_dir/bus-address" "$session_dir/bus"
  dbus-daemon "${config[@]}" --nofork --nopidfile --address="unix:path=$session_dir/bus" --print-address=6 \
    6>"$session_dir/bus-address" 2>/dev/null &
  session_bus=$!
  session_track "$session_bus"
  wait_until 10 test -s "$session_dir/bus-address" || fail "the session bus did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -1 "$session_dir/bus-address")
  export DBUS_SESSION_BUS_ADDRESS
}
stop_session_bus() {
  stop_process "$session_bus"
  session_forget "$session_bus"
}

# Adds the process that owns the name $1 on the session bus to those stopped
# with the session, when one does; a program the bus started is not this
# shell's child, and is stopped by its id all the same.
session_track_bus_name() {
  local owner
  owner=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetConnectionUnixProcessID "string:$1" 2>/dev/null | awk '/uint32/ {print $2}')
  [ -z "$owner" ] || session_track "$owner"
}

# Starts the accessibility bus (its launcher, by the session bus's
# activation, as the first program that asks for it would), so that it is
# stopped with the session after everything started later: the launcher
# stops its own bus and registry.
start_accessibility_bus() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
    fail "the accessibility bus did not start"
  local before=${#session_pids[@]}
  session_track_bus_name org.a11y.Bus
  [ "${#session_pids[@]}" != "$before" ] || fail "the accessibility bus has no process"
}

# Starts the desktop portal (xdg-desktop-portal) with its GTK backend on the
# session's bus, as the first program of a GNOME session that reads a
# setting does, and dconf behind GNOME's settings (gsettings), high contrast
# off: each started by the bus, each stopped with the session. Start the bus
# with XDG_CURRENT_DESKTOP set to GNOME, where the portal looks for its
# backend.
start_desktop_portal() {
  gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
    --method org.freedesktop.portal.Settings.Read org.gnome.desktop.a11y.interface high-contrast >/dev/null ||
    fail "the desktop portal does not read GNOME's settings (xdg-desktop-portal, xdg-desktop-portal-gtk)"
  # Written once, off as it is by default, so that dconf is running.
  gsettings set org.gnome.desktop.a11y.interface high-contrast false || fail "no GNOME settings (gsettings, dconf)"
  local name
  for name in org.freedesktop.portal.Desktop org.freedesktop.impl.portal.desktop.gtk \
    org.freedesktop.portal.Documents org.freedesktop.impl.portal.PermissionStore ca.desrt.dconf; do
    session_track_bus_name "$name"
  done
}
