# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# What the end-to-end tests under Wayland compositors share. Each compositor
# runs nested in the session's X server, so xdotool there is the user's
# mouse and keyboard and `import` takes the screen; the calculator runs with
# WAYLAND_DEBUG=1, so its log shows what it asked of the compositor; wl-copy
# and wl-paste are the other programs on the clipboard.
# Source it after setting `kalkulyator` and `out`; it starts the session;
# then call start_x_server, start_session_bus if the compositor wants D-Bus,
# export WAYLAND_DISPLAY, start the compositor (session_track its process
# id, name its log in `compositor_log`) and wait_for_compositor.
# Conditions are handed to wait_until as strings for eval, so they are read
# when polled; the variables set here are read by the tests.
# shellcheck disable=SC2016,SC2034,SC2154

# shellcheck source=tests/lib/session.sh
source "${BASH_SOURCE[0]%/*}/session.sh"
# shellcheck source=tests/lib/display.sh
source "${BASH_SOURCE[0]%/*}/display.sh"

mkdir -p "$out"
out=$(cd "$out" && pwd) kalkulyator=$(realpath -m "$kalkulyator")
rm -f "$out"/*.log "$out"/*.png "$out"/core* "$out"/crash.txt
session_start
app=""
compositor_log=/dev/null
log="$out/kalkulyator-1.log"  # the protocol log of the running program
show_on_failure "the compositor's log" 'tail -n 20 "$compositor_log"'
show_on_failure "kalkulyator's output (protocol lines cut)" 'grep -v "^\[" "$log"'

# Waits for the compositor $1 to open its socket, WAYLAND_DISPLAY in the
# session's runtime folder.
wait_for_compositor() {
  wait_until 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "$1 did not start"
}

# weston's desktop shell fades the screen in as it starts, for about a
# second. weston 14 lays the fade over everything and the clicks on it reach
# no window (weston 10's fade lets them through): a test clicking as soon as
# weston is up lost its first clicks on Debian 13. Waits for the fade to be
# gone, as a person does: weston's top layer, where the fade lies, empty in
# its scene graph (weston started with --debug).
wait_for_weston_fade() {
  wait_until 10 weston_fade_gone || fail "weston's start-up fade did not end"
}
weston_fade_gone() {
  timeout 5 weston-debug scene-graph 2>/dev/null | awk '
    /^Output / { answered = 1 }
    /^Layer [0-9]+ \(pos 0xffffffff\)/ { top = 1; next }
    /^Layer / { top = 0 }
    top && /^[ \t]+View / { fading = 1 }
    END { exit !(answered && !fading) }'
}

# The pointer rests in the screen's last pixel, where a compositor that
# draws it draws it the same in every screenshot, away from the window.
rest_pointer() { xdotool mousemove 1279 799; }

# --- The program and what it asked of the compositor ---------------------------

# Starts the calculator as run number $1 and waits until it has drawn its
# first frame; main_surface and main_toplevel are its main window's ids.
# libwayland writes an object as interface@id before 1.23 and interface#id
# from 1.23 on: the log keeps one form (@), which the patterns here read.
start_app() {
  log="$out/kalkulyator-$1.log"
  : >"$log"
  shift
  (run_with_core_dumps env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 LC_ALL=C.UTF-8 "$@" "$kalkulyator") \
    > >(sed -u 's/\([a-z0-9_]\)#\([0-9]\)/\1@\2/g' >"$log") 2>&1 &
  app=$!
  session_track "$app"
  watch_app "$app"
  wait_until 20 grep -q 'xdg_surface@[0-9]*\.ack_configure' "$log" || fail "the window was never configured"
  local first
  first=$(grep -o -m1 'xdg_surface@[0-9]*\.get_toplevel(new id xdg_toplevel@[0-9]*' "$log")
  main_surface=$(grep -o '^xdg_surface@[0-9]*' <<<"$first" | grep -o '[0-9]*$')
  main_toplevel=$(grep -o '[0-9]*$' <<<"$first")
  main_wl_surface=$(grep -o -m1 "get_xdg_surface(new id xdg_surface@$main_surface, wl_surface@[0-9]*" "$log" |
    grep -o '[0-9]*$')
  # grep reads to the end (not -q): under pipefail, sed cut off early would fail the poll.
  wait_until 10 eval 'sed -n "/ack_configure/,\$p" "$log" | grep "\.attach(wl_buffer" >/dev/null' || fail "no first frame"
}

# The last values of a request in the protocol log, such as set_min_size.
last_request() { grep -o "xdg_toplevel@$main_toplevel\.$1([0-9, ]*)" "$log" | tail -1 | grep -o '(.*)'; }
last_geometry() { grep -o "xdg_surface@$main_surface\.set_window_geometry([0-9, ]*)" "$log" | tail -1 | grep -o '(.*)'; }
# How many configure events the main window has had.
configures() { grep -c "xdg_toplevel@$main_toplevel\.configure(" "$log" || true; }

# Reads the protocol log of the main window: prints the window geometry of
# the last commit, and succeeds if the last configure has been acked and
# every window geometry asked for since has been committed (Qt answers a
# configure that changes nothing with an ack alone).
read_commits() {
  awk -v surface="xdg_surface@$main_surface." -v toplevel="xdg_toplevel@$main_toplevel.configure(" \
    -v wl="wl_surface@$main_wl_surface.commit()" '
    index($0, toplevel) { acked = 0 }
    index($0, surface "ack_configure(") { acked = 1 }
    index($0, surface "set_window_geometry(") { pending = substr($0, index($0, "set_window_geometry(") + 20) }
    index($0, wl) { committed = pending }
    END { done = acked && pending == committed; gsub(/[),]/, " ", committed); print committed; exit !done }
  ' "$log"
}

# Sets GW GH to the window geometry the program last committed: the size
# the compositor shows, with Qt's own title bar where Qt draws one.
committed_size() {
  local geometry
  geometry=$(read_commits) || true
  [ -n "$geometry" ] || return 1
  read -r _ _ GW GH <<<"$geometry"
}

# Whether the program has answered the last configure of its main window.
answered_last_configure() { read_commits >/dev/null; }

# Waits until the compositor has configured the window again (after count
# $1) and the program has answered with a new frame; then sets GW GH.
wait_configured_after() {
  local before=$1
  wait_until 10 eval '[ "$(configures)" -gt "$before" ]' || fail "no configure from the compositor"
  wait_until 10 answered_last_configure || fail "no frame after the configure"
  committed_size
}

# Drags the frame from X Y ($1 $2) by $3,$4, waiting at each step for the
# compositor: until it has taken the drag, configured the window while
# dragging, and the program has answered. Sets drag_end to the number of
# configures when the button was released.
drag_frame() {
  local before requests
  before=$(configures)
  # Where Qt draws the frame, it asks the compositor to take the drag;
  # where the compositor draws it, the compositor configures at once.
  local taken="xdg_toplevel@$main_toplevel\.\(resize\|configure\)("
  requests=$(grep -c "$taken" "$log" || true)
  xdotool mousemove "$1" "$2" mousedown 1
  wait_until 5 eval '[ "$(grep -c "$taken" "$log")" -gt "$requests" ]' ||
    { xdotool mouseup 1; fail "the compositor did not take the drag"; }
  xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2))
  wait_until 5 eval '[ "$(configures)" -gt "$before" ]' || { xdotool mouseup 1; fail "no configure while dragging"; }
  before=$(configures)
  xdotool mousemove $(($1 + $3)) $(($2 + $4))
  # mutter sends the next size only once the last one is drawn, and may end
  # the drag at the size before; a compositor that holds the window at its
  # minimum may send none.
  wait_until 3 eval '[ "$(configures)" -gt "$before" ] && answered_last_configure' || true
  drag_end=$(configures)
  xdotool mouseup 1
}

# --- Pictures of the screen -----------------------------------------------------

screenshot() { import -window root "$out/$1.png" || fail "no screenshot"; }

# Sets FX FY FW FH to the box around everything that differs from the
# screen before the program started ($out/empty.png): the window with the
# frame the compositor draws, and nothing else while one window is shown.
frame_box() {
  rest_pointer
  screenshot "${1:-frame}"
  local box
  box=$(convert "$out/empty.png" "$out/${1:-frame}.png" -compose difference -composite -threshold 4% \
    -format "%@" info: 2>/dev/null) || fail "cannot compare screenshots"
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  FW=${BASH_REMATCH[1]} FH=${BASH_REMATCH[2]} FX=${BASH_REMATCH[3]} FY=${BASH_REMATCH[4]}
  [ "$FW" -gt 1 ] && [ "$FH" -gt 1 ]
}

# --- The keyboard, the clipboard and the gear menu --------------------------------

# Opens the gear menu with a click at X Y; waits for its popup surface to
# be drawn.
open_gear_menu_at() {
  local popups
  popups=$(grep -c 'get_popup(' "$log" || true)
  xdotool mousemove "$1" "$2" click 1
  wait_until 5 eval '[ "$(grep -c "get_popup(" "$log")" -gt "$popups" ]' || fail "the gear menu did not open as a popup"
  local popup
  popup=$(grep -o 'get_popup(new id xdg_popup@[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
  wait_until 5 popup_is configured "$popup" || fail "the gear menu was never configured"
  wait_until 5 popup_is drawn "$popup" || fail "the gear menu was not drawn"
}

# Whether the popup made last with id $2 is $1 (configured, or drawn: a
# commit after its configure). An earlier popup may have had the same id:
# only the log since this one was made counts.
popup_is() {
  awk -v state="$1" -v popup="xdg_popup@$2" '
    index($0, "get_popup(new id " popup ",") { configured = 0; drawn = 0 }
    index($0, popup ".configure(") { configured = 1 }
    configured && index($0, ".commit()") { drawn = 1 }
    END { exit !(state == "drawn" ? drawn : configured) }
  ' "$log"
}

# Divides by zero with the keyboard; waits for the message box, a window
# of its own: a child of the main window, titled after the executable, and
# configured by the compositor. Sets box to its toplevel's id.
expect_message_box() {
  local toplevels
  toplevels=$(grep -c 'get_toplevel(' "$log")
  xdotool key Escape 5 slash 0 Return
  wait_until 5 eval '[ "$(grep -c "get_toplevel(" "$log")" -gt "$toplevels" ]' || fail "no message box on division by zero"
  box=$(grep -o 'get_toplevel(new id xdg_toplevel@[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
  wait_until 5 grep -q "xdg_toplevel@$box\.set_parent(xdg_toplevel@$main_toplevel)" "$log" ||
    fail "the message box is not a child of the main window"
  grep -q "xdg_toplevel@$box\.set_title(\"kalkulyator\")" "$log" || fail "the message box has the wrong title"
  wait_until 5 grep -q "xdg_toplevel@$box\.configure" "$log" || fail "the message box was never configured"
}

# Waits for the program to end after $1 (what ended it), with status 0
# (crash.sh's expect_clean_exit).
expect_app_exit() {
  expect_clean_exit "$app" "$1"
  session_forget "$app"
  app=""
}

# Fails if the compositor's log has a warning or error about a client. The
# log names the compositor's socket (KWin 6.3 on start), which is no line
# about the program.
expect_clean_compositor_log() {
  if grep -vF "$WAYLAND_DISPLAY" "$compositor_log" | grep -inE "$1" >&2; then fail "the compositor warned about the program (lines above)"; fi
  if grep -q 'Protocol error\|error [0-9]*:' "$log"; then fail "protocol error"; fi
}
