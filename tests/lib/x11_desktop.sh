# SPDX-License-Identifier: MIT
# (cell and keypad_height come from window_lib.sh)
# shellcheck shell=bash disable=SC2154
# The X11 end-to-end test's desktop: a private X server and D-Bus session,
# a window manager (openbox, GNOME's mutter or KDE's KWin), and what the
# test asks of them. Every process is started here and stopped by its id.
# Source it after defining `fail`; then call start_desktop WM OUTPUT_DIR.

desktop_pids=()
stop_desktop() {
  local pid i
  for ((i = ${#desktop_pids[@]} - 1; i >= 0; i--)); do
    pid=${desktop_pids[i]}
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${desktop_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  desktop_pids=()
  [ -n "${desktop_dir:-}" ] && rm -rf "$desktop_dir"
}

# The program's process id while it is to keep running (see watch_app).
watched_app=""
# Watches the program $1 (a process id of this shell's, or "" to stop): a
# wait that it dies in fails the test at once, with its signal and
# backtrace (crash_lib.sh), not when the wait runs out.
watch_app() { watched_app=$1; }
expect_watched_alive() {
  [ -n "$watched_app" ] || return 0
  kill -0 "$watched_app" 2>/dev/null && return 0
  local status=0
  wait "$watched_app" || status=$?
  watched_app=""
  fail "the program ended $(how_it_ended "$status") while running"
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    expect_watched_alive
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# KWin's keys (maximize) are KDE's global shortcuts, served by a daemon of
# their own: Plasma 5's is started by the session bus when KWin asks for it;
# Plasma 6's kglobalacceld has no bus activation, only the desktop session's
# autostart entry, so it is started here as that entry says.
start_kde_shortcuts() {
  grep -qs 'Name=org.kde.kglobalaccel$' /usr/share/dbus-1/services/*.service && return 0
  local daemon
  daemon=$(sed -n 's/^Exec=//p' /etc/xdg/autostart/kglobalacceld.desktop 2>/dev/null | head -1)
  [ -n "$daemon" ] && [ -x "$daemon" ] || fail "no KDE global shortcuts daemon (scripts/ensure-packages test)"
  QT_QPA_PLATFORM=xcb "$daemon" >"$desktop_dir/kglobalacceld.log" 2>&1 &
  desktop_pids+=($!)
  wait_for 10 sh -c "dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.kde.kglobalaccel | grep -q true" ||
    fail "kglobalacceld did not start: $(cat "$desktop_dir/kglobalacceld.log")"
}

# Starts Xvfb, a session bus and the window manager $1, its output in
# $2/wm.log; sets DISPLAY and the session's variables.
start_desktop() {
  wm=$1
  wm_log="$2/wm.log"
  desktop_dir=$(mktemp -d)
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$desktop_dir/display" 2>/dev/null &
  desktop_pids+=($!)
  wait_for 10 test -s "$desktop_dir/display" || fail "Xvfb did not start"
  DISPLAY=":$(cat "$desktop_dir/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  # The desktops keep their settings and sockets here, not in the user's.
  mkdir -m 700 "$desktop_dir/runtime" "$desktop_dir/home"
  export XDG_RUNTIME_DIR="$desktop_dir/runtime" HOME="$desktop_dir/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
  dbus-daemon --session --nofork --nopidfile --print-address=6 6>"$desktop_dir/bus" 2>/dev/null &
  desktop_pids+=($!)
  wait_for 10 test -s "$desktop_dir/bus" || fail "the session bus did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -1 "$desktop_dir/bus")
  export DBUS_SESSION_BUS_ADDRESS
  [ "$wm" = kwin ] && start_kde_shortcuts
  case "$wm" in
    openbox) openbox --sm-disable >"$wm_log" 2>&1 & ;;
    # GNOME's settings from their defaults, none written.
    mutter) GSETTINGS_BACKEND=memory mutter --x11 --replace --sm-disable >"$wm_log" 2>&1 & ;;
    # Without compositing: Xvfb's software OpenGL only slows it down.
    kwin) KWIN_COMPOSE=N QT_QPA_PLATFORM=xcb kwin_x11 --replace >"$wm_log" 2>&1 & ;;
    *) fail "unknown window manager $wm" ;;
  esac
  # The desktops' own maximize keys, where their defaults have one.
  case "$wm" in
    mutter) maximize_key=super+Up restore_key=super+Down ;;
    kwin) maximize_key=super+Page_Up restore_key=super+Page_Up ;;
    *) maximize_key="" restore_key="" ;;
  esac
  desktop_pids+=($!)
  local wm_pid=$!
  # Ready once it has claimed the screen; a window manager that gave up
  # fails the test at once, with its log.
  wait_for 30 sh -c "kill -0 $wm_pid && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    ! kill -0 $wm_pid" && kill -0 "$wm_pid" 2>/dev/null ||
    fail "$wm did not start"
}

# X, Y, WIDTH, HEIGHT of window $1 on the screen (xdotool's own figures
# count the frame in twice under some window managers).
geometry() {
  eval "$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *\(-*[0-9]*\)$/X=\1/p
    s/^ *Absolute upper-left Y: *\(-*[0-9]*\)$/Y=\1/p; s/^ *Width: *\([0-9]*\)$/WIDTH=\1/p
    s/^ *Height: *\([0-9]*\)$/HEIGHT=\1/p')"
}
size_of() { xwininfo -id "$1" | sed -n 's/^ *Width: *\([0-9]*\)$/\1/p; s/^ *Height: *\([0-9]*\)$/\1/p' | paste -sd x; }

# The window manager's frame around client $1: the top-level window that
# holds it.
frame_of() {
  local w=$1 tree
  while tree=$(xwininfo -id "$w" -tree) && ! grep -q 'Parent window id: .*(the root window)' <<<"$tree"; do
    w=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
  done
  echo "$w"
}

# X, Y, WIDTH, HEIGHT of the frame a user sees around client $1: the client
# and the decoration the window manager declares (_NET_FRAME_EXTENTS). The
# frame window itself can be larger: mutter draws invisible resize borders
# around the frame (mutter 43: 10 px at the sides and below, 8 above) and
# mutter 44 and later draw the decoration in a GTK 4 window that also holds
# the shadow, which falls further below than above (mutter 48: 14 px at the
# sides, 12 above, 17 below, so that window's middle lies 2 px below the
# frame's).
visible_frame() {
  local left right top bottom
  IFS=', ' read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //')
  geometry "$1"
  X=$((X - left)) Y=$((Y - top)) WIDTH=$((WIDTH + left + right)) HEIGHT=$((HEIGHT + top + bottom))
}

# Whether the frame window around client $1, less the borders and shadow it
# declares as not the frame (_GTK_FRAME_EXTENTS, mutter 44 and later), is the
# frame visible_frame reads from the client: the program places itself by
# _NET_FRAME_EXTENTS, so the frame drawn on the screen is measured as well.
# Window managers that declare nothing (openbox, KWin, mutter 43) have
# nothing to compare. Sets DRAWN to the drawn frame (or says none is declared).
frames_agree() {
  local left="" right="" top="" bottom="" frame visible
  frame=$(frame_of "$1")
  IFS=', ' read -r left right top bottom < <(xprop -id "$frame" _GTK_FRAME_EXTENTS | sed -n 's/.*= //p') || true
  geometry "$frame"
  if [ -z "$left" ]; then
    DRAWN="none declared; its frame window is ${WIDTH}x${HEIGHT} at $X,$Y"
  else
    DRAWN="$((WIDTH - left - right))x$((HEIGHT - top - bottom)) at $((X + left)),$((Y + top))"
  fi
  visible_frame "$1"
  visible="${WIDTH}x${HEIGHT} at $X,$Y"
  [ -z "$left" ] || [ "$DRAWN" = "$visible" ]
}

# Whether window $1's _NET_WM_STATE has both maximized states, or neither.
is_maximized() { [ "$(xprop -id "$1" _NET_WM_STATE | grep -o 'MAXIMIZED_[HV][A-Z]*' | wc -l)" = 2 ]; }
is_normal() { ! xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED; }
allowed_actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed 's/.*= //; s/_NET_WM_ACTION_//g; s/,//g'; }

# Drags the bottom-right corner of window $1's frame by 100 x 80 pixels,
# as the desktop lets a user resize: the frame's corner, or with KWin's
# borderless Breeze frame the Meta key and the right button. The pauses pace
# the pointer as a hand would: a window manager takes a press without a
# motion before it as a click.
drag_frame() {
  local x y
  if [ "$wm" = kwin ]; then
    geometry "$1"
    x=$((X + WIDTH - 20)) y=$((Y + HEIGHT - 20))
    xdotool mousemove "$x" "$y" sleep 0.2 keydown super mousedown 3 sleep 0.2 mousemove $((x + 50)) $((y + 40)) \
      sleep 0.2 mousemove $((x + 100)) $((y + 80)) sleep 0.2 mouseup 3 keyup super
  else
    # The frame's own corner (openbox); where the frame window reaches past
    # the frame a user sees (mutter: invisible resize borders, a shadow), the
    # resize area just outside that frame.
    geometry "$(frame_of "$1")"
    x=$((X + WIDTH - 3)) y=$((Y + HEIGHT - 3))
    local frame_window_width=$WIDTH
    visible_frame "$1"
    if [ "$frame_window_width" -gt "$WIDTH" ]; then
      x=$((X + WIDTH + 2)) y=$((Y + HEIGHT + 2))
    fi
    xdotool mousemove "$x" "$y" sleep 0.2 mousedown 1 sleep 0.2 mousemove $((x + 50)) $((y + 40)) \
      sleep 0.2 mousemove $((x + 100)) $((y + 80)) sleep 0.2 mouseup 1
  fi
  # The window manager handles requests in order: once it has answered one
  # more, the drag is over.
  wmctrl -i -r "$1" -b add,above
  wait_for 10 sh -c "xprop -id $1 _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" || fail "$wm did not answer"
  wmctrl -i -r "$1" -b remove,above
}

# Double-clicks window $1's title bar, paced as a hand is: the pointer rests
# on the title before the clicks (mutter 48 draws the title bar in a client
# of its own, which must see the pointer come in first).
double_click_title() {
  local top
  geometry "$1"
  top=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //' | cut -d, -f3)
  xdotool mousemove $((X + WIDTH / 2)) $((Y - top / 2)) sleep 0.2 click --repeat 2 --delay 60 1
}

# Maximizes window $1 the desktop's way $2: title (a double-click on the
# title bar), key (the desktop's own shortcut) or ewmh (what a task bar
# asks); restores it the same way.
maximize() {
  case "$2" in
    title) double_click_title "$1" ;;
    key) xdotool key --clearmodifiers "$maximize_key" ;;
    ewmh) wmctrl -i -r "$1" -b add,maximized_vert,maximized_horz ;;
  esac
  wait_for 10 is_maximized "$1" || fail "$wm did not maximize the window ($2)"
  wait_for 10 sh -c "[ \$(xwininfo -id $1 | sed -n 's/^ *Width: *//p') -gt 1000 ]" ||
    fail "the maximized window is $(size_of "$1") ($2)"
}
restore() {
  case "$2" in
    title) double_click_title "$1" ;;
    key) xdotool key --clearmodifiers "$restore_key" ;;
    ewmh) wmctrl -i -r "$1" -b remove,maximized_vert,maximized_horz ;;
  esac
  wait_for 10 is_normal "$1" || fail "$wm did not restore the window ($2)"
}

# The work area: x,y,width,height of the first desktop's, or of the whole
# screen where the window manager names none (KWin without panels).
work_area() {
  xprop -root _NET_WORKAREA | sed -n 's/^_NET_WORKAREA([A-Z]*) = //p' | cut -d, -f1-4 | tr -d ' ' | grep . ||
    xwininfo -root | sed -n 's/^ *Width: *//p; s/^ *Height: *//p' | paste -sd, | sed 's/^/0,0,/'
}

# Whether the frame of window $1 covers the work area exactly: a window
# manager that keeps to the size increments even when it maximizes (KWin)
# must land on it to the pixel.
fills_work_area() {
  frames_agree "$1" || return 1
  visible_frame "$1"
  [ "$X,$Y,$WIDTH,$HEIGHT" = "$(work_area)" ]
}

# Opens window $1's gear menu and picks the item $2 steps down (1 locks the
# size, 2 is the default size); waits for the window's size hints to change.
choose_size_item() {
  local hints before i
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  before=$(xdotool search --onlyvisible --classname kalkulyator | wc -l)
  xdotool mousemove --window "$1" 15 8 click 1
  wait_for 10 sh -c "[ \$(xdotool search --onlyvisible --classname kalkulyator | wc -l) -gt $before ]" ||
    fail "the gear menu did not open"
  for ((i = 0; i < $2; i++)); do xdotool key Down; done
  xdotool key Return
  wait_for 10 sh -c "[ \"\$(xprop -id $1 WM_NORMAL_HINTS)\" != '$hints' ]" ||
    fail "the gear menu's item $2 changed nothing"
}

# Clicks the keys $3... of a keypad that fills the window $1 from $2 pixels
# below its top.
press_in_grid() {
  local window=$1 top=$2 key row column
  shift 2
  geometry "$window"
  for key in "$@"; do
    read -r row column <<<"${cell[$key]}"
    xdotool mousemove --window "$window" $((WIDTH * (2 * column + 1) / 8)) \
      $((top + (HEIGHT - top) * (2 * row + 1) / 8)) click 1
  done
}

# The size lock, as a user meets it: window $1 at its start size, which is
# also its default size here. Screenshots go to $2.
check_size_lock() {
  local window=$1 out=$2 start dragged way ways=(title ewmh) allowed
  [ -n "$maximize_key" ] && ways+=(key)
  start=$(size_of "$window")
  local above_keypad=$((HEIGHT - keypad_height))
  # Unlocked, a drag resizes the window (so the drags below are real).
  drag_frame "$window"
  dragged=$(size_of "$window")
  [ "$dragged" != "$start" ] || fail "$wm: a drag did not resize the unlocked window"

  # «Размер окна по умолчанию»: the default size, locked.
  choose_size_item "$window" 2
  wait_for 10 test "$(size_of "$window")" = "$start" || fail "$wm: the default size is $(size_of "$window")"
  drag_frame "$window"
  [ "$(size_of "$window")" = "$start" ] || fail "$wm: a drag resized the locked window to $(size_of "$window")"
  allowed=$(allowed_actions "$window")
  for action in MAXIMIZE_HORZ MAXIMIZE_VERT MINIMIZE CLOSE MOVE; do
    grep -qw "$action" <<<"$allowed" || fail "$wm: the locked window cannot $action ($allowed)"
  done
  # Maximized by each of the desktop's means: the keypad grows with it.
  for way in "${ways[@]}"; do
    maximize "$window" "$way"
    wait_for 10 fills_work_area "$window" || fail "$wm: maximized ($way), the locked window's frame is" \
      "${WIDTH}x${HEIGHT} at $X,$Y (drawn: $DRAWN), the work area $(work_area)"
    press_in_grid "$window" "$above_keypad" C 1 / 3 =
    expect_display "0,333333333333333"
    [ "$way" = title ] && import -window root "$out/$wm-locked-maximized.png"
    restore "$window" "$way"
    wait_for 10 test "$(size_of "$window")" = "$start" ||
      fail "$wm: restored ($way), the locked window is $(size_of "$window"), not $start"
  done
  import -window root "$out/$wm-locked-restored.png"

  # Unlocked while maximized: restored, it has its old size and can be
  # dragged again.
  maximize "$window" ewmh
  choose_size_item "$window" 2
  restore "$window" ewmh
  wait_for 10 test "$(size_of "$window")" = "$start" || fail "$wm: restored after unlocking: $(size_of "$window")"
  drag_frame "$window"
  dragged=$(size_of "$window")
  [ "$dragged" != "$start" ] || fail "$wm: a drag did not resize the window unlocked while maximized"

  # «Закрепить размер окна» holds the dragged size, through a maximize;
  # chosen again, it unlocks.
  choose_size_item "$window" 1
  drag_frame "$window"
  [ "$(size_of "$window")" = "$dragged" ] || fail "$wm: a drag resized the window locked at $dragged"
  maximize "$window" title
  restore "$window" title
  wait_for 10 test "$(size_of "$window")" = "$dragged" || fail "$wm: restored, the lock lost $dragged"
  choose_size_item "$window" 1
  drag_frame "$window"
  [ "$(size_of "$window")" != "$dragged" ] || fail "$wm: unlocked again, a drag did not resize the window"
  allowed=$(allowed_actions "$window")
  for action in MAXIMIZE_HORZ MAXIMIZE_VERT MINIMIZE CLOSE RESIZE; do
    grep -qw "$action" <<<"$allowed" || fail "$wm: after the lock steps the window cannot $action ($allowed)"
  done
}
