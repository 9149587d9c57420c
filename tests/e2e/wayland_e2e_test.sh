#!/bin/bash
# SPDX-License-Identifier: MIT
# End to end under a real Wayland compositor: the built calculator as a
# native Wayland client of weston. weston runs on its X11 backend inside a
# private Xvfb (its headless backend has no input devices), so xdotool on
# the Xvfb is the user's mouse and keyboard; weston-debug tells where weston
# put the window, wl-copy and wl-paste are the other programs on the
# clipboard, and WAYLAND_DEBUG=1 shows what the program asked of weston.
# Usage: wayland_e2e_test.sh KALKULYATOR OUTPUT_DIR
# Conditions are handed to wait_until as strings for eval, read when polled.
# shellcheck disable=SC2016,SC2034
set -euo pipefail

kalkulyator=$1
out=$2
# shellcheck source=tests/lib/wayland.sh
source "$(dirname "$0")/../lib/wayland.sh"

# --- The display server and the compositor --------------------------------

start_x_server 1400x900  # weston shows a 1280 x 800 screen at its top-left corner
export WAYLAND_DISPLAY=kalkulyator-e2e
compositor_log=$out/weston.log

# No --xwayland: an X server inside weston would take a display number of
# its own. --debug lets weston-debug and weston-screenshooter in.
weston --backend=x11-backend.so --use-pixman --debug --no-config --idle-time=0 --socket="$WAYLAND_DISPLAY" \
  --width=1280 --height=800 >"$compositor_log" 2>&1 &
session_track $!
wait_for_compositor weston
wait_for_weston_fade
# weston's own window lies at 0,0 of the Xvfb, so weston's coordinates are
# the Xvfb's. The pointer enters weston's window once so weston knows where
# it is.
xdotool mousemove 1350 850 sleep 0.1 mousemove 640 400

# --- Helpers ---------------------------------------------------------------

# Sets X Y W H to where weston shows the calculator's main window.
window_geometry() {
  local line
  line=$(timeout 5 weston-debug scene-graph 2>/dev/null |
    awk '/top-level window .Калькулятор. of org.kalkulyator.Kalkulyator/ { found = 1; next }
         found && /position:/ { gsub(/[(),>-]/, " "); print $2, $3, $4 - $2, $5 - $3; exit }')
  [ -n "$line" ] || return 1
  read -r X Y W H <<<"$line"
}

# Starts the calculator as run number $1, waits for its window. With
# "crowded" as $2 it runs on one core, and Qt's first Wayland event thread
# only when nothing else wants the core: the order of threads at exit that
# made Qt's disconnect hang (half of such exits, before the program ended
# without it).
start_weston_app() {
  local cores=()
  [ "${2:-}" = crowded ] && cores=(taskset -c 0)
  start_app "$1" "${cores[@]}"
  wait_until 20 window_geometry || fail "the window did not appear"
  if [ "${2:-}" = crowded ]; then
    local task event_thread=""
    for task in /proc/"$app"/task/*; do
      [ "$(cat "$task/comm" 2>/dev/null)" = WaylandEventThr ] && { event_thread=${task##*/}; break; }
    done
    [ -n "$event_thread" ] || fail "no Wayland event thread"
    chrt --idle -p 0 "$event_thread" >/dev/null
  fi
}

# Clicks at X+$1, Y+$2 in the main window.
click_at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }

# Gives the calculator the keyboard: a click on its display, $1 pixels
# below the top of the window (below Qt's title bar by default).
focus_display() { click_at $((W / 2)) "${1:-78}"; }

# Opens the gear menu with the mouse; waits for its popup surface.
open_gear_menu() { open_gear_menu_at $((X + 26)) $((Y + 40)); }

# Ends the program: $1 is "menu" (Выход) or "close" (the title bar's button).
# It must be gone, with status 0, within $exit_seconds (crash.sh).
end_app() {
  if [ "$1" = menu ]; then
    open_gear_menu
    xdotool key Up Return
  else
    window_geometry
    click_at $((W - 16)) 14
  fi
  expect_app_exit "$1"
}

# --- The window and the clipboard -------------------------------------------

start_weston_app 1
grep -q "xdg_toplevel@$main_toplevel\.set_title(\"Калькулятор\")" "$log" || fail "no title"
grep -q "xdg_toplevel@$main_toplevel\.set_app_id(\"org.kalkulyator.Kalkulyator\")" "$log" || fail "no app_id"

focus_display
xdotool key 7 plus 5 Return
expect_display 12
# A text of keys from another program, pasted with Ctrl+V.
wl-copy --foreground '2*3=' &
copier=$!
session_track "$copier"
wait_until 3 clipboard_is '2*3=' || fail "wl-copy did not take the clipboard"
focus_display
xdotool key Escape ctrl+v
expect_display 6
stop_process "$copier"
session_forget "$copier"

# --- The size lock: Qt's title bar counts, and weston's drag is undone ------

focus_display
open_gear_menu
screenshot gear-menu
xdotool key Down Return  # "Закрепить размер окна"
window_geometry
locked="($W, $H)"
# The lock reaches weston as a minimum size only, with Qt's next frame.
wait_until 5 eval '[ "$(last_request set_min_size)" = "$locked" ] && answered_last_configure' ||
  fail "locked at min $(last_request set_min_size); weston shows $W x $H"
if [ "$(last_request set_max_size)" != "(0, 0)" ] || [ "$(last_geometry)" != "(0, 0, $W, $H)" ]; then
  fail "locked with max $(last_request set_max_size), geometry $(last_geometry); weston shows $W x $H"
fi
# weston 10 does not read the hints while the frame is dragged: the
# program keeps its size, larger or smaller.
for drag in "120 60" "-60 -40"; do
  # shellcheck disable=SC2086
  drag_frame $((X + W - 2)) $((Y + H - 2)) $drag
  wait_until 5 answered_last_configure || fail "the drag's last configure was not answered"
  window_geometry
  [ "($W, $H)" = "$locked" ] || fail "the locked window was dragged to $W x $H"
done
screenshot locked

# --- Maximized and fullscreen while locked -------------------------------------

# The title bar's button: Qt asks weston, weston configures the screen's size.
click_at $((W - 40)) 14
wait_until 5 eval 'window_geometry && [ "$W" -gt 1000 ]' || fail "the window was not maximized"
kill -0 "$app" 2>/dev/null || fail "the program died when maximized"
[ "$(last_geometry)" = "(0, 0, $W, $H)" ] || fail "maximized to $W x $H, but the window geometry is $(last_geometry)"
focus_display
xdotool key Escape 9 asterisk 9 Return
expect_display 81
screenshot maximized
# weston's own keys (Super+Shift+M, Super+Shift+F): the compositor decides.
focus_display
xdotool key super+shift+m
wait_until 5 eval 'window_geometry && [ "($W, $H)" = "$locked" ]' || fail "restored to $W x $H, not $locked"
screenshot restored
xdotool key super+shift+m
wait_until 5 eval 'window_geometry && [ "$W" -gt 1000 ]' || fail "weston's maximize did not take"
xdotool key super+shift+m super+shift+f
wait_until 5 eval 'window_geometry && [ "$W" = 1280 ] && [ "$H" = 800 ]' || fail "weston's fullscreen did not take"
focus_display 48  # no title bar
xdotool key Escape 4 minus 1 Return
expect_display 3
focus_display 48
xdotool key super+shift+f
wait_until 5 eval 'window_geometry && [ "($W, $H)" = "$locked" ]' || fail "back from fullscreen at $W x $H, not $locked"
kill -0 "$app" 2>/dev/null || fail "the program died"
grep -q 'Protocol error' "$log" && fail "protocol error"

# Unlocked while maximized, the window restores to its size and is
# sizeable again.
click_at $((W - 40)) 14
wait_until 5 eval 'window_geometry && [ "$W" -gt 1000 ]' || fail "the window was not maximized again"
open_gear_menu
xdotool key Down Return  # unlocks
wait_until 5 eval '[ "$(last_request set_min_size)" != "$locked" ]' || fail "not unlocked while maximized"
click_at $((W - 40)) 14
wait_until 5 eval 'window_geometry && [ "($W, $H)" = "$locked" ]' || fail "unlocked and restored to $W x $H, not $locked"
drag_frame $((X + W - 2)) $((Y + H - 2)) 40 30
wait_until 5 eval 'answered_last_configure && window_geometry && [ "($W, $H)" != "$locked" ]' ||
  fail "unlocked, a drag left the window at $W x $H"

# --- The message box is a child of the main window ----------------------------

focus_display
expect_message_box
box_surface=$(grep -o "get_xdg_surface(new id xdg_surface@[0-9]*, wl_surface@[0-9]*" "$log" | tail -1 | grep -o '[0-9]*$')
wait_until 5 grep -q "wl_surface@$box_surface\.attach(wl_buffer" "$log" || fail "the message box was not drawn"
screenshot division-by-zero
# Enter closes the box; the keys typed as soon as its surface is off the
# screen reach the window (weston fades a destroyed surface out, and kept
# the keyboard on it while it faded).
xdotool key Return
wait_until 5 grep -q "wl_surface@$box_surface\.attach(nil" "$log" || fail "the message box was not taken off the screen"
xdotool key Escape 8 plus 1 Return
wait_until 5 grep -q "xdg_toplevel@$box\.destroy()" "$log" || fail "the message box did not close"
expect_display 9

# The journal: Up on the display takes back the older results, and its
# submenu in the display's menu (a popup of a popup) the newest, 8 + 1 = 9.
focus_display
xdotool key Up Up
expect_display 3
# Waits for popup number $1 of the run to be drawn.
expect_popup_drawn() {
  local number=$1 popup
  wait_until 5 eval '[ "$(grep -c "get_popup(" "$log")" -ge "$number" ]' || fail "$2"
  popup=$(grep -o 'get_popup(new id xdg_popup@[0-9]*' "$log" | sed -n "${number}p" | grep -o '[0-9]*$')
  wait_until 5 popup_is drawn "$popup" || fail "$2 (not drawn)"
}
popups=$(grep -c 'get_popup(' "$log" || true)
xdotool mousemove $((X + 150)) $((Y + 80)) click 3  # on the display
expect_popup_drawn $((popups + 1)) "a right click did not open the display's menu"
xdotool key Up Right
expect_popup_drawn $((popups + 2)) "the journal's submenu did not open"
screenshot journal-menu
xdotool key Return
expect_display 9

# The same menus at the moment a busy program meets: a key's press and
# release have both reached weston before the program asks for the menu the
# key opens (here the program is stopped meanwhile). weston takes a menu's
# grab only with the serial of the latest key event, refuses this one, and
# the program shows the menu again; the keys go on in it.
# Presses keys $@ while the program is stopped, for a second: time for
# weston to take them and send them on.
keys_while_busy() {
  kill -STOP "$app"
  xdotool key "$@"
  sleep 1
  kill -CONT "$app"
}
# Whether weston refused popup number $1 of the run: ended it before its
# first configure.
popup_refused() {
  local popup
  popup=$(grep -o 'get_popup(new id xdg_popup@[0-9]*' "$log" | sed -n "$1p" | grep -o '[0-9]*$')
  [ -n "$popup" ] && awk -v popup="xdg_popup@$popup" '
    index($0, "get_popup(new id " popup ",") { configured = 0; refused = 0 }
    index($0, popup ".configure(") { configured = 1 }
    !configured && index($0, popup ".popup_done(") { refused = 1 }
    END { exit !refused }
  ' "$log"
}
# Popup number $1 was refused (else the test did not make the moment), and
# the next one, the same menu shown again, is drawn.
expect_shown_again() {
  wait_until 5 popup_refused "$1" || fail "weston did not refuse $2: the moment was not made"
  expect_popup_drawn $(($1 + 1)) "$2 was refused and not shown again"
}
# Whether the program has the keyboard: its last keyboard event of the
# kind is an enter (wl-paste, reading the display, takes it for a moment).
has_keyboard() { grep -o 'wl_keyboard@[0-9]*\.\(enter\|leave\)(' "$log" | tail -1 | grep -q enter; }
focus_display
xdotool key Escape 6 asterisk 7 Return
expect_display 42
focus_display
wait_until 5 has_keyboard || fail "the program did not get the keyboard back"
popups=$(grep -c 'get_popup(' "$log" || true)
keys_while_busy shift+F10  # opens the display's menu on its first item
expect_shown_again $((popups + 1)) "the display's menu by Shift+F10"
keys_while_busy Up Right  # the journal, newest line first
expect_shown_again $((popups + 3)) "the journal's submenu by Right"
screenshot journal-menu-busy
xdotool key Down Return  # the line before 6 * 7 = 42
expect_display 9
# A menu refused at two busy moments in a row is shown again each time:
# the display's menu, closed in between, and the journal's submenu, closed
# in between by Left.
focus_display
wait_until 5 has_keyboard || fail "the program did not get the keyboard back"
popups=$(grep -c 'get_popup(' "$log" || true)
keys_while_busy shift+F10
expect_shown_again $((popups + 1)) "the display's menu"
xdotool key Escape
wait_until 5 has_keyboard || fail "the program did not get the keyboard back"
keys_while_busy shift+F10
expect_shown_again $((popups + 3)) "the display's menu, refused again"
keys_while_busy Up Right
expect_shown_again $((popups + 5)) "the journal's submenu"
xdotool key Left
keys_while_busy Right
expect_shown_again $((popups + 7)) "the journal's submenu, refused again"
xdotool key Return  # the newest line, 6 * 7 = 42
expect_display 42

end_app menu

# --- Exits: every one prompt and clean, the clipboard read just before ---------

for run in 2 3 4 5 6 7; do
  if [ "$run" -le 3 ]; then start_weston_app "$run"; else start_weston_app "$run" crowded; fi
  focus_display
  xdotool key $run plus $run Return
  expect_display $((run + run))
  if [ $((run % 2)) = 0 ]; then end_app menu; else end_app close; fi
done

echo "wayland e2e: title and app_id, clipboard both ways, gear menu popup, lock at the window geometry," \
  "a drag refused while locked, maximized and fullscreen while locked, unlocked while maximized, message box a child of the window," \
  "the journal by Up and by its submenu, the display's menu and the journal's submenu refused by weston at two busy moments and shown again each time," \
  "7 exits with status 0"
