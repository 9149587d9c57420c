#!/bin/bash
# End to end under a real Wayland compositor: the built calculator as a
# native Wayland client of weston. weston runs on its X11 backend inside a
# private Xvfb (its headless backend has no input devices), so xdotool on
# the Xvfb is the user's mouse and keyboard; weston-debug tells where weston
# put the window, wl-copy and wl-paste are the other programs on the
# clipboard, and WAYLAND_DEBUG=1 shows what the program asked of weston.
# Usage: wayland_e2e_test.sh KALKULYATOR OUTPUT_DIR
set -euo pipefail

kalkulyator=$1
out=$2
mkdir -p "$out"
rm -f "$out"/*.log "$out"/*.png
# An exit that hangs hangs for good, so the limit can be generous enough for
# a loaded machine and the sanitizers.
exit_seconds=${KALKULYATOR_EXIT_SECONDS:-30}

run_dir=$(mktemp -d)  # XDG_RUNTIME_DIR of our own, for weston's socket
chmod 700 "$run_dir"
display_file=$run_dir/display
xvfb="" weston="" app="" copier=""
cleanup() {
  local pid
  for pid in "$app" "$copier" "$weston" "$xvfb"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$run_dir"
}
trap cleanup EXIT

log="$out/kalkulyator-1.log"  # the protocol log of the running program
fail() {
  echo "FAIL: $*" >&2
  echo "--- weston's log:" >&2
  tail -n 20 "$out/weston.log" >&2 || true
  echo "--- kalkulyator's output (protocol lines cut):" >&2
  grep -v '^\[' "$log" >&2 || true
  exit 1
}

# Polls a condition (a command) for up to $1 tenths of a second.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# --- The display server and the compositor --------------------------------

Xvfb -displayfd 5 -screen 0 1400x900x24 -nolisten tcp 5>"$display_file" 2>/dev/null &
xvfb=$!
wait_for 100 test -s "$display_file" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$display_file")"
export XDG_RUNTIME_DIR=$run_dir
export WAYLAND_DISPLAY=kalkulyator-e2e
unset QT_QPA_PLATFORM WAYLAND_SOCKET

# No --xwayland: an X server inside weston would take a display number of
# its own. --debug lets weston-debug and weston-screenshooter in.
weston --backend=x11-backend.so --use-pixman --debug --no-config --idle-time=0 --socket="$WAYLAND_DISPLAY" \
  --width=1280 --height=800 >"$out/weston.log" 2>&1 &
weston=$!
wait_for 100 test -S "$run_dir/$WAYLAND_DISPLAY" || fail "weston did not start"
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
start_app() {
  log="$out/kalkulyator-$1.log"
  local cores=()
  [ "${2:-}" = crowded ] && cores=(taskset -c 0)
  env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 LC_ALL=C.UTF-8 "${cores[@]}" "$kalkulyator" >"$log" 2>&1 &
  app=$!
  wait_for 200 window_geometry || fail "the window did not appear"
  if [ "${2:-}" = crowded ]; then
    local task event_thread=""
    for task in /proc/"$app"/task/*; do
      [ "$(cat "$task/comm" 2>/dev/null)" = WaylandEventThr ] && { event_thread=${task##*/}; break; }
    done
    [ -n "$event_thread" ] || fail "no Wayland event thread"
    chrt --idle -p 0 "$event_thread" >/dev/null
  fi
  wait_for 50 grep -q 'xdg_surface@[0-9]*\.ack_configure' "$log" || fail "the window was never configured"
  local first
  first=$(grep -o -m1 'xdg_surface@[0-9]*\.get_toplevel(new id xdg_toplevel@[0-9]*' "$log")
  main_surface=$(grep -o '^xdg_surface@[0-9]*' <<<"$first" | grep -o '[0-9]*$')
  main_toplevel=$(grep -o '[0-9]*$' <<<"$first")
}

# Clicks at X+$1, Y+$2 in the main window.
click_at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }

# Gives the calculator the keyboard: a click on its display, $1 pixels
# below the top of the window (below Qt's title bar by default).
focus_display() { click_at $((W / 2)) "${1:-78}"; }

# Copies the display with Ctrl+C; waits until wl-paste reads $1.
shown=""
clipboard_is() {
  shown=$(timeout 5 wl-paste --no-newline 2>/dev/null || true)
  [ "$shown" = "$1" ]
}
expect_display() {
  xdotool key ctrl+c
  wait_for 30 clipboard_is "$1" || fail "the display says '$shown', not $1"
}

# The last values of a request in the protocol log, such as set_min_size.
last_request() { grep -o "xdg_toplevel@$main_toplevel\.$1([0-9, ]*)" "$log" | tail -1 | grep -o '(.*)'; }
last_geometry() { grep -o "xdg_surface@$main_surface\.set_window_geometry([0-9, ]*)" "$log" | tail -1 | grep -o '(.*)'; }

# Opens the gear menu with the mouse; waits for its popup surface.
open_gear_menu() {
  local popups
  popups=$(grep -c 'get_popup(' "$log" || true)
  click_at 26 40
  wait_for 50 eval '[ "$(grep -c "get_popup(" "$log")" -gt "$popups" ]' || fail "the gear menu did not open as a popup"
  sleep 0.2
}

# Ends the program: $1 is "menu" (Выход) or "close" (the title bar's button).
# It must be gone, with status 0, within $exit_seconds.
end_app() {
  local status=0
  if [ "$1" = menu ]; then
    open_gear_menu
    xdotool key Up Return
  else
    window_geometry
    click_at $((W - 16)) 14
  fi
  if ! wait_for $((exit_seconds * 10)) eval '! kill -0 "$app" 2>/dev/null'; then
    if command -v gdb >/dev/null; then  # where it hangs, for whoever reads the failure
      timeout 60 gdb -p "$app" -batch -ex 'thread apply all bt' >"$out/hang.txt" 2>&1 || true
      grep -E '^(Thread|#)' "$out/hang.txt" >&2 || true
    fi
    fail "the program did not end within $exit_seconds s after $1"
  fi
  wait "$app" || status=$?
  app=""
  [ "$status" = 0 ] || fail "the program ended with status $status after $1"
}

screenshot() {
  (cd "$run_dir" && rm -f wayland-screenshot-*.png && timeout 10 weston-screenshooter) || fail "no screenshot"
  mv "$run_dir"/wayland-screenshot-*.png "$out/$1.png"
}

# --- The window and the clipboard -------------------------------------------

start_app 1
grep -q "xdg_toplevel@$main_toplevel\.set_title(\"Калькулятор\")" "$log" || fail "no title"
grep -q "xdg_toplevel@$main_toplevel\.set_app_id(\"org.kalkulyator.Kalkulyator\")" "$log" || fail "no app_id"

focus_display
xdotool key 7 plus 5 Return
expect_display 12
# A text of keys from another program, pasted with Ctrl+V.
wl-copy --foreground '2*3=' &
copier=$!
wait_for 30 clipboard_is '2*3=' || fail "wl-copy did not take the clipboard"
focus_display
xdotool key Escape ctrl+v
expect_display 6
kill "$copier" 2>/dev/null || true
wait "$copier" 2>/dev/null || true
copier=""

# --- The size lock: Qt's title bar counts, and weston's drag is undone ------

focus_display
open_gear_menu
screenshot gear-menu
xdotool key Down Return  # "Закрепить размер окна"
wait_for 50 eval '[ "$(last_request set_max_size)" != "(0, 0)" ]' || fail "no maximum size after the lock"
sleep 0.3
window_geometry
locked="($W, $H)"
[ "$(last_request set_min_size)" = "$locked" ] && [ "$(last_request set_max_size)" = "$locked" ] &&
  [ "$(last_geometry)" = "(0, 0, $W, $H)" ] ||
  fail "locked at min $(last_request set_min_size), max $(last_request set_max_size), geometry $(last_geometry); weston shows $W x $H"
# weston 10 does not read the hints while the frame is dragged.
xdotool mousemove $((X + W - 2)) $((Y + H - 2)) mousedown 1 sleep 0.2 mousemove $((X + W + 120)) $((Y + H + 60)) \
  sleep 0.3 mouseup 1
sleep 0.5
window_geometry
[ "($W, $H)" = "$locked" ] || fail "the locked window was dragged to $W x $H"

# --- Maximized and fullscreen while locked -------------------------------------

# The title bar's button: Qt asks weston, weston configures the screen's size.
click_at $((W - 40)) 14
wait_for 50 eval 'window_geometry && [ "$W" -gt 1000 ]' || fail "the window was not maximized"
kill -0 "$app" 2>/dev/null || fail "the program died when maximized"
[ "$(last_geometry)" = "(0, 0, $W, $H)" ] || fail "maximized to $W x $H, but the window geometry is $(last_geometry)"
focus_display
xdotool key Escape 9 asterisk 9 Return
expect_display 81
screenshot maximized
# weston's own keys (Super+Shift+M, Super+Shift+F): the compositor decides.
focus_display
xdotool key super+shift+m
wait_for 50 eval 'window_geometry && [ "($W, $H)" = "$locked" ]' || fail "restored to $W x $H, not $locked"
xdotool key super+shift+m
wait_for 50 eval 'window_geometry && [ "$W" -gt 1000 ]' || fail "weston's maximize did not take"
xdotool key super+shift+m super+shift+f
wait_for 50 eval 'window_geometry && [ "$W" = 1280 ] && [ "$H" = 800 ]' || fail "weston's fullscreen did not take"
focus_display 48  # no title bar
xdotool key Escape 4 minus 1 Return
expect_display 3
focus_display 48
xdotool key super+shift+f
wait_for 50 eval 'window_geometry && [ "($W, $H)" = "$locked" ]' || fail "back from fullscreen at $W x $H, not $locked"
kill -0 "$app" 2>/dev/null || fail "the program died"
grep -q 'Protocol error' "$log" && fail "protocol error"

# --- The message box is a child of the main window ----------------------------

focus_display
toplevels=$(grep -c 'get_toplevel(' "$log")
xdotool key Escape 5 slash 0 Return
wait_for 50 eval '[ "$(grep -c "get_toplevel(" "$log")" -gt "$toplevels" ]' || fail "no message box on division by zero"
box=$(grep -o 'get_toplevel(new id xdg_toplevel@[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
wait_for 50 grep -q "xdg_toplevel@$box\.set_parent(xdg_toplevel@$main_toplevel)" "$log" ||
  fail "the message box is not a child of the main window"
grep -q "xdg_toplevel@$box\.set_title(\"kalkulyator\")" "$log" || fail "the message box has the wrong title"
wait_for 50 eval "grep -q 'xdg_toplevel@$box\.configure' '$log'"
sleep 0.3
screenshot division-by-zero
# Enter closes the box; the keys typed at once after it reach the window.
xdotool key Return sleep 0.05 key Escape 8 plus 1 Return
wait_for 50 grep -q "xdg_toplevel@$box\.destroy()" "$log" || fail "the message box did not close"
expect_display 9

end_app menu

# --- Exits: every one prompt and clean, the clipboard read just before ---------

for run in 2 3 4 5 6 7; do
  if [ "$run" -le 3 ]; then start_app "$run"; else start_app "$run" crowded; fi
  focus_display
  xdotool key $run plus $run Return
  expect_display $((run + run))
  if [ $((run % 2)) = 0 ]; then end_app menu; else end_app close; fi
done

echo "wayland e2e: title and app_id, clipboard both ways, gear menu popup, lock at the window geometry," \
  "maximized and fullscreen while locked, message box a child of the window, 7 exits with status 0"
